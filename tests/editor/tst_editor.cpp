// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/dropfile.h"
#include "foundation/Application.h"
#include "playlist/PlayList.h"
#include "playlist/PlayListOwner.h"
#include "playlist/frmPLEditor.h"
#include "tests/support/DropEvents.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The player as the editor sees it: records what Confirm asks of it.
class FakeOwner : public TPlayListOwner {
public:
    TPlayList list;
    int fills = 0;
    int plays = 0;
    QStringList rows;

    TPlayList &PlayList() override { return list; }
    void FillFileNameList() override {
        ++fills;
        rows.clear();
        for (const QString &item : list.Items())
            rows.append(ExtractNamePart(item));
    }
    void PlayFirst() override { ++plays; }
};

QString rooted(QString text, const QString &root) {
    return text.replace(QLatin1Char('@'), root);
}

QStringList rooted(const QStringList &texts, const QString &root) {
    QStringList result;
    for (const QString &text : texts)
        result.append(rooted(text, root));
    return result;
}

QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).path());
    TestMedia::makeFile(path, QByteArray());
}

void dropOn(QWidget *widget, const QStringList &paths) {
    QVERIFY(DropFilesOn(widget, paths));
}

void setCaret(QPlainTextEdit *memo, int position, int anchor = -1) {
    QTextCursor cursor(memo->document());
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

QString text(const TformPLEditor &editor) {
    return editor.MemoEdit()->toPlainText();
}

} // namespace

class TestEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void opensWithLinesNotItems();
    void editPlayListReplacesBufferWithoutAsking();
    void confirmWithoutChangeOnlyCloses();
    void confirmAfterChangeRestartsPlayer();
    void confirmResolvesWhereLinesWereMadeRelative();
    void confirmExpandErrorKeepsWindowOpen();
    void closing_data();
    void closing();
    void tabLeavesTheText();
    void saveWithoutOtherChangeSetsModified();
    void saveBytes_data();
    void saveBytes();
    void saveDialogFields();
    void saveWithoutLines();
    void savedListReopensToSameItems();
    void loadTurnsLoneBreaksIntoLines();
    void loadAndSaveErrors();
    void loadThenSaveKeepsEveryLine_data();
    void loadThenSaveKeepsEveryLine();
    void saveOnFullDiskKeepsOldFile();
    void saveWhereNoNewFileCanBeMade_data();
    void saveWhereNoNewFileCanBeMade();
    void insertAndDrop_data();
    void insertAndDrop();
    void deleteLine_data();
    void deleteLine();
    void sortLines_data();
    void sortLines();
    void separatorsStayInsideTheirLine();
    void positionStored();

private:
    void click(int button) { m_editor->ToolbarButton(button)->click(); }
    void editList(const QString &listFileName, const QStringList &lines);

    std::unique_ptr<TApplication> m_application;
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeOwner> m_owner;
    std::unique_ptr<TformPLEditor> m_editor;
    QString m_root;
};

void TestEditor::initTestCase() {
    m_application = std::make_unique<TApplication>();
    m_application->SetTitle(QStringLiteral("Zendrel"));
}

void TestEditor::init() {
    m_world = std::make_unique<TestWorld>();
    m_root = m_world->files();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_owner = std::make_unique<FakeOwner>();
    m_editor = std::make_unique<TformPLEditor>(m_owner.get());
}

void TestEditor::cleanup() {
    m_editor.reset();
    m_owner.reset();
    m_dialogs.reset();
    m_world.reset();
}

// The player's list as opening it would leave it, then the editor on it.
void TestEditor::editList(const QString &listFileName, const QStringList &lines) {
    m_owner->list.ListFileName = listFileName;
    m_owner->list.ListLines = lines;
    m_owner->list.Expand();
    m_editor->EditPlayList(m_owner->list);
}

void TestEditor::window() {
    QCOMPARE(formPLEditor.data(), m_editor.get());
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Play List Editor"));
    QCOMPARE(m_editor->size(), QSize(435, 300));
    QPlainTextEdit *memo = m_editor->MemoEdit();
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!memo->acceptDrops());
    QVERIFY(!memo->viewport()->acceptDrops());
    QCOMPARE(m_editor->DropFile()->DropTarget(), m_editor.get());

    QToolBar *bar = m_editor->Toolbar971();
    QCOMPARE(m_editor->toolBarArea(bar), Qt::TopToolBarArea);
    QVERIFY(bar->isMovable());
    QVERIFY(bar->isFloatable());
    QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
    QStringList layout;
    for (QAction *action : bar->actions()) {
        if (action->isSeparator()) {
            layout.append(QStringLiteral("|"));
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->size(), QSize(23, 22));
        layout.append(button->toolTip());
    }
    QCOMPARE(layout, (QStringList{"Load play list from file", "Save play list to file", "|", "Clear play list",
                                  "Insert files into play list", "Delete line", "Sort lines", "|", "Confirm changes",
                                  "Cancel changes"}));
}

