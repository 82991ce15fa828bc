// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/dropfile.h"
#include "foundation/Application.h"
#include "foundation/EZendrelError.h"
#include "platform/PathBytes.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace {

struct Reported {
    QObject *sender;
    QString fileWithPath;
    QString fileName;
    QString extension;
};

// Records every file a TDropFile reports.
struct Recorder {
    explicit Recorder(TDropFile &drop) {
        drop.SetOnDropFile([this](QObject *sender, const QString &path, const QString &name, const QString &ext) {
            calls.append({sender, path, name, ext});
        });
    }
    QStringList paths() const {
        QStringList result;
        for (const Reported &call : calls)
            result.append(call.fileWithPath);
        return result;
    }
    QList<Reported> calls;
};

QList<QUrl> fileUrls(const QStringList &paths) {
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// A drag entering the widget and, when it is accepted, dropped there, as the
// desktop delivers them. Returns whether the drag was accepted.
bool dragAndDrop(QWidget *widget, const QList<QUrl> &urls, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
}

} // namespace

class TestDropFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void split_data();
    void split();
    void threeFilesInOrderAfterRaising();
    void disabledRefuses();
    void longPathArrivesWhole();
    void childrenPassDropsToTarget();
    void movingDropTargetMovesAcceptance();
    void handlerErrorEndsTheDrop();
    void onlyLocalFilesAndNoMoves();

private:
    std::unique_ptr<TApplication> m_application;
};

void TestDropFile::initTestCase() {
    m_application = std::make_unique<TApplication>();
    m_application->SetTitle(QStringLiteral("Zendrel"));
}

void TestDropFile::split_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileWithPath");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");

    QTest::newRow("name and extension without its dot") << "file:///media/song.mp3"
                                                        << "/media/song.mp3"
                                                        << "song.mp3"
                                                        << "mp3";
    QTest::newRow("two dots: the last one") << "file:///media/song.live.mp3"
                                            << "/media/song.live.mp3"
                                            << "song.live.mp3"
                                            << "mp3";
    QTest::newRow("no dot") << "file:///media/README"
                            << "/media/README"
                            << "README"
                            << "";
    QTest::newRow("ending in a dot") << "file:///media/song."
                                     << "/media/song."
                                     << "song."
                                     << "";
    QTest::newRow("dot in a folder never counts") << "file:///my.media/song"
                                                  << "/my.media/song"
                                                  << "song"
                                                  << "";
    QTest::newRow("percent-decoded") << "file:///media/a%20b%2525%23x.wav"
                                     << "/media/a b%25#x.wav"
                                     << "a b%25#x.wav"
                                     << "wav";
    QTest::newRow("non-ASCII") << "file:///media/%D0%9F%D1%96%D1%81%D0%BD%D1%8F.ogg"
                               << QString::fromUtf8("/media/Пісня.ogg") << QString::fromUtf8("Пісня.ogg") << "ogg";
    // Byte for byte: the name on the disk is not UTF-8.
    QTest::newRow("not UTF-8") << "file:///media/caf%E9.wav" << PathFromBytes("/media/caf\xe9.wav")
                               << PathFromBytes("caf\xe9.wav") << "wav";
    QTest::newRow("folder with a final slash, reported like a file") << "file:///media/My.Clips/"
                                                                     << "/media/My.Clips"
                                                                     << "My.Clips"
                                                                     << "Clips";
    QTest::newRow("localhost") << "file://localhost/media/a.mp3"
                               << "/media/a.mp3"
                               << "a.mp3"
                               << "mp3";
}

void TestDropFile::split() {
    QFETCH(QString, url);
    QFETCH(QString, fileWithPath);
    QFETCH(QString, fileName);
    QFETCH(QString, extension);
    QWidget owner;
    TDropFile drop(&owner);
    Recorder recorder(drop);
    QVERIFY(dragAndDrop(&owner, {QUrl(url)}));
    QCOMPARE(recorder.calls.size(), 1);
    QCOMPARE(recorder.calls[0].fileWithPath, fileWithPath);
    QCOMPARE(recorder.calls[0].fileName, fileName);
    QCOMPARE(recorder.calls[0].extension, extension);
}

