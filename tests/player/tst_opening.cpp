#include "app/CommandLine.h"
#include "components/MRUManager.h"
#include "components/RegIniFile.h"
#include "components/WindowMessages.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/DropEvents.h"

#include <QDir>
#include <QMenu>
#include <QMimeData>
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
    void dropOfThreeFilesOpensEachInTurn();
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
    QCOMPARE(request.filters.size(), 7);
    QCOMPARE(request.filters[0].description, QStringLiteral("All Active Movie and play list files"));
    QCOMPARE(request.filters[6].masks, QStringLiteral("*.avi"));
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

void TestOpening::dropOfThreeFilesOpensEachInTurn() {
    PlayerFixture f;
    const QStringList items = f.makeItems(3);
    f.form->show();
    QVERIFY(DropFilesOn(f.form.get(), items));
    QCOMPARE(f.form->MRUManager()->Strings(), (QStringList{items[2], items[1], items[0]}));
    QCOMPARE(f.rows(), QStringList{QStringLiteral("c.wav")});
    QTRY_COMPARE(f.movie()->FileName(), items[2]);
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