void TestEditor::opensWithLinesNotItems() {
    touch(m_root + QStringLiteral("/a.mp3"));
    touch(m_root + QStringLiteral("/sub/x.mp3"));
    TestMedia::makeFile(m_root + QStringLiteral("/sub/n.m3u"), "x.mp3\r\n");
    const QString listPath = m_root + QStringLiteral("/list.m3u");
    TestMedia::makeFile(listPath, "a.mp3\r\nsub/n.m3u\r\nmissing.mp3\r\n");
    m_owner->list.ListFileName = listPath;
    m_owner->list.ListLines = ReadPlayListFile(listPath);
    m_owner->list.Expand();
    QCOMPARE(m_owner->list.Count(), 2);

    m_editor->EditPlayList(m_owner->list);
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_editor->BufferLines(), (QStringList{"a.mp3", "sub/n.m3u", "missing.mp3"}));
    QCOMPARE(m_editor->CurrentEditFileName(), listPath);
    QVERIFY(!m_editor->IsModified());

    // The player on a single file: no lines, the last list's name kept.
    m_editor->close();
    m_owner->list.Clear();
    m_owner->list.ListLines.clear();
    m_editor->EditPlayList(m_owner->list);
    QCOMPARE(text(*m_editor), QString());
    QCOMPARE(m_editor->CurrentEditFileName(), listPath);
    QVERIFY(!m_editor->IsModified());
}

void TestEditor::editPlayListReplacesBufferWithoutAsking() {
    editList(QStringLiteral("/one/l.m3u"), {"a.mp3"});
    QTest::keyClicks(m_editor->MemoEdit(), QStringLiteral("typed"));
    QVERIFY(m_editor->IsModified());
    editList(QStringLiteral("/two/l.m3u"), {"b.mp3", "c.mp3"});
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_editor->BufferLines(), (QStringList{"b.mp3", "c.mp3"}));
    QCOMPARE(m_editor->CurrentEditFileName(), QStringLiteral("/two/l.m3u"));
    QVERIFY(!m_editor->IsModified());
}

void TestEditor::confirmWithoutChangeOnlyCloses() {
    touch(m_root + QStringLiteral("/a.mp3"));
    editList(m_root + QStringLiteral("/l.m3u"), {"a.mp3", "gone.mp3"});
    click(975);
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_owner->fills, 0);
    QCOMPARE(m_owner->plays, 0);
    QCOMPARE(m_owner->list.ListLines, (QStringList{"a.mp3", "gone.mp3"}));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestEditor::confirmAfterChangeRestartsPlayer() {
    touch(m_root + QStringLiteral("/a.mp3"));
    touch(m_root + QStringLiteral("/b.mp3"));
    const QString listPath = m_root + QStringLiteral("/l.m3u");
    editList(listPath, {"a.mp3"});
    QPlainTextEdit *memo = m_editor->MemoEdit();
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo, QStringLiteral("b.mp3"));
    QTest::keyClick(memo, Qt::Key_Return);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, m_root + QStringLiteral("/a.mp3"));
    QVERIFY(m_editor->IsModified());

    click(975);
    QVERIFY(!m_editor->isVisible());
    // Normalised on the way: the list's own folder is stripped, empty lines go.
    QCOMPARE(m_owner->list.ListLines, (QStringList{"b.mp3", "a.mp3", "a.mp3"}));
    QCOMPARE(m_owner->list.Items(), rooted(QStringList{"@/b.mp3", "@/a.mp3", "@/a.mp3"}, m_root));
    QCOMPARE(m_owner->fills, 1);
    QCOMPARE(m_owner->rows, (QStringList{"b.mp3", "a.mp3", "a.mp3"}));
    QCOMPARE(m_owner->plays, 1);
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Lines made relative to a list loaded or saved elsewhere resolve there.
void TestEditor::confirmResolvesWhereLinesWereMadeRelative() {
    touch(m_root + QStringLiteral("/one/a.mp3"));
    touch(m_root + QStringLiteral("/two/a.mp3"));
    touch(m_root + QStringLiteral("/two/b.mp3"));
    touch(m_root + QStringLiteral("/three/c.mp3"));
    editList(m_root + QStringLiteral("/one/l.m3u"), {"a.mp3"});

    const QString other = m_root + QStringLiteral("/two/other.m3u");
    TestMedia::makeFile(other, "a.mp3\r\nb.mp3\r\n");
    m_dialogs->openAnswers.enqueue({other});
    click(971);
    click(975);
    QCOMPARE(m_owner->list.ListFileName, other);
    QCOMPARE(m_owner->list.Items(), rooted(QStringList{"@/two/a.mp3", "@/two/b.mp3"}, m_root));

    m_editor->EditPlayList(m_owner->list);
    m_editor->MemoEdit()->setPlainText(m_root + QStringLiteral("/three/c.mp3\n"));
    m_dialogs->saveAnswers.enqueue(m_root + QStringLiteral("/three/saved.m3u"));
    click(972);
    QCOMPARE(m_editor->BufferLines(), QStringList{"c.mp3"});
    click(975);
    QCOMPARE(m_owner->list.Items(), rooted(QStringList{"@/three/c.mp3"}, m_root));
}