void TestDropFile::threeFilesInOrderAfterRaising() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    QWidget target;
    QWidget other;
    target.show();
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());

    TDropFile drop(&target);
    QCOMPARE(drop.DropTarget(), &target);
    QVERIFY(target.acceptDrops());
    Recorder recorder(drop);
    const QStringList dropped{dir.filePath(QStringLiteral("c.mp3")), dir.filePath(QStringLiteral("folder")),
                              dir.filePath(QStringLiteral("a.avi"))};
    QVERIFY(dragAndDrop(&target, fileUrls(dropped)));
    QCOMPARE(recorder.paths(), dropped);
    for (const Reported &call : recorder.calls)
        QCOMPARE(call.sender, &drop);
    QCOMPARE(recorder.calls[1].fileName, QStringLiteral("folder"));
    // The platform grants the activation asked for at the drop asynchronously.
    QTRY_VERIFY(target.isActiveWindow());
}

void TestDropFile::disabledRefuses() {
    QWidget owner;
    TDropFile drop(&owner);
    Recorder recorder(drop);
    drop.SetEnableDrop(false);
    QVERIFY(!drop.EnableDrop());
    QVERIFY(!owner.acceptDrops());
    QVERIFY(!dragAndDrop(&owner, fileUrls({"/media/a.mp3"})));

    // A drop that arrives without a drag enter is refused too.
    QMimeData mime;
    mime.setUrls(fileUrls({"/media/b.mp3"}));
    QDropEvent dropEvent(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&owner, &dropEvent);
    QVERIFY(!dropEvent.isAccepted());
    QVERIFY(recorder.calls.isEmpty());

    drop.SetEnableDrop(true);
    QVERIFY(owner.acceptDrops());
    QVERIFY(dragAndDrop(&owner, fileUrls({"/media/c.mp3"})));
    QCOMPARE(recorder.paths(), QStringList{"/media/c.mp3"});
}

void TestDropFile::longPathArrivesWhole() {
    QWidget owner;
    TDropFile drop(&owner);
    Recorder recorder(drop);
    const QString longPath = QStringLiteral("/media/") + QString(100, QLatin1Char('d')) + QLatin1Char('/') +
                             QString(150, QLatin1Char('n')) + QStringLiteral(".mp3");
    QVERIFY(longPath.size() > 127);
    QVERIFY(dragAndDrop(&owner, fileUrls({"/media/short.mp3", longPath, "/media/after.mp3"})));
    QCOMPARE(recorder.paths(), (QStringList{"/media/short.mp3", longPath, "/media/after.mp3"}));
    QCOMPARE(recorder.calls[1].fileName, QString(150, QLatin1Char('n')) + QStringLiteral(".mp3"));
}

void TestDropFile::childrenPassDropsToTarget() {
    QWidget owner;
    auto *panel = new QWidget(&owner);
    auto *ownText = new QPlainTextEdit(&owner); // takes text drops itself
    TDropFile drop(&owner);
    Recorder recorder(drop);
    // Children made after the component count as well.
    auto *lateChild = new QWidget(panel);
    auto *quietText = new QPlainTextEdit(&owner);
    quietText->setAcceptDrops(false);

    QVERIFY(dragAndDrop(panel, fileUrls({"/m/panel.mp3"})));
    QVERIFY(dragAndDrop(lateChild, fileUrls({"/m/late.mp3"})));
    QVERIFY(dragAndDrop(quietText->viewport(), fileUrls({"/m/quiet.mp3"})));
    QCOMPARE(recorder.paths(), (QStringList{"/m/panel.mp3", "/m/late.mp3", "/m/quiet.mp3"}));

    // A child that takes drops keeps them.
    dragAndDrop(ownText->viewport(), fileUrls({"/m/own.mp3"}));
    QCOMPARE(recorder.calls.size(), 3);
    QVERIFY(ownText->toPlainText().contains(QStringLiteral("own.mp3")));
}

