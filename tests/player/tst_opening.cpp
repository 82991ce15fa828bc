#include "app/CommandLine.h"
#include "components/MRUManager.h"
#include "components/RegIniFile.h"
#include "components/WindowMessages.h"
#include "playlist/frmPLEditor.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/DropEvents.h"

#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

QString stored(PlayerFixture &f, const char *name) {
    return f.world->storedValue(QStringLiteral("Zendrel"), QString::fromLatin1(name));
}

} // namespace

class TestOpening : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openDialogRoad();
    void cancelledDialogChangesNothing();
    void recentEntryReopensAndMovesToTop();
    void dropPlaysAsList_data();
    void dropPlaysAsList();
    void severalHandedOffPathsPlayAsOneList();
    void folderOpensItsMediaInNaturalOrder();
    void folderWithoutMediaReachesTheControlsError_data();
    void folderWithoutMediaReachesTheControlsError();
    void bringToFrontShowsHiddenOrMinimised();
    void handOffMessageOpensQuotedPath();
    void upperCaseExtensionIsAList();
    void missingMediaFileIsRecordedNotOpened();
    void unreadableListReportsAndKeepsState();
    void nestedListPlaysInOrder();
    void selectingRowFromCodeRunsNothing();
};

void TestOpening::openDialogRoad() {
    PlayerFixture f;
    const QString wav = f.makeItems(1).first();
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("OpenDir"), f.world->root() + QLatin1Char('/'));
    f.dialogs->openAnswers.enqueue({wav});
    f.form->ToolbarButton971Click();
    const TFileRequest request = f.dialogs->openRequests.first();
    QCOMPARE(request.title, QStringLiteral("Open File"));
    QCOMPARE(request.directory, f.world->root() + QLatin1Char('/'));
    QCOMPARE(request.selectedFilter, 0);
    QCOMPARE(request.filters.size(), 8);
    QCOMPARE(request.filters[0].description, QStringLiteral("All Active Movie and play list files"));
    QCOMPARE(request.filters[7].masks, QStringLiteral("*"));
    QCOMPARE(f.rows(), QStringList{QStringLiteral("a.wav")});
    QCOMPARE(stored(f, "OpenDir"), f.world->files() + QLatin1Char('/'));
    QCOMPARE(stored(f, "Recent0"), wav);
    QTRY_VERIFY(f.form->MediaOpen());
}

void TestOpening::cancelledDialogChangesNothing() {
    PlayerFixture f;
    f.form->ToolbarButton971Click(); // no answer scripted: cancelled
    QCOMPARE(f.dialogs->openRequests.size(), 1);
    QVERIFY(stored(f, "OpenDir").isEmpty());
    QVERIFY(stored(f, "Recent0").isEmpty());
    QVERIFY(f.rows().isEmpty());
}

void TestOpening::recentEntryReopensAndMovesToTop() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    for (const QString &item : items)
        f.form->OpenPath(item);
    QCOMPARE(f.form->MRUManager()->Strings(), (QStringList{items[2], items[1], items[0]}));
    QMenu *reopen = nullptr;
    for (QAction *action : f.form->MRUPopup()->actions())
        reopen = action->menu() ? action->menu() : reopen;
    QVERIFY(reopen && reopen->isEnabled());
    reopen->actions().at(2)->trigger(); // the oldest, items[0]
    QCOMPARE(f.form->MRUManager()->Strings(), (QStringList{items[0], items[2], items[1]}));
    QTRY_COMPARE(f.movie()->FileName(), items[0]);
}

void TestOpening::dropPlaysAsList_data() {
    QTest::addColumn<QStringList>("dropped"); // names in the files folder, in the drop's order
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("items"); // 0: a single medium, no list
    QTest::newRow("three files, in the dropped order")
        << QStringList{"c.wav", "a.wav", "b.wav"} << QStringList{"c.wav", "a.wav", "b.wav"} << 3;
    QTest::newRow("one file, as a single medium") << QStringList{"b.wav"} << QStringList{"b.wav"} << 0;
    QTest::newRow("a file and a folder") << QStringList{"c.wav", "sub"} << QStringList{"c.wav", "inner.wav"} << 2;
    QTest::newRow("a folder alone") << QStringList{"sub"} << QStringList{"inner.wav"} << 1;
}

