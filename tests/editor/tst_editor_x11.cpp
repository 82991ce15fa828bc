// SPDX-License-Identifier: GPL-3.0-or-later
// On the real X server: a long path stays one line however narrow the editor is.
// With ZENDREL_SCREENSHOT set to a file name, the screen is captured there while
// the editor shows (ImageMagick's import when present, else Qt's own grab).
#include "foundation/Application.h"
#include "playlist/PlayList.h"
#include "playlist/PlayListOwner.h"
#include "playlist/frmPLEditor.h"
#include "tests/support/TestWorld.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

class Owner : public TPlayListOwner {
public:
    TPlayList list;
    TPlayList &PlayList() override { return list; }
    void FillFileNameList() override {}
    void PlayFirst() override {}
};

void captureScreen(const QString &path) {
    const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (!import.isEmpty()) {
        QProcess process;
        process.start(import, {QStringLiteral("-window"), QStringLiteral("root"), path});
        if (process.waitForFinished(30000) && process.exitCode() == 0)
            return;
    }
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

} // namespace

class TestEditorX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longPathStaysOneLine();
};

void TestEditorX11::longPathStaysOneLine() {
    TestWorld world;
    TApplication application;
    Owner owner;
    TformPLEditor editor(&owner);
    const QString longPath = QStringLiteral("/home/listener/Music/Some Very Long Artist Name/"
                                            "A Rather Long Album Title (Remastered Deluxe Edition)/"
                                            "07 - The Track With The Longest Name Anyone Has Typed.mp3");
    owner.list.ListFileName = QStringLiteral("/home/listener/Music/list.m3u");
    owner.list.ListLines = {QStringLiteral("short.mp3"), longPath, QStringLiteral("sub/other.mp3")};
    editor.EditPlayList(owner.list);
    editor.resize(220, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTRY_COMPARE(editor.width(), 220);

    QPlainTextEdit *memo = editor.MemoEdit();
    QCOMPARE(editor.BufferLines(), owner.list.ListLines);
    const QTextBlock block = memo->document()->findBlockByNumber(1);
    QCOMPARE(block.text(), longPath);
    QCOMPARE(block.layout()->lineCount(), 1);
    QVERIFY(memo->fontMetrics().horizontalAdvance(longPath) > memo->viewport()->width());
    // The rest of the line is reached sideways.
    QTRY_VERIFY(memo->horizontalScrollBar()->maximum() > 0);
    QVERIFY(memo->horizontalScrollBar()->isVisible());

    const QString screenshot = qEnvironmentVariable("ZENDREL_SCREENSHOT");
    if (!screenshot.isEmpty())
        captureScreen(screenshot);
}

QTEST_MAIN(TestEditorX11)
#include "tst_editor_x11.moc"