void TestEditor::confirmExpandErrorKeepsWindowOpen() {
    QDir().mkpath(m_root + QStringLiteral("/bad.m3u"));
    touch(m_root + QStringLiteral("/a.mp3"));
    editList(m_root + QStringLiteral("/l.m3u"), {"a.mp3"});
    m_editor->MemoEdit()->setPlainText(QStringLiteral("a.mp3\nbad.m3u\n"));
    click(975);
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Cannot open file ") + m_root + QStringLiteral("/bad.m3u."));
    QCOMPARE(m_dialogs->messages[0].caption, QStringLiteral("Zendrel"));
    QCOMPARE(m_owner->fills, 0);
    QCOMPARE(m_owner->plays, 0);
    // Still open with its edits: closing it asks.
    m_dialogs->messageAnswers.enqueue(QMessageBox::No);
    m_editor->close();
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[1].text, QStringLiteral("Cancel changes?"));
    QVERIFY(m_editor->isVisible());
}

void TestEditor::closing_data() {
    QTest::addColumn<QString>("change"); // "", "type", "clear"
    QTest::addColumn<QString>("how");    // "close box", "cancel"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("close box, no change: no question") << ""
                                                       << "close box" << int(QMessageBox::NoButton) << false << false;
    QTest::newRow("close box after typing, No: stays with its text")
        << "type"
        << "close box" << int(QMessageBox::No) << true << true;
    QTest::newRow("close box after Clear, Yes: closes") << "clear"
                                                        << "close box" << int(QMessageBox::Yes) << true << false;
    QTest::newRow("Cancel after changes: no question") << "type"
                                                       << "cancel" << int(QMessageBox::NoButton) << false << false;
    QTest::newRow("Escape, no change: closes") << ""
                                               << "escape" << int(QMessageBox::NoButton) << false << false;
    QTest::newRow("Escape after typing, No: stays with its text") << "type"
                                                                  << "escape" << int(QMessageBox::No) << true << true;
    QTest::newRow("Escape after Clear, Yes: closes") << "clear"
                                                     << "escape" << int(QMessageBox::Yes) << true << false;
}

void TestEditor::closing() {
    QFETCH(QString, change);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, staysOpen);
    touch(m_root + QStringLiteral("/a.mp3"));
    editList(m_root + QStringLiteral("/l.m3u"), {"a.mp3"});
    if (change == QLatin1String("type"))
        QTest::keyClicks(m_editor->MemoEdit(), QStringLiteral("x"));
    else if (change == QLatin1String("clear"))
        click(973);
    const QString before = text(*m_editor);
    if (answer != QMessageBox::NoButton)
        m_dialogs->messageAnswers.enqueue(QMessageBox::StandardButton(answer));

    if (how == QLatin1String("cancel"))
        click(976);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(m_editor->MemoEdit(), Qt::Key_Escape);
    else
        m_editor->close();

    QCOMPARE(m_dialogs->messages.size(), asked ? 1 : 0);
    if (asked) {
        const ScriptedDialogs::MessageCall &call = m_dialogs->messages[0];
        QCOMPARE(call.text, QStringLiteral("Cancel changes?"));
        QCOMPARE(call.caption, QStringLiteral("Warning"));
        QCOMPARE(call.icon, QMessageBox::Warning);
        QCOMPARE(call.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(m_editor->isVisible(), staysOpen);
    QCOMPARE(text(*m_editor), before);
    // Nothing reaches the player but Confirm.
    QCOMPARE(m_owner->list.ListLines, QStringList{"a.mp3"});
    QCOMPARE(m_owner->fills, 0);
    QCOMPARE(m_owner->plays, 0);
}

// The keyboard alone reaches every button and comes back to the text: no tab is typed.
void TestEditor::tabLeavesTheText() {
    editList(QString(), {"a.mp3"});
    QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    QPlainTextEdit *memo = m_editor->MemoEdit();
    memo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(memo->hasFocus());
    QStringList reached;
    for (int i = 0; i < 9 && reached.size() < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (focus == memo)
            break;
        reached.append(focus->objectName());
    }
    QCOMPARE(reached, (QStringList{"ToolbarButton971", "ToolbarButton972", "ToolbarButton973", "ToolbarButton974",
                                   "ToolbarButton977", "ToolbarButton978", "ToolbarButton975", "ToolbarButton976"}));
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_editor->ToolbarButton(976));
    QCOMPARE(m_editor->BufferLines(), QStringList{"a.mp3"});
    QVERIFY(!m_editor->IsModified());
}