void TestDropFile::movingDropTargetMovesAcceptance() {
    QWidget owner;
    auto *child = new QWidget(&owner);
    QWidget elsewhere;
    TDropFile drop(&owner);
    Recorder recorder(drop);

    drop.SetDropTarget(&elsewhere);
    QCOMPARE(drop.DropTarget(), &elsewhere);
    QVERIFY(!owner.acceptDrops());
    QVERIFY(elsewhere.acceptDrops());
    QVERIFY(!dragAndDrop(&owner, fileUrls({"/m/owner.mp3"})));
    QVERIFY(!dragAndDrop(child, fileUrls({"/m/child.mp3"})));
    QVERIFY(dragAndDrop(&elsewhere, fileUrls({"/m/elsewhere.mp3"})));

    // None puts the acceptance back on the owner, with EnableDrop as it stands.
    drop.SetEnableDrop(false);
    drop.SetDropTarget(nullptr);
    QCOMPARE(drop.DropTarget(), &owner);
    QVERIFY(!elsewhere.acceptDrops());
    QVERIFY(!owner.acceptDrops());
    drop.SetEnableDrop(true);
    QVERIFY(owner.acceptDrops());
    QVERIFY(!dragAndDrop(&elsewhere, fileUrls({"/m/elsewhere2.mp3"})));
    QVERIFY(dragAndDrop(child, fileUrls({"/m/child2.mp3"})));
    QCOMPARE(recorder.paths(), (QStringList{"/m/elsewhere.mp3", "/m/child2.mp3"}));
}

void TestDropFile::handlerErrorEndsTheDrop() {
    ScriptedDialogs dialogs;
    QSignalSpy shown(m_application.get(), &TApplication::exceptionShown);
    QWidget owner;
    TDropFile drop(&owner);
    QStringList seen;
    drop.SetOnDropFile([&](QObject *, const QString &path, const QString &, const QString &) {
        seen.append(path);
        if (seen.size() == 2)
            throw EZendrelError(QStringLiteral("Cannot open file ") + path);
    });
    QVERIFY(dragAndDrop(&owner, fileUrls({"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"})));
    QCOMPARE(seen, (QStringList{"/m/1.mp3", "/m/2.mp3"}));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0][0].toString(), QStringLiteral("Cannot open file /m/2.mp3."));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);

    // The next drop reports again from its first file.
    seen.clear();
    QVERIFY(dragAndDrop(&owner, fileUrls({"/m/4.mp3"})));
    QCOMPARE(seen, QStringList{"/m/4.mp3"});
}

// Local files and streams' addresses, in the drop's order; files elsewhere and other schemes are left out.
void TestDropFile::onlyLocalFilesAndNoMoves() {
    QWidget owner;
    TDropFile drop(&owner);
    Recorder recorder(drop);
    QVERIFY(!dragAndDrop(&owner, {QUrl(QStringLiteral("nosuch://example.org/a.mp3"))}));
    QVERIFY(!dragAndDrop(&owner, {QUrl(QStringLiteral("file://otherhost/share/a.mp3"))}));
    QVERIFY(dragAndDrop(&owner, {QUrl(QStringLiteral("https://example.org/b%20c.mp3?x=1")),
                                 QUrl(QStringLiteral("mailto:a@example.org")), QUrl::fromLocalFile("/m/c.mp3")}));
    QCOMPARE(recorder.paths(), (QStringList{"https://example.org/b%20c.mp3?x=1", "/m/c.mp3"}));
    // A drag that can only move is refused: accepting it would let the source delete the files.
    QVERIFY(!dragAndDrop(&owner, fileUrls({"/m/d.mp3"}), Qt::MoveAction));
    QCOMPARE(recorder.calls.size(), 2);
}

QTEST_MAIN(TestDropFile)
#include "tst_dropfile.moc"