void TestOpening::dropPlaysAsList() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, rows);
    QFETCH(int, items);
    PlayerFixture f;
    f.makeItems(3);
    QVERIFY(QDir().mkpath(f.world->files() + QStringLiteral("/sub")));
    TestMedia::makeWav(f.world->files() + QStringLiteral("/sub/inner.wav"), 0.3);
    QStringList paths;
    for (const QString &name : dropped)
        paths << f.world->files() + QLatin1Char('/') + name;
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this,
            [&] { opened.append(ExtractNamePart(f.movie()->FileName())); });
    f.form->show();
    QVERIFY(DropFilesOn(f.form.get(), paths));
    QTRY_COMPARE(f.rows(), rows);
    QCOMPARE(f.form->PlayList().Count(), items);
    QStringList recent = paths;
    std::reverse(recent.begin(), recent.end());
    QCOMPARE(f.form->MRUManager()->Strings(), recent);
    // A list plays through from its first item; a single medium is just opened.
    QTRY_COMPARE(opened, items == 0 ? QStringList{rows.first()} : rows);
}

void TestOpening::severalHandedOffPathsPlayAsOneList() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    const QString quoted = TestMedia::makeWav(f.world->files() + QStringLiteral("/say \"hi\" x.wav"), 0.3);
    const QStringList given{items[2], quoted, items[0]};
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this, [&] { opened.append(f.movie()->FileName()); });
    f.form->Perform(CommandLineMessage, GlobalAddAtom(given.join(QChar(0))), kHandOffExactPath);
    QCOMPARE(f.rows(), (QStringList{"c.wav", "say \"hi\" x.wav", "a.wav"}));
    QCOMPARE(f.form->PlayList().Items(), given);
    QTRY_COMPARE(opened, given);
    opened.clear();
    // A list of lines with no list file: the editor shows them and Confirm works as for any list.
    TformPLEditor editor(f.form.get());
    editor.EditPlayList(f.form->PlayList());
    QCOMPARE(editor.CurrentEditFileName(), QString());
    QCOMPARE(editor.BufferLines(), given);
    editor.MemoEdit()->moveCursor(QTextCursor::Start);
    editor.ToolbarButton977Click(); // delete the first line
    editor.ToolbarButton975Click();
    QCOMPARE(f.rows(), (QStringList{"say \"hi\" x.wav", "a.wav"}));
    QTRY_COMPARE(opened, (QStringList{quoted, items[0]}));
}

void TestOpening::folderOpensItsMediaInNaturalOrder() {
    PlayerFixture f;
    const QString folder = f.world->files() + QStringLiteral("/album");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    for (const char *name : {"10 ten.wav", "2 two.wav", "1 one.WAV", ".hidden.wav", "sub/3 three.wav"})
        TestMedia::makeWav(folder + QLatin1Char('/') + QLatin1String(name), 0.3);
    TestMedia::makeFile(folder + QStringLiteral("/notes.txt"), "not media\n");
    TestMedia::makeFile(folder + QStringLiteral("/x list.m3u8"), "2 two.wav\n");
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this, [&] { opened.append(f.movie()->FileName()); });
    f.form->OpenPath(folder);
    QCOMPARE(f.rows(), (QStringList{"1 one.WAV", "2 two.wav", "10 ten.wav", "2 two.wav"}));
    QCOMPARE(f.form->PlayList().ListFileName, QString());
    QCOMPARE(f.form->MRUManager()->Strings().first(), folder);
    QTRY_VERIFY(!opened.isEmpty());
    QCOMPARE(opened.first(), folder + QStringLiteral("/1 one.WAV"));
}

void TestOpening::folderWithoutMediaReachesTheControlsError_data() {
    QTest::addColumn<QStringList>("files");
    QTest::newRow("empty folder") << QStringList{};
    QTest::newRow("no media in it") << QStringList{"notes.txt", ".hidden.wav", "sub/a.wav"};
}

void TestOpening::folderWithoutMediaReachesTheControlsError() {
    QFETCH(QStringList, files);
    PlayerFixture f;
    const QString folder = f.world->files() + QStringLiteral("/nothing");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    for (const QString &name : files)
        TestMedia::makeWav(folder + QLatin1Char('/') + name, 0.3);
    QSignalSpy errors(f.movie(), &TActiveMovie::OnError);
    f.form->OpenPath(folder);
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY(!errors.first().at(1).toString().isEmpty());
    QVERIFY(!f.form->MediaOpen());
    QCOMPARE(f.form->PlayList().Count(), 0);
    QCOMPARE(f.form->MRUManager()->Strings().first(), folder);
}

void TestOpening::bringToFrontShowsHiddenOrMinimised() {
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    f.form->hide();
    f.form->BringToFront();
    QVERIFY(f.form->isVisible());
    QTRY_VERIFY(f.form->isActiveWindow());
    f.form->showMinimized();
    QTRY_VERIFY(f.form->isMinimized());
    f.form->BringToFront();
    QTRY_VERIFY(!f.form->isMinimized());
    QVERIFY(f.form->isVisible());
}