void TestEditor::saveWithoutOtherChangeSetsModified() {
    touch(m_root + QStringLiteral("/a.mp3"));
    editList(m_root + QStringLiteral("/l.m3u"), {"a.mp3"});
    m_dialogs->saveAnswers.enqueue(m_root + QStringLiteral("/saved.m3u"));
    click(972);
    QVERIFY(m_editor->IsModified());
    m_dialogs->messageAnswers.enqueue(QMessageBox::No);
    m_editor->close();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Cancel changes?"));
    QVERIFY(m_editor->isVisible());
    click(975);
    QCOMPARE(m_owner->fills, 1);
    QCOMPARE(m_owner->plays, 1);
    QCOMPARE(m_owner->list.ListFileName, m_root + QStringLiteral("/saved.m3u"));
}

void TestEditor::saveBytes_data() {
    QTest::addColumn<QString>("editFileName");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("own folder stripped, others absolute, empty lines gone")
        << "@/lists/old.m3u"
        << "@/lists/a.mp3\n\n@/other/b.mp3\n@/lists/sub/c.mp3\n  \nrel.mp3"
        << "@/lists/new.m3u" << QByteArray() << QByteArray("a.mp3\r\n@/other/b.mp3\r\nsub/c.mp3\r\n  \r\nrel.mp3\r\n");
    QTest::newRow("case must match") << "@/lists/old.m3u"
                                     << "@/Lists/a.mp3\n@/lists/b.mp3\n"
                                     << "@/lists/new.m3u" << QByteArray() << QByteArray("@/Lists/a.mp3\r\nb.mp3\r\n");
    QTest::newRow("the chosen file's folder counts")
        << "@/one/l.m3u"
        << "@/one/a.mp3\n@/two/b.mp3\n"
        << "@/two/l.m3u" << QByteArray() << QByteArray("@/one/a.mp3\r\nb.mp3\r\n");
    QTest::newRow("UTF-8, no-break space kept, the last line ends with CR LF too")
        << "" << QString::fromUtf8("Пісня.mp3\nno\u00a0break.mp3") << "@/u.m3u" << QByteArray()
        << QString::fromUtf8("Пісня.mp3\r\nno\u00a0break.mp3\r\n").toUtf8();
    QTest::newRow("replaces an existing file")
        << ""
        << "a.mp3"
        << "@/old.m3u" << QByteArray("first.mp3\r\nsecond.mp3\r\nthird.mp3\r\n") << QByteArray("a.mp3\r\n");
}

void TestEditor::saveBytes() {
    QFETCH(QString, editFileName);
    QFETCH(QString, buffer);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, bytes);
    QDir().mkpath(m_root + QStringLiteral("/lists"));
    QDir().mkpath(m_root + QStringLiteral("/two"));
    chosen = rooted(chosen, m_root);
    if (!existing.isEmpty())
        TestMedia::makeFile(chosen, existing);
    editList(rooted(editFileName, m_root), {});
    m_editor->MemoEdit()->setPlainText(rooted(buffer, m_root));
    m_dialogs->saveAnswers.enqueue(chosen);
    click(972);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_editor->CurrentEditFileName(), chosen);
    QCOMPARE(readBytes(chosen), rooted(QString::fromUtf8(bytes), m_root).toUtf8());
}

void TestEditor::saveDialogFields() {
    editList(m_root + QStringLiteral("/lists/l.m3u"), {"a.mp3"});
    QDir().mkpath(m_root + QStringLiteral("/elsewhere"));
    m_dialogs->saveAnswers.enqueue(m_root + QStringLiteral("/elsewhere/first.m3u"));
    click(972);
    m_dialogs->saveAnswers.enqueue(QString()); // cancelled
    click(972);
    QCOMPARE(m_dialogs->saveRequests.size(), 2);
    const TFileRequest &first = m_dialogs->saveRequests[0];
    QCOMPARE(first.directory, m_root + QStringLiteral("/lists"));
    QCOMPARE(first.fileName, QString());
    QCOMPARE(first.defaultSuffix, QStringLiteral("m3u"));
    QVERIFY(!first.promptOverwrite);
    QVERIFY(!first.multiSelect);
    QCOMPARE(first.filters.size(), 1);
    QCOMPARE(first.filters[0].description, QStringLiteral("Play list files (*.m3u;*.lst)"));
    QCOMPARE(first.filters[0].masks, QStringLiteral("*.m3u;*.lst;*.m3u8"));
    // The next time: the folder of the file saved, the name chosen last time.
    const TFileRequest &second = m_dialogs->saveRequests[1];
    QCOMPARE(second.directory, m_root + QStringLiteral("/elsewhere"));
    QCOMPARE(second.fileName, QStringLiteral("first.m3u"));
    // A cancelled dialog leaves the name and the file alone.
    QCOMPARE(m_editor->CurrentEditFileName(), m_root + QStringLiteral("/elsewhere/first.m3u"));
    QCOMPARE(readBytes(m_root + QStringLiteral("/elsewhere/first.m3u")), QByteArray("a.mp3\r\n"));
}

void TestEditor::saveWithoutLines() {
    editList(m_root + QStringLiteral("/l.m3u"), {});
    click(972);
    QVERIFY(m_dialogs->saveRequests.isEmpty());
    QVERIFY(!m_editor->IsModified());

    // Only empty lines: the dialog shows, its name is adopted, nothing is written.
    m_editor->MemoEdit()->setPlainText(QStringLiteral("\n\n"));
    const QString chosen = m_root + QStringLiteral("/empty.m3u");
    m_dialogs->saveAnswers.enqueue(chosen);
    click(972);
    QCOMPARE(m_dialogs->saveRequests.size(), 1);
    QCOMPARE(m_editor->CurrentEditFileName(), chosen);
    QVERIFY(!QFile::exists(chosen));
    QCOMPARE(text(*m_editor), QString());
}

void TestEditor::savedListReopensToSameItems() {
    const QString media = m_root + QStringLiteral("/media");
    const QStringList items{media + QStringLiteral("/a.mp3"), media + QStringLiteral("/sub/b.mp3"),
                            m_root + QStringLiteral("/other/c.mp3"), media + QStringLiteral("/a.mp3")};
    for (const QString &item : items)
        touch(item);
    editList(QString(), {});
    m_editor->MemoEdit()->setPlainText(items.join(QLatin1Char('\n')));
    m_dialogs->saveAnswers.enqueue(media + QStringLiteral("/list.m3u"));
    click(972);

    TPlayList reopened;
    reopened.ListFileName = media + QStringLiteral("/list.m3u");
    reopened.ListLines = ReadPlayListFile(reopened.ListFileName);
    QCOMPARE(reopened.ListLines, (QStringList{"a.mp3", "sub/b.mp3", m_root + QStringLiteral("/other/c.mp3"), "a.mp3"}));
    reopened.Expand();
    QCOMPARE(reopened.Items(), items);
}

void TestEditor::loadTurnsLoneBreaksIntoLines() {
    editList(m_root + QStringLiteral("/l.m3u"), {"old.mp3"});
    const QString path = m_root + QStringLiteral("/sub/loaded.lst");
    QDir().mkpath(m_root + QStringLiteral("/sub"));
    TestMedia::makeFile(path, "a.mp3\rnested.m3u\n#EXTINF:1,x\r\n\r\n../up.mp3");
    m_dialogs->openAnswers.enqueue({path});
    click(971);
    const TFileRequest &request = m_dialogs->openRequests.value(0);
    QVERIFY(!request.multiSelect);
    QCOMPARE(request.fileName, QString());
    QCOMPARE(request.filters.size(), 1);
    QCOMPARE(request.filters[0].description, QStringLiteral("Play list files (*.m3u;*.lst)"));
    QCOMPARE(request.filters[0].masks, QStringLiteral("*.m3u;*.lst;*.m3u8"));
    // Lines as they stand: nothing resolved, nested lists stay single lines.
    QCOMPARE(m_editor->BufferLines(), (QStringList{"a.mp3", "nested.m3u", "#EXTINF:1,x", "", "../up.mp3"}));
    QCOMPARE(text(*m_editor), QStringLiteral("a.mp3\nnested.m3u\n#EXTINF:1,x\n\n../up.mp3\n"));
    QCOMPARE(m_editor->CurrentEditFileName(), path);
    QVERIFY(m_editor->IsModified());

    // Saved again, every line ends with CR LF; a cancelled Load changes nothing.
    m_dialogs->saveAnswers.enqueue(path);
    click(972);
    QCOMPARE(readBytes(path), QByteArray("a.mp3\r\nnested.m3u\r\n#EXTINF:1,x\r\n../up.mp3\r\n"));
    click(971);
    QCOMPARE(m_editor->CurrentEditFileName(), path);
    QCOMPARE(m_editor->BufferLines().size(), 4);
}