void TestOpening::handOffMessageOpensQuotedPath() {
    PlayerFixture f;
    const QString wav = TestMedia::makeWav(f.world->files() + QStringLiteral("/with space.wav"), 0.3);
    const int atomsBefore = GlobalAtomCount();
    const quint16 atom = GlobalAddAtom(QLatin1Char('"') + wav + QStringLiteral("\" ignored words"));
    f.form->Perform(CommandLineMessage, atom, 0);
    QCOMPARE(GlobalAtomCount(), atomsBefore);
    QCOMPARE(stored(f, "Recent0"), wav);
    QTRY_COMPARE(f.movie()->FileName(), wav);
    // A message that is not the hand-off is left alone.
    f.form->Perform(CommandLineMessage + 1, GlobalAddAtom(QStringLiteral("/x.wav")), 0);
    QCOMPARE(stored(f, "Recent0"), wav);
}

void TestOpening::upperCaseExtensionIsAList() {
    PlayerFixture f;
    f.makeItems(2);
    f.form->OpenPath(f.makeList(QStringLiteral("UPPER.M3U"), {"a.wav", "b.wav"}));
    QCOMPARE(f.rows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}));
    QCOMPARE(f.form->PlayList().Count(), 2);
}

void TestOpening::missingMediaFileIsRecordedNotOpened() {
    PlayerFixture f;
    const QString wav = f.makeItems(1).first();
    f.form->OpenPath(wav);
    QTRY_VERIFY(f.form->MediaOpen());
    const QString missing = f.world->files() + QStringLiteral("/missing.mp3");
    f.form->OpenPath(missing);
    QCOMPARE(stored(f, "Recent0"), missing);
    QCOMPARE(f.movie()->FileName(), wav);
    QCOMPARE(f.rows(), QStringList{QStringLiteral("a.wav")});
    QVERIFY(f.form->MediaOpen());
}

void TestOpening::unreadableListReportsAndKeepsState() {
    PlayerFixture f;
    f.makeItems(2);
    f.form->OpenPath(f.makeList(QStringLiteral("good.m3u"), {"a.wav", "b.wav"}));
    const QString folderList = f.world->files() + QStringLiteral("/folder.m3u");
    QVERIFY(QDir().mkpath(folderList));
    f.dialogs->openAnswers.enqueue({folderList});
    // Through the open button, so the error reaches the exception box.
    QMetaObject::invokeMethod(f.form.get(), [&] { Application->Guard([&] { f.form->ToolbarButton971Click(); }); });
    QCOMPARE(f.dialogs->messages.size(), 1);
    QCOMPARE(f.dialogs->messages.first().text, QStringLiteral("Cannot open file %1.").arg(folderList));
    QCOMPARE(f.dialogs->messages.first().caption, QStringLiteral("Zendrel"));
    QCOMPARE(f.dialogs->messages.first().icon, QMessageBox::Critical);
    QCOMPARE(f.rows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav")}));
    QCOMPARE(f.form->PlayList().Count(), 2);
    QCOMPARE(f.form->PlayList().ListFileName, folderList);
    QVERIFY(stored(f, "OpenDir").isEmpty());
    QVERIFY(f.form->MRUManager()->Strings().first() != folderList);
}

void TestOpening::nestedListPlaysInOrder() {
    PlayerFixture f;
    const QStringList items = f.makeItems(2);
    QVERIFY(QDir().mkpath(f.world->files() + QStringLiteral("/sub")));
    const QString inner = TestMedia::makeWav(f.world->files() + QStringLiteral("/sub/inner.wav"), 0.3);
    TestMedia::makeFile(f.world->files() + QStringLiteral("/sub/nested.lst"), "inner.wav\r\n");
    QStringList opened;
    connect(f.movie(), &TActiveMovie::OnOpenComplete, this, [&] { opened.append(f.movie()->FileName()); });
    f.form->OpenPath(f.makeList(QStringLiteral("outer.m3u"), {"a.wav", "sub/nested.lst", "b.wav"}));
    QCOMPARE(f.rows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("inner.wav"), QStringLiteral("b.wav")}));
    QTRY_COMPARE(opened, (QStringList{items[0], inner, items[1]}));
}

void TestOpening::selectingRowFromCodeRunsNothing() {
    PlayerFixture f({true, false}, false);
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    QTRY_VERIFY(f.form->MediaOpen());
    f.form->CBFileName()->setCurrentIndex(2);
    QCOMPARE(f.form->CurrentIndex(), 0);
    QVERIFY(!f.form->Opening());
    QCOMPARE(f.movie()->FileName(), items[0]);
}

QTEST_MAIN(TestOpening)
#include "tst_opening.moc"