void TestEditor::loadAndSaveErrors() {
    editList(m_root + QStringLiteral("/l.m3u"), {"a.mp3", "", "b.mp3"});
    const QString folder = m_root + QStringLiteral("/folder.m3u");
    QDir().mkpath(folder);
    m_dialogs->openAnswers.enqueue({folder});
    click(971);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Cannot open file ") + folder + QLatin1Char('.'));
    QCOMPARE(m_dialogs->messages[0].icon, QMessageBox::Critical);
    QCOMPARE(m_editor->CurrentEditFileName(), folder);
    QCOMPARE(m_editor->BufferLines(), (QStringList{"a.mp3", "", "b.mp3"}));

    const QString nowhere = m_root + QStringLiteral("/no/such/folder/x.m3u");
    m_dialogs->saveAnswers.enqueue(nowhere);
    click(972);
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[1].text, QStringLiteral("Cannot create file ") + nowhere + QLatin1Char('.'));
    QCOMPARE(m_editor->CurrentEditFileName(), nowhere);
    QCOMPARE(m_editor->BufferLines(), (QStringList{"a.mp3", "b.mp3"}));
    QVERIFY(!QFile::exists(nowhere));
}

// Each line is decoded on its own; Save writes what Load showed, as UTF-8.
void TestEditor::loadThenSaveKeepsEveryLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("mixed file") << QByteArray("../caf\xc3\xa9.wav\n../na\xefve.wav\n")
                                << QStringList{QString::fromUtf8("../café.wav"), QString::fromUtf8("../naïve.wav")};
    QTest::newRow("Windows-1252") << QByteArray("Don\x92t.wav\r\n\x93quoted\x94.mp3\r\n")
                                  << QStringList{QString::fromUtf8("Don’t.wav"), QString::fromUtf8("“quoted”.mp3")};
    QTest::newRow("the undefined bytes") << QByteArray("x\x81\x8d\x8f\x90\x9d.wav")
                                         << QStringList{QString::fromUtf8("x\u0081\u008d\u008f\u0090\u009d.wav")};
    QTest::newRow("line and paragraph separators inside a name")
        << QByteArray("a\xe2\x80\xa8"
                      "b.wav\r\nc\xe2\x80\xa9"
                      "d.wav\r\n\xe2\x80\xa8\xe2\x80\xa9\r\n")
        << QStringList{QString::fromUtf8("a\u2028b.wav"), QString::fromUtf8("c\u2029d.wav"),
                       QString::fromUtf8("\u2028\u2029")};
    QTest::newRow("the text area's frame marks")
        << QByteArray("x\xef\xb7\x90y\xef\xb7\x91z.wav\n") << QStringList{QString::fromUtf8("x\ufdd0y\ufdd1z.wav")};
}

void TestEditor::loadThenSaveKeepsEveryLine() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    editList(QString(), {});
    const QString path = TestMedia::makeFile(m_root + QStringLiteral("/sub/list.m3u"), file);
    QVERIFY(!path.isEmpty());
    m_dialogs->openAnswers.enqueue({path});
    click(971);
    QCOMPARE(m_editor->BufferLines(), shown);
    // One line of the file is one line on screen too.
    QCOMPARE(text(*m_editor).split(QLatin1Char('\n')).size(), shown.size() + 1);
    m_dialogs->saveAnswers.enqueue(path);
    click(972);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(readBytes(path), (shown.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(ReadPlayListFile(path), shown);
}

// On a full disk Save says so and the old list stays exactly as it was.
void TestEditor::saveOnFullDiskKeepsOldFile() {
    TinyDisk disk(m_root + QStringLiteral("/disk"));
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no tiny disk: ") + disk.why()));
    const QString path = m_root + QStringLiteral("/disk/list.m3u");
    const QByteArray old("first.mp3\r\nsecond.mp3\r\n");
    QVERIFY(!TestMedia::makeFile(path, old).isEmpty());
    QVERIFY(disk.fill());
    editList(QString(), {});
    m_editor->MemoEdit()->setPlainText(QString(5000, QLatin1Char('n')));
    m_dialogs->saveAnswers.enqueue(path);
    click(972);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Cannot create file ") + path + QLatin1Char('.'));
    QCOMPARE(readBytes(path), old);
}

// A list the user may write, where no new file can be made beside it, is
// written in place; when that fails too, the old list is put back.
void TestEditor::saveWhereNoNewFileCanBeMade_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("length"); // of the new line
    QTest::addColumn<bool>("saved");
    QTest::newRow("folder the user may not write") << "folder" << 40 << true;
    QTest::newRow("no inode left on the disk") << "inodes" << 40 << true;
    QTest::newRow("no inode and no room left") << "full" << 40000 << false;
}

void TestEditor::saveWhereNoNewFileCanBeMade() {
    QFETCH(QString, setup);
    QFETCH(int, length);
    QFETCH(bool, saved);
    const bool root = QFileInfo(m_root).ownerId() == 0;
    const QByteArray old("first.mp3\r\nsecond.mp3\r\nthird.mp3\r\n");
    QString path;
    std::unique_ptr<TinyDisk> disk;
    const QString folder = m_root + QStringLiteral("/locked");
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, QFile::Permissions(0x7700)); });
    if (setup == QLatin1String("folder")) {
        if (root)
            QSKIP("root may write any folder; the rows without inodes stand for it");
        path = TestMedia::makeFile(folder + QStringLiteral("/list.m3u"), old);
        QVERIFY(QFile::setPermissions(path, QFile::Permissions(0x6666)));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else {
        disk = std::make_unique<TinyDisk>(m_root + QStringLiteral("/disk"), 16, 4);
        if (!disk->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tiny disk: ") + disk->why()));
        path = TestMedia::makeFile(m_root + QStringLiteral("/disk/list.m3u"), old);
        QVERIFY(!path.isEmpty());
        if (setup == QLatin1String("full"))
            QVERIFY(disk->fill());
        QVERIFY(disk->fillInodes());
    }
    editList(QString(), {});
    const QString line = QString(length, QLatin1Char('n'));
    m_editor->MemoEdit()->setPlainText(line);
    m_dialogs->saveAnswers.enqueue(path);
    click(972);
    if (saved) {
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(readBytes(path), line.toUtf8() + "\r\n");
    } else {
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Cannot create file ") + path + QLatin1Char('.'));
        QCOMPARE(readBytes(path), old);
    }
}

void TestEditor::insertAndDrop_data() {
    QTest::addColumn<bool>("byDrop");
    QTest::addColumn<QString>("editFileName");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("result");

    for (const bool byDrop : {false, true}) {
        const char *how = byDrop ? "drop: " : "insert: ";
        QTest::newRow(QByteArray(how).append("caret inside a line splits it"))
            << byDrop << ""
            << "ab\ncd\n"
            << 1 << QStringList{"/m/x.mp3"} << "a/m/x.mp3\nb\ncd\n";
        QTest::newRow(QByteArray(how).append("several files, consecutive lines"))
            << byDrop << ""
            << "ab\ncd\n"
            << 3 << QStringList{"/m/x.mp3", "/m/y.mp3", "/m/z.mp3"} << "ab\n/m/x.mp3\n/m/y.mp3\n/m/z.mp3\ncd\n";
        QTest::newRow(QByteArray(how).append("list folder stripped only where it begins the path exactly"))
            << byDrop << "/m/list.m3u"
            << "" << 0 << QStringList{"/m/x.mp3", "/m/sub/y.mp3", "/other/m/z.mp3", "/M/w.mp3"}
            << "x.mp3\nsub/y.mp3\n/other/m/z.mp3\n/M/w.mp3\n";
        QTest::newRow(QByteArray(how).append("no list file: full paths"))
            << byDrop << ""
            << "" << 0 << QStringList{"/m/x.mp3"} << "/m/x.mp3\n";
    }
}

void TestEditor::insertAndDrop() {
    QFETCH(bool, byDrop);
    QFETCH(QString, editFileName);
    QFETCH(QString, buffer);
    QFETCH(int, caret);
    QFETCH(QStringList, files);
    QFETCH(QString, result);
    editList(editFileName, SplitPlayListText(buffer.toUtf8()));
    setCaret(m_editor->MemoEdit(), caret);
    if (byDrop) {
        // On the text area: the editor's receiver takes it, the text area does not.
        dropOn(m_editor->MemoEdit()->viewport(), files);
    } else {
        m_dialogs->openAnswers.enqueue(files);
        click(974);
        const TFileRequest &request = m_dialogs->openRequests.value(0);
        QVERIFY(request.multiSelect);
        QCOMPARE(request.selectedFilter, 0);
        QCOMPARE(request.fileName, QString());
        // The open dialog's entries (their texts are the dialogs' own test).
        QStringList filters;
        for (const TFileFilter &filter : request.filters)
            filters << filter.description << filter.masks;
        QStringList expected;
        for (const TFileFilter &filter : MediaFileFilters())
            expected << filter.description << filter.masks;
        QCOMPARE(filters, expected);
    }
    QCOMPARE(text(*m_editor), result);
    QVERIFY(m_editor->IsModified());
}

void TestEditor::deleteLine_data() {
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<int>("anchor"); // -1: no selection
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("result");

    QTest::newRow("caret at the end of a line's text") << "ab\ncd\nef\n" << -1 << 5 << "ab\nef\n";
    QTest::newRow("caret at the start of a line") << "ab\ncd\nef\n" << -1 << 3 << "ab\nef\n";
    QTest::newRow("caret at the end of the first line") << "ab\ncd\nef\n" << -1 << 2 << "cd\nef\n";
    QTest::newRow("on an empty line") << "ab\n\ncd\n" << -1 << 3 << "ab\ncd\n";
    QTest::newRow("after the final line break: nothing") << "ab\ncd\n" << -1 << 6 << "ab\ncd\n";
    QTest::newRow("last line without a break") << "ab\ncd" << -1 << 4 << "ab\n";
    QTest::newRow("a selection: its start counts") << "ab\ncd\nef\n" << 7 << 4 << "ab\nef\n";
    QTest::newRow("a selection made backwards") << "ab\ncd\nef\n" << 4 << 7 << "ab\nef\n";
    // Line breaks count two: a caret counted one per break would pick the line above.
    QTest::newRow("start of a line further down") << "abcdefgh\nij\nklmnop\nq\n" << -1 << 12 << "abcdefgh\nij\nq\n";
    QTest::newRow("end of a line further down") << "abcdefgh\nij\nklmnop\nq\n" << -1 << 18 << "abcdefgh\nij\nq\n";
    QTest::newRow("empty buffer: nothing") << "" << -1 << 0 << "";
}

void TestEditor::deleteLine() {
    QFETCH(QString, buffer);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QString, result);
    editList(QString(), {});
    // Set as it stands: a buffer need not end with a line break.
    m_editor->MemoEdit()->setPlainText(buffer);
    QSignalSpy changes(m_editor->MemoEdit(), &QPlainTextEdit::textChanged);
    setCaret(m_editor->MemoEdit(), caret, anchor);
    click(977);
    QCOMPARE(text(*m_editor), result);
    QCOMPARE(changes.isEmpty(), result == buffer);
}

// A line or paragraph separator is part of its line for every command; only
// Enter (with Shift too) ends a line.
void TestEditor::separatorsStayInsideTheirLine() {
    const QString a = QString::fromUtf8("b\u2028b.wav");
    const QString c = QString::fromUtf8("c\u2029c.wav");
    editList(QString(), {c, a});
    QCOMPARE(m_editor->BufferLines(), (QStringList{c, a}));
    click(978);
    QCOMPARE(m_editor->BufferLines(), (QStringList{a, c}));
    setCaret(m_editor->MemoEdit(), 0);
    dropOn(m_editor.get(), {QString::fromUtf8("/m/d\u2028d.wav")});
    QCOMPARE(m_editor->BufferLines(), (QStringList{QString::fromUtf8("/m/d\u2028d.wav"), a, c}));
    setCaret(m_editor->MemoEdit(), 1);
    click(977);
    QCOMPARE(m_editor->BufferLines(), (QStringList{a, c}));
    m_editor->MemoEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_editor->MemoEdit(), QStringLiteral("x"));
    QTest::keyClick(m_editor->MemoEdit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(m_editor->MemoEdit(), QStringLiteral("y"));
    QCOMPARE(m_editor->BufferLines(), (QStringList{a, c, "x", "y"}));
}

void TestEditor::sortLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("case ignored") << QStringList{"banana", "Cherry", "apple", "Banana2", "APRICOT", "cherry pie"}
                                  << QStringList{"apple", "APRICOT", "banana", "Banana2", "Cherry", "cherry pie"};
    QTest::newRow("empty lines first") << QStringList{"b", "", "a", ""} << QStringList{"", "", "a", "b"};
    QTest::newRow("paths") << QStringList{"/m/b.mp3", "/M/c.mp3", "/m/A.mp3"}
                           << QStringList{"/m/A.mp3", "/m/b.mp3", "/M/c.mp3"};
    QTest::newRow("accents by the locale, not by code") << QStringList{"zebra.mp3", QString::fromUtf8("Éclair.mp3")}
                                                        << QStringList{QString::fromUtf8("Éclair.mp3"), "zebra.mp3"};
    QTest::newRow("already in order: still rewritten") << QStringList{"a", "b"} << QStringList{"a", "b"};
}

void TestEditor::sortLines() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    // A user's locale rather than the test run's "C", which orders by code.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    editList(QString(), lines);
    QVERIFY(!m_editor->IsModified());
    click(978);
    QCOMPARE(m_editor->BufferLines(), sorted);
    QVERIFY(m_editor->IsModified());
}

void TestEditor::positionStored() {
    const QString section = QStringLiteral("Zendrel Edit");
    // Never shown: nothing is stored, the system places it later.
    m_editor.reset();
    QCOMPARE(m_world->storedValue(section, QStringLiteral("Left")), QString());

    m_editor = std::make_unique<TformPLEditor>(m_owner.get());
    editList(QString(), {});
    m_editor->move(123, 77);
    QTRY_COMPARE(m_editor->pos(), QPoint(123, 77));
    m_editor.reset();
    QCOMPARE(m_world->storedValue(section, QStringLiteral("Left")), QStringLiteral("123"));
    QCOMPARE(m_world->storedValue(section, QStringLiteral("Top")), QStringLiteral("77"));

    m_editor = std::make_unique<TformPLEditor>(m_owner.get());
    QCOMPARE(m_editor->pos(), QPoint(123, 77));
    QCOMPARE(m_editor->size(), QSize(435, 300));
}

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
