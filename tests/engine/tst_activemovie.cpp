// SPDX-License-Identifier: GPL-3.0-or-later
// The media control against the real engine, with untimed null outputs.

#include "engine/ActiveMovie.h"
#include "engine/ActiveMoviePositionBar.h"
#include "engine/MpvSideFiles.h"
#include "foundation/Application.h"
#include "foundation/EZendrelError.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThreadPool>

#include <memory>

namespace {

constexpr int kTimeout = 15000;
const TActiveMovie::Options kTestOutputs{true};
constexpr int kPanels = TActiveMovie::DisplayPanelHeight + TActiveMovie::ControlPanelHeight;

QVariantList change(int oldState, int newState) {
    return {oldState, newState};
}

bool runFfmpeg(const QStringList &args) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// A picture from ffmpeg's generators ("testsrc=s=300x200", "color=c=red:s=…"), one frame.
bool makePicture(const QString &path, const QString &source) {
    return runFfmpeg({"-f", "lavfi", "-i", source, "-frames:v", "1", path});
}

// A 20 s song with `picture` embedded as its cover; its picture data damaged on request.
bool makeSong(const QString &path, const QString &picture, bool damaged = false) {
    if (!runFfmpeg({"-f",
                    "lavfi",
                    "-i",
                    "sine=f=440:d=20:r=8000",
                    "-i",
                    picture,
                    "-map",
                    "0:a",
                    "-map",
                    "1:v",
                    "-c:v",
                    "copy",
                    "-disposition:v",
                    "attached_pic",
                    "-c:a",
                    "libmp3lame",
                    "-b:a",
                    "32k",
                    "-id3v2_version",
                    "3",
                    path}))
        return false;
    if (!damaged)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("IDAT");
    if (data < 0 || data + 340 > bytes.size())
        return false;
    QRandomGenerator generator(32);
    for (qsizetype i = data + 40; i < data + 340; ++i)
        bytes[i] = char(generator.bounded(256));
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// The engine's threads in this process (mpv names them "mpv/…").
int engineThreads() {
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("mpv/"))
            ++count;
    }
    return count;
}

bool decodesPicture() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "mpv/vo")
            return true;
    }
    return false;
}

} // namespace

class TestActiveMovie : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void openCompletes_data();
    void openCompletes();
    void runPauseEndAndRunAgain();
    void runAtTheEndOfATimedMediumKeepsRunning();
    void endOfSelectionIsTheEnd();
    void replacingARunningMediumCompletesOnlyTheNewOne();
    void unopenableMediaReportErrors_data();
    void unopenableMediaReportErrors();
    void errorBoxUnlessCancelled_data();
    void errorBoxUnlessCancelled();
    void operationsNeedAMedium();
    void sizeModes_data();
    void sizeModes();
    void mediumWithoutPictureKeepsGivenSize();
    void userConfigSetsVolumeButNotKeepOpen();
    void enforcedForEveryFile_data();
    void enforcedForEveryFile();
    void engineThatQuitsIsReplaced();
    void scriptsPlayNothingOfTheirOwn_data();
    void scriptsPlayNothingOfTheirOwn();
    void keysWithTextAreForwarded();
    void destroyedWhileTheEngineIsBusy();
    void subtitlesBesideTheMediumAreFound_data();
    void subtitlesBesideTheMediumAreFound();
    void aFifoAsTheMediumHoldsNoThread();
    void sideFilesOfAHugeFolderComeOnceListed();
    void stoppedLetsItsEngineGo_data();
    void stoppedLetsItsEngineGo();
    void nothingOpenSaysWhatToDo();
    void coverOfASong_data();
    void coverOfASong();
    void tagsShowAsPlainText_data();
    void tagsShowAsPlainText();

private:
    QString media(const QString &name) const { return m_media.filePath(name); }
    bool addToMpvHome(const QString &name, const QByteArray &text) const;

    std::unique_ptr<TApplication> m_application;
    QTemporaryDir m_media;
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestActiveMovie::nothingOpenSaysWhatToDo() {
    TActiveMovie movie(nullptr, kTestOutputs);
    movie.resize(266, 80);
    auto *message = movie.findChild<QLabel *>(QStringLiteral("message"));
    auto *position = movie.findChild<QLabel *>(QStringLiteral("position"));
    const QString hint = QStringLiteral("Open a file or drop one here");
    QCOMPARE(message->text(), hint);
    QVERIFY(position->isHidden());
    // The picture area (no picture widget here: the control paints it) says it too.
    const QImage idle = movie.grab().toImage();
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(media("tone.wav"));
    QCOMPARE(message->text(), QString());
    QVERIFY(!position->isHidden());
    QVERIFY(opened.wait(kTimeout));
    QVERIFY(movie.grab().toImage() != idle);
    // A transient message passes and leaves the times.
    movie.ShowMessage(QStringLiteral("Speed 2×"));
    QCOMPARE(message->text(), QStringLiteral("Speed 2×"));
    QTRY_COMPARE(message->text(), QString());
    movie.SetFileName(QString());
    QCOMPARE(message->text(), hint);
    QCOMPARE(movie.grab().toImage(), idle);
}

void TestActiveMovie::initTestCase() {
    m_application = std::make_unique<TApplication>();
    m_application->SetTitle(QStringLiteral("Zendrel"));
    QVERIFY(m_media.isValid());
    QVERIFY(!TestMedia::makeWav(media("tone.wav"), 2.0).isEmpty());
    QVERIFY(!TestMedia::makeWav(media("long.wav"), 4.0).isEmpty());
    QVERIFY(!TestMedia::makeVideo(media("clip.mp4"), 320, 240, 1.0).isEmpty());
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    QVERIFY(!TestMedia::makeFile(media("noise.mp3"), noise).isEmpty());
    QVERIFY(!TestMedia::makeFile(media("empty.mp3"), {}).isEmpty());
    // A folder that mpv would play as a list if it were handed over.
    QVERIFY(!TestMedia::makeWav(media("album/one.wav"), 1.0).isEmpty());
    QVERIFY(!TestMedia::makeVideo(media("album/two.mp4"), 160, 120, 1.0).isEmpty());
}

void TestActiveMovie::init() {
    m_world = std::make_unique<TestWorld>();
    QVERIFY(m_world->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestActiveMovie::cleanup() {
    m_dialogs.reset();
    m_world.reset();
}

void TestActiveMovie::openCompletes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("sizeAtCompletion");
    QTest::addColumn<QString>("lengthShown");
    QTest::newRow("sound") << "tone.wav" << 2.0 << QSize() << QSize(266, 50) << "0:02";
    QTest::newRow("picture") << "clip.mp4" << 1.0 << QSize(320, 240) << QSize(320, 240 + kPanels) << "0:01";
}

void TestActiveMovie::openCompletes() {
    QFETCH(QString, file);
    QFETCH(double, duration);
    QFETCH(QSize, picture);
    QFETCH(QSize, sizeAtCompletion);
    QFETCH(QString, lengthShown);

    TActiveMovie movie(nullptr, kTestOutputs);
    movie.resize(266, 50);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy errors(&movie, &TActiveMovie::OnError);
    QSize seenSize;
    QString seenName;
    connect(&movie, &TActiveMovie::OnOpenComplete, this, [&] {
        seenSize = movie.size();
        seenName = movie.FileName();
    });

    movie.SetFileName(media(file));
    QCOMPARE(movie.FileName(), QString()); // not loaded yet
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(seenName, media(file));
    QCOMPARE(seenSize, sizeAtCompletion);
    QCOMPARE(movie.FileName(), media(file));
    QVERIFY2(qAbs(movie.Duration() - duration) < 0.05, qPrintable(QString::number(movie.Duration())));
    QCOMPARE(movie.PictureSize(), picture);
    QCOMPARE(movie.CurrentState(), 0); // opened, waiting for Run
    QCOMPARE(movie.findChild<QLabel *>(QStringLiteral("length"))->text(), lengthShown);
    QCOMPARE(errors.count(), 0);
}

void TestActiveMovie::runPauseEndAndRunAgain() {
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(states.count(), 0);

    movie.Run();
    QCOMPARE(movie.CurrentState(), 2);
    movie.Pause();
    QCOMPARE(movie.CurrentState(), 1);
    movie.Run();
    QCOMPARE(movie.CurrentState(), 2);
    QCOMPARE(states, (QList<QVariantList>{change(0, 2), change(2, 1), change(1, 2)}));

    // The end: reported as running -> stopped, with the medium still loaded at its end.
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 4, kTimeout);
    QCOMPARE(states.last(), change(2, 0));
    QCOMPARE(movie.CurrentState(), 0);
    QCOMPARE(movie.FileName(), media("tone.wav"));
    QVERIFY2(movie.CurrentPosition() > 1.9, qPrintable(QString::number(movie.CurrentPosition())));

    // Run at the end plays it again, to the end again.
    states.clear();
    movie.Run();
    QCOMPARE(movie.CurrentState(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, kTimeout);
    QCOMPARE(states, (QList<QVariantList>{change(0, 2), change(2, 0)}));
    QCOMPARE(movie.FileName(), media("tone.wav"));
    // Played through, not stopped early by the end flag left from before the replay.
    QVERIFY2(movie.CurrentPosition() > 1.9, qPrintable(QString::number(movie.CurrentPosition())));
    QCOMPARE(opened.count(), 1);
}

void TestActiveMovie::runAtTheEndOfATimedMediumKeepsRunning() {
    // In real time the replay is still at its start when the engine's next
    // events come, and may still read as at the end until its seek has landed.
    m_world.reset();
    m_world = std::make_unique<TestWorld>(TestWorld::Options{true, false});
    TActiveMovie movie(nullptr, TActiveMovie::Options{});
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    auto *bar = movie.findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"));
    QVERIFY(bar);
    movie.SetFileName(media("long.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    // To its end quickly: from just before it.
    movie.SetSelectionStart(3.7);
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, kTimeout);
    QCOMPARE(states.last(), change(2, 0));

    movie.SetSelectionStart(0);
    states.clear();
    movie.Run();
    QCOMPARE(movie.CurrentState(), psRunning);
    // The bar shows what the engine's events say: once it tells of the replay
    // well under way, the batches after the Run have all been taken.
    QTRY_VERIFY_WITH_TIMEOUT(states.count() > 1 || (bar->position() > 0.3 && bar->position() < 3.0), kTimeout);
    QCOMPARE(states, (QList<QVariantList>{change(0, 2)}));
    QCOMPARE(movie.CurrentState(), psRunning);
}

void TestActiveMovie::endOfSelectionIsTheEnd() {
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.SelectionEnd(), movie.Duration());

    movie.SetSelectionEnd(0.5);
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(movie.CurrentState(), 0, kTimeout);
    QCOMPARE(states.last(), change(2, 0));
    QVERIFY2(movie.CurrentPosition() < 1.0, qPrintable(QString::number(movie.CurrentPosition())));
    QCOMPARE(movie.SelectionEnd(), 0.5);
    QCOMPARE(movie.FileName(), media("tone.wav"));

    // A new open selects the whole medium again.
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QCOMPARE(movie.SelectionEnd(), movie.Duration());
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(movie.CurrentState(), 0, kTimeout);
    QVERIFY2(movie.CurrentPosition() > 1.9, qPrintable(QString::number(movie.CurrentPosition())));
}

void TestActiveMovie::replacingARunningMediumCompletesOnlyTheNewOne() {
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(media("clip.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    movie.Run();

    // The picture medium's late events must not complete or size the new one.
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.resize(266, 50);
    movie.SetFileName(media("tone.wav"));
    QCOMPARE(states.value(0), change(2, 0));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QCOMPARE(movie.FileName(), media("tone.wav"));
    QCOMPARE(movie.PictureSize(), QSize());
    QCOMPARE(movie.size(), QSize(266, 50));
    QVERIFY(qAbs(movie.Duration() - 2.0) < 0.05);
}

void TestActiveMovie::unopenableMediaReportErrors_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown"); // in the display panel
    QTest::newRow("missing") << "nowhere/missing.mp3" << -13 << "loading failed"
                             << "Cannot play: not found";
    QTest::newRow("random bytes named .mp3") << "noise.mp3" << -17 << "unrecognized file format"
                                             << "Cannot play: unrecognized file format";
    QTest::newRow("zero-byte file") << "empty.mp3" << -17 << "unrecognized file format"
                                    << "Cannot play: unrecognized file format";
    // Refused before mpv sees it, which would play the files inside as a list.
    QTest::newRow("folder with media in it") << "album" << -17 << "it is a folder"
                                             << "Cannot play: it is a folder";
}

void TestActiveMovie::unopenableMediaReportErrors() {
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QFETCH(QString, shown);

    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy errors(&movie, &TActiveMovie::OnError);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    connect(&movie, &TActiveMovie::OnError, this,
            [](int, const QString &, const QString &, bool *cancelDisplay) { *cancelDisplay = true; });

    movie.SetFileName(media(file));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kTimeout);
    QCOMPARE(errors[0][0].toInt(), code);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("Cannot open \"%1\": %2").arg(media(file), reason));
    QCOMPARE(errors[0][2].toString(), QStringLiteral("mpv"));
    QCOMPARE(movie.FileName(), QString());
    QCOMPARE(movie.CurrentState(), 0);
    QVERIFY_THROWS_EXCEPTION(EZendrelError, movie.Run());
    // The panel says why instead of the times, until the next medium.
    auto *message = movie.findChild<QLabel *>(QStringLiteral("message"));
    QCOMPARE(movie.ErrorText(), shown);
    QCOMPARE(message->text(), shown);
    QVERIFY(movie.findChild<QLabel *>(QStringLiteral("position"))->isHidden());

    // A good file afterwards still works, and nothing of the bad one (or inside the folder) completes.
    movie.SetFileName(media("tone.wav"));
    QCOMPARE(movie.ErrorText(), QString());
    QCOMPARE(message->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.FileName(), media("tone.wav"));
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, kTimeout);
    QCOMPARE(states, (QList<QVariantList>{change(0, 2), change(2, 0)}));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(errors.count(), 1);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestActiveMovie::errorBoxUnlessCancelled_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("handler cancels") << true;
    QTest::newRow("handler leaves it") << false;
}

void TestActiveMovie::errorBoxUnlessCancelled() {
    QFETCH(bool, cancel);
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QString description;
    connect(&movie, &TActiveMovie::OnError, this, [&](int, const QString &text, const QString &, bool *cancelDisplay) {
        description = text;
        *cancelDisplay = cancel;
    });

    movie.SetFileName(media("missing.mp3"));
    QTRY_VERIFY_WITH_TIMEOUT(!description.isEmpty(), kTimeout);
    if (!cancel) {
        QTRY_COMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].text, description);
        QCOMPARE(m_dialogs->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(m_dialogs->messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(m_dialogs->messages.size(), cancel ? 0 : 1);
}

void TestActiveMovie::operationsNeedAMedium() {
    TActiveMovie movie(nullptr, kTestOutputs);
    QVERIFY_THROWS_EXCEPTION(EZendrelError, movie.Run());
    QVERIFY_THROWS_EXCEPTION(EZendrelError, movie.Pause());
    QVERIFY_THROWS_EXCEPTION(EZendrelError, movie.SetCurrentPosition(1.0));
    QCOMPARE(movie.FileName(), QString());
    QCOMPARE(movie.Duration(), 0.0);
    QCOMPARE(movie.CurrentState(), 0);
    // Recorded while nothing is open, read back as set.
    movie.SetFullScreenMode(true);
    QVERIFY(movie.FullScreenMode());
}

void TestActiveMovie::sizeModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<QSize>("picture");
    // The 320 x 240 clip on the offscreen platform's 800 x 800 screen; the
    // display panel is shown, the control panel where it says.
    QTest::newRow("original") << 0 << false << QSize(320, 240);
    QTest::newRow("double original") << 1 << false << QSize(640, 480);
    QTest::newRow("1/16 screen") << 2 << false << QSize(231, 173);
    QTest::newRow("1/4 screen") << 3 << false << QSize(462, 346);
    QTest::newRow("1/2 screen") << 4 << false << QSize(653, 490);
    QTest::newRow("outside 0..4 sizes as original") << 7 << false << QSize(320, 240);
    QTest::newRow("negative sizes as original") << -1 << false << QSize(320, 240);
    QTest::newRow("original with controls") << 0 << true << QSize(320, 240);
    QTest::newRow("1/4 screen with controls") << 3 << true << QSize(462, 346);
}

void TestActiveMovie::sizeModes() {
    QFETCH(int, mode);
    QFETCH(bool, controls);
    QFETCH(QSize, picture);
    const QSize size =
        picture + QSize(0, TActiveMovie::DisplayPanelHeight + (controls ? TActiveMovie::ControlPanelHeight : 0));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800));

    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(media("clip.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    movie.SetShowDisplay(true);
    movie.SetShowControls(controls);
    movie.SetMovieWindowSize(mode);
    QCOMPARE(movie.MovieWindowSize(), mode);
    QCOMPARE(movie.size(), size);
}

void TestActiveMovie::mediumWithoutPictureKeepsGivenSize() {
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetMovieWindowSize(1);
    movie.SetFileName(media("clip.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.size(), QSize(640, 480 + kPanels));

    // As the player does before each medium: back to the design size.
    movie.resize(266, 50);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QCOMPARE(movie.size(), QSize(266, 50));
    movie.SetMovieWindowSize(4);
    movie.SetShowControls(false);
    QCOMPARE(movie.size(), QSize(266, 50));
}

void TestActiveMovie::userConfigSetsVolumeButNotKeepOpen() {
    QFile config(m_world->mpvHome() + QStringLiteral("/mpv.conf"));
    QVERIFY(config.open(QIODevice::Append));
    config.write("keep-open=no\nkeep-open-pause=yes\nloop-file=inf\nidle=no\nvolume=37\n");
    config.close();

    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    // The user's volume is theirs; it reaches Volume() through mpv's report.
    QTRY_COMPARE_WITH_TIMEOUT(movie.Volume(), 37.0, kTimeout);
    movie.SetVolume(80);
    QCOMPARE(movie.Volume(), 80.0);
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, kTimeout);
    QCOMPARE(states.last(), change(2, 0));
    QCOMPARE(movie.FileName(), media("tone.wav"));
}

bool TestActiveMovie::addToMpvHome(const QString &name, const QByteArray &text) const {
    QDir().mkpath(QFileInfo(m_world->mpvHome() + QLatin1Char('/') + name).absolutePath());
    QFile file(m_world->mpvHome() + QLatin1Char('/') + name);
    return file.open(QIODevice::Append) && file.write(text) == text.size();
}

void TestActiveMovie::enforcedForEveryFile_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::newRow("loop-file=inf") << QByteArray("loop-file=inf\n");
    QTest::newRow("keep-open=no") << QByteArray("keep-open=no\n");
    QTest::newRow("A-B loop") << QByteArray("ab-loop-a=0.2\nab-loop-b=0.6\n");
    QTest::newRow("start and end") << QByteArray("start=1\nend=1.5\n");
    QTest::newRow("pause=no") << QByteArray("pause=no\n");
}

void TestActiveMovie::enforcedForEveryFile() {
    // A conditional profile is applied per file, after the options set once at start-up.
    QFETCH(QByteArray, profile);
    QVERIFY(addToMpvHome(QStringLiteral("mpv.conf"), "[extension.wav]\n" + profile));
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.CurrentState(), 0);
    QVERIFY2(movie.CurrentPosition() < 0.1, qPrintable(QString::number(movie.CurrentPosition())));
    for (int round = 1; round <= 2; ++round) {
        // Plays once from its start to its end, rests there, and plays again on Run.
        movie.Run();
        QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2 * round, kTimeout);
        QCOMPARE(states.last(), change(2, 0));
        QCOMPARE(movie.FileName(), media("tone.wav"));
        QVERIFY2(movie.CurrentPosition() > 1.9, qPrintable(QString::number(movie.CurrentPosition())));
    }
}

void TestActiveMovie::engineThatQuitsIsReplaced() {
    QVERIFY(addToMpvHome(QStringLiteral("scripts/quit.lua"),
                         "mp.register_event('file-loaded', function()\n"
                         "  if mp.get_property('filename') == 'quit.wav' then mp.command('quit') end\n"
                         "end)\n"));
    QVERIFY(!TestMedia::makeWav(m_world->files() + QStringLiteral("/quit.wav"), 2.0).isEmpty());
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy errors(&movie, &TActiveMovie::OnError);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    connect(&movie, &TActiveMovie::OnError, this,
            [](int, const QString &, const QString &, bool *cancelDisplay) { *cancelDisplay = true; });
    movie.SetVolume(40);

    movie.SetFileName(m_world->files() + QStringLiteral("/quit.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kTimeout);
    QCOMPARE(errors[0][1].toString(), QStringLiteral("Cannot open \"%1\": the media engine quit")
                                          .arg(m_world->files() + QStringLiteral("/quit.wav")));
    QCOMPARE(movie.FileName(), QString());
    QCOMPARE(movie.CurrentState(), 0);

    // The next open gets a new engine, with the volume that was set.
    opened.clear(); // the quitting file may have completed its open first
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.FileName(), media("tone.wav"));
    QCOMPARE(movie.Volume(), 40.0);
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(movie.CurrentState(), 0, kTimeout);
    QCOMPARE(states.last(), change(2, 0));
    QCOMPARE(errors.count(), 1);
}

void TestActiveMovie::scriptsPlayNothingOfTheirOwn_data() {
    QTest::addColumn<bool>("forced");
    QTest::newRow("appended after ours") << false;
    QTest::newRow("appended and played") << true;
}

void TestActiveMovie::scriptsPlayNothingOfTheirOwn() {
    // An autoload-like script: appends another file to mpv's own list, and
    // (forced) moves on to it at our file's end. It leaves a trace of what it saw.
    QFETCH(bool, forced);
    const QString other = m_world->files() + QStringLiteral("/other.wav");
    const QString trace = m_world->files() + QStringLiteral("/trace");
    QVERIFY(!TestMedia::makeWav(other, 1.0).isEmpty());
    QByteArray script = "local trace = '" + trace.toUtf8() +
                        "'\n"
                        "local function note(text) local f = io.open(trace, 'a'); f:write(text, '\\n'); f:close() end\n"
                        "mp.register_event('file-loaded', function()\n"
                        "  local name = mp.get_property('filename')\n"
                        "  if name == 'other.wav' then note('played') return end\n"
                        "  mp.commandv('loadfile', '" +
                        other.toUtf8() +
                        "', 'append')\n"
                        "end)\n"
                        "mp.register_event('end-file', function(e) note('end ' .. e.reason) end)\n";
    if (forced)
        script += "mp.observe_property('eof-reached', 'bool', function(_, eof)\n"
                  "  if eof then mp.command('playlist-next') end\n"
                  "end)\n";
    QVERIFY(addToMpvHome(QStringLiteral("scripts/append.lua"), script));

    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, kTimeout);
    QCOMPARE(states.last(), change(2, 0));
    const auto traced = [&] {
        QFile file(trace);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    if (forced) {
        // Ours ended when the script moved on; the other file was stopped before it played.
        QTRY_COMPARE_WITH_TIMEOUT(traced(), QStringLiteral("end stop\nend stop\n"), kTimeout);
        QCOMPARE(movie.FileName(), QString());
    } else {
        // Held at its end: nothing after it plays, and Run plays it again.
        QCOMPARE(movie.FileName(), media("tone.wav"));
        movie.Run();
        QTRY_COMPARE_WITH_TIMEOUT(states.count(), 4, kTimeout);
        QCOMPARE(movie.FileName(), media("tone.wav"));
        QCOMPARE(traced(), QString());
    }
    QCOMPARE(opened.count(), 1);
}

void TestActiveMovie::keysWithTextAreForwarded() {
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy keys(&movie, &TActiveMovie::OnKeyPress);
    QTest::keyClick(&movie, Qt::Key_A);
    QTest::keyClick(&movie, Qt::Key_F1); // no text
    QTest::keyClick(&movie, Qt::Key_Space);
    QCOMPARE(keys.count(), 2);
    QCOMPARE(keys[0][0].value<QChar>(), QChar(u'a'));
    QCOMPARE(keys[1][0].value<QChar>(), QChar(u' '));
}

void TestActiveMovie::destroyedWhileTheEngineIsBusy() {
    // Wake-ups and queued drains that arrive after the control is gone must go nowhere.
    for (int round = 0; round < 5; ++round) {
        TActiveMovie opening(nullptr, kTestOutputs);
        opening.SetFileName(media(round % 2 ? "clip.mp4" : "album"));
    }
    {
        TActiveMovie playing(nullptr, kTestOutputs);
        QSignalSpy opened(&playing, &TActiveMovie::OnOpenComplete);
        playing.SetFileName(media("clip.mp4"));
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
        playing.Run();
    }
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(media("tone.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.FileName(), media("tone.wav"));
}

void TestActiveMovie::aFifoAsTheMediumHoldsNoThread() {
    if (!SpecialFiles::CanMakeFifos())
        QSKIP("this host makes no FIFOs");
    const QString fifo = SpecialFiles::makeFifo(m_world->files() + QStringLiteral("/pipe.mp3"));
    QVERIFY(!fifo.isEmpty());
    TActiveMovie movie(nullptr, kTestOutputs);
    movie.SetFileName(fifo);
    // The cover is read beside the engine: nothing of ours may wait for a writer
    // that never comes (the pool is waited for as the program ends).
    QVERIFY(SpecialFiles::FinishesInTime([] { QThreadPool::globalInstance()->waitForDone(); }, fifo));
}

void TestActiveMovie::coverOfASong_data() {
    QTest::addColumn<QString>("picture"); // ffmpeg's source of the embedded cover
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("beside"); // a cover.jpg beside the song, or none
    QTest::addColumn<QSize>("shown");    // invalid: the song opens without a picture
    QTest::newRow("embedded") << "testsrc=s=300x200" << false << "" << QSize(300, 200);
    QTest::newRow("embedded, damaged") << "testsrc=s=300x300" << true << "" << QSize();
    QTest::newRow("embedded, 16000x16000: read scaled")
        << "color=c=red:s=16000x16000" << false << "" << QSize(512, 512);
    QTest::newRow("embedded, 2000x500: read scaled") << "testsrc=s=2000x500" << false << "" << QSize(512, 128);
    QTest::newRow("embedded, 16x16") << "testsrc=s=16x16" << false << "" << QSize(16, 16);
    QTest::newRow("embedded damaged, one beside")
        << "testsrc=s=300x300" << true << "testsrc=s=120x90" << QSize(120, 90);
}

// A song's cover shows as its picture and is saved for the desktop, read at
// most 512 pixels a side; a cover that does not decode is left out, and the
// song plays all the same.
void TestActiveMovie::coverOfASong() {
    QFETCH(QString, picture);
    QFETCH(bool, damaged);
    QFETCH(QString, beside);
    QFETCH(QSize, shown);
    const QString folder = m_world->files() + QStringLiteral("/songs/");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("previous")));
    QVERIFY(makePicture(folder + QStringLiteral("small.png"), QStringLiteral("testsrc=s=64x64")));
    QVERIFY(makeSong(folder + QStringLiteral("previous/song.mp3"), folder + QStringLiteral("small.png")));
    QVERIFY(makePicture(folder + QStringLiteral("embedded.png"), picture));
    QVERIFY(makeSong(folder + QStringLiteral("song.mp3"), folder + QStringLiteral("embedded.png"), damaged));
    if (!beside.isEmpty())
        QVERIFY(makePicture(folder + QStringLiteral("cover.jpg"), beside));

    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(folder + QStringLiteral("previous/song.mp3"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.PictureSize(), QSize(64, 64));
    const QString previous = movie.CoverFile();
    QCOMPARE(QImage(previous).size(), QSize(64, 64));

    movie.SetFileName(folder + QStringLiteral("song.mp3"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QCOMPARE(movie.PictureSize(), shown);
    QVERIFY(!QFileInfo::exists(previous) || previous == movie.CoverFile());
    if (shown.isValid())
        QCOMPARE(QImage(movie.CoverFile()).size(), shown);
    else
        QCOMPARE(movie.CoverFile(), QString());
    // It plays: running, and on past its start (untimed, it may be at its end by the time it is looked at).
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.Run();
    QTRY_VERIFY_WITH_TIMEOUT(movie.CurrentPosition() > 0.2, kTimeout);
    QVERIFY(std::any_of(states.cbegin(), states.cend(),
                        [](const QList<QVariant> &change) { return change.at(1).toInt() == 2; }));
    if (!shown.isValid())
        return;
    // However small the picture, the times whole and beside each other.
    movie.show();
    QVERIFY(QTest::qWaitForWindowExposed(&movie));
    const QLabel *position = movie.findChild<QLabel *>(QStringLiteral("position"));
    const QLabel *length = movie.findChild<QLabel *>(QStringLiteral("length"));
    QVERIFY(position->width() >= position->sizeHint().width());
    QVERIFY(length->width() >= length->sizeHint().width());
    QVERIFY(position->geometry().right() < length->geometry().left());
    QVERIFY(length->geometry().right() < movie.width());
}

void TestActiveMovie::tagsShowAsPlainText_data() {
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message"); // what the panel says
    QTest::addColumn<QString>("drawn");   // the same as its label draws it
    const QString fsi = QStringLiteral("\u2068"), pdi = QStringLiteral("\u2069");
    QTest::newRow("markup") << "<b>Bold</b>"
                            << "<h1>Big</h1><img src=c.png>"
                            << "<b>Bold</b> \u2013 <h1>Big</h1><img src=c.png>"
                            << fsi + "<b>Bold</b>" + pdi + " \u2013 " + fsi + "<h1>Big</h1><img src=c.png>" + pdi;
    QTest::newRow("a line break") << "The\nArtist"
                                  << "Title"
                                  << "The Artist \u2013 Title"
                                  << fsi + "The Artist" + pdi + " \u2013 " + fsi + "Title" + pdi;
    // An override ends with its field; an isolate's end of its own would end the field's early.
    QTest::newRow("a right-to-left override")
        << "\u202Eabc"
        << "x\u2069\u202Ey"
        << "\u202Eabc \u2013 x\u2069\u202Ey" << fsi + "\u202Eabc" + pdi + " \u2013 " + fsi + "x\u202Ey" + pdi;
}

// Tags come from the medium: plain text in one line, each field on its own in direction.
void TestActiveMovie::tagsShowAsPlainText() {
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, drawn);
    const QString song = m_world->files() + QStringLiteral("/tagged.mp3");
    QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "sine=f=440:d=2:r=8000", "-metadata", "artist=" + artist, "-metadata",
                       "title=" + title, "-c:a", "libmp3lame", "-b:a", "32k", song}));
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(song);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QCOMPARE(movie.Tags().artist, artist); // the desktop gets them as they are
    QCOMPARE(movie.Message(), message);
    auto *label = movie.findChild<QLabel *>(QStringLiteral("message"));
    QCOMPARE(label->text(), drawn);
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QVERIFY(!markup);
    QVERIFY2(!Qt::mightBeRichText(label->toolTip()), qPrintable(label->toolTip()));
}

QTEST_MAIN(TestActiveMovie)

void TestActiveMovie::subtitlesBesideTheMediumAreFound_data() {
    QTest::addColumn<QByteArray>("mpvConf");
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("found");
    QTest::addColumn<bool>("specials"); // FIFOs and links named like subtitles, too
    QTest::newRow("film") << QByteArray() << "film.mp4"
                          << "FILM.EN.srt,film.de.ass,film.srt" << false;
    QTest::newRow("sound alone") << QByteArray() << "song.wav"
                                 << "song.srt" << false;
    QTest::newRow("sub-auto=no") << QByteArray("sub-auto=no\n") << "film.mp4"
                                 << "" << false;
    QTest::newRow("autoload-files=no") << QByteArray("autoload-files=no\n") << "film.mp4"
                                       << "" << false;
    QTest::newRow("beside FIFOs and links") << QByteArray() << "film.mp4"
                                            << "FILM.EN.srt,film.de.ass,film.es.srt,film.srt" << true;
}

void TestActiveMovie::subtitlesBesideTheMediumAreFound() {
    QFETCH(QByteArray, mpvConf);
    QFETCH(QString, medium);
    QFETCH(QString, found);
    QFETCH(bool, specials);
    const QString folder = m_world->files() + QStringLiteral("/side/");
    QVERIFY(!TestMedia::makeVideo(folder + QStringLiteral("film.mp4"), 160, 120, 1.0, true).isEmpty());
    QVERIFY(!TestMedia::makeWav(folder + QStringLiteral("song.wav"), 1.0).isEmpty());
    const QByteArray cue = "1\n00:00:00,000 --> 00:00:01,000\nhello\n\n";
    for (const char *name : {"film.srt", "FILM.EN.srt", "film.de.ass", "films.srt", "other.srt", "song.srt"})
        QVERIFY(!TestMedia::makeFile(folder + QLatin1String(name), cue).isEmpty());
    if (specials) {
        if (!SpecialFiles::CanMakeFifos())
            QSKIP("this host makes no FIFOs");
        // Only the link to a regular file is a subtitle; a FIFO would hold the load up for good.
        QVERIFY(!SpecialFiles::makeFifo(folder + QStringLiteral("film.it.srt")).isEmpty());
        QVERIFY(QFile::link(folder + QStringLiteral("film.it.srt"), folder + QStringLiteral("film.pt.srt")));
        QVERIFY(QFile::link(folder + QStringLiteral("film.srt"), folder + QStringLiteral("film.es.srt")));
        QVERIFY(QFile::link(folder + QStringLiteral("gone.srt"), folder + QStringLiteral("film.nl.srt")));
    }
    // What mpv took in: the names of the external subtitle tracks of each file, one line a file.
    const QString trace = m_world->files() + QStringLiteral("/trace");
    QVERIFY(addToMpvHome(QStringLiteral("mpv.conf"), mpvConf));
    QVERIFY(addToMpvHome(QStringLiteral("scripts/subs.lua"),
                         "mp.register_event('file-loaded', function()\n"
                         "  local names = {}\n"
                         "  for _, t in ipairs(mp.get_property_native('track-list')) do\n"
                         "    if t.type == 'sub' and t.external then\n"
                         "      names[#names + 1] = t['external-filename']:match('[^/]*$')\n"
                         "    end\n"
                         "  end\n"
                         "  table.sort(names)\n"
                         "  local f = io.open('" +
                             trace.toUtf8() +
                             "', 'a'); f:write(table.concat(names, ','), '\\n'); f:close()\n"
                             "end)\n"));
    const auto traced = [&] {
        QFile file(trace);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
    };
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(folder + medium);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(traced().value(0), found, kTimeout);
    // A subtitle put there later is found at the next open.
    if (found.isEmpty())
        return;
    const QString later = medium.section(u'.', 0, 0) + QStringLiteral(".fr.srt");
    QVERIFY(!TestMedia::makeFile(folder + later, cue).isEmpty());
    movie.SetFileName(folder + medium);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QStringList names = found.split(u',');
    names.append(later);
    names.sort();
    QTRY_COMPARE_WITH_TIMEOUT(traced().value(1), names.join(u','), kTimeout);
}

// A folder too large to list before its first medium plays: the medium gets
// its subtitles once the folder is listed, and the next medium there at once.
void TestActiveMovie::sideFilesOfAHugeFolderComeOnceListed() {
    const QString folder = m_world->files() + QStringLiteral("/huge/");
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i <= int(MpvSideFiles::kQuickEntries); ++i) {
        QFile filler(folder + QStringLiteral("f%1.wav").arg(i));
        QVERIFY(filler.open(QIODevice::WriteOnly));
    }
    QVERIFY(!TestMedia::makeVideo(folder + QStringLiteral("film.mp4"), 160, 120, 1.0, true).isEmpty());
    QVERIFY(QFile::copy(folder + QStringLiteral("film.mp4"), folder + QStringLiteral("next.mp4")));
    const QByteArray cue = "1\n00:00:00,000 --> 00:00:01,000\nhello\n\n";
    for (const char *name : {"film.srt", "film.en.srt", "next.srt"})
        QVERIFY(!TestMedia::makeFile(folder + QLatin1String(name), cue).isEmpty());
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    movie.SetFileName(folder + QStringLiteral("film.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(movie.SubtitleTracks().size(), 2, kTimeout);
    movie.SetFileName(folder + QStringLiteral("next.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QCOMPARE(movie.SubtitleTracks().size(), 1);
}

void TestActiveMovie::stoppedLetsItsEngineGo_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("pausedFirst");
    QTest::addColumn<bool>("toTheEnd"); // rests at its end rather than stopped
    QTest::addColumn<double>("soughtTo");
    QTest::addColumn<double>("goesOnFrom"); // paused; below 0: where it rests
    QTest::newRow("film") << "tracks/film.mkv" << false << false << -1.0 << 0.0;
    QTest::newRow("song") << "long.wav" << false << false << -1.0 << 0.0;
    QTest::newRow("song with its cover") << "tracks/song.mp3" << false << false << 3.0 << 3.0;
    QTest::newRow("paused-then-stopped") << "tracks/film.mkv" << true << false << -1.0 << 0.0;
    QTest::newRow("stopped-then-seeked") << "tracks/film.mkv" << false << false << 6.0 << 6.0;
    QTest::newRow("ended") << "tracks/film.mkv" << false << true << -1.0 << -1.0;
}

// Stopped, the control lets its engine go entirely (its threads and what its
// decoders held); Pause and Run load the medium again and go on where it
// stood, with the tracks and the speed chosen before.
void TestActiveMovie::stoppedLetsItsEngineGo() {
    QFETCH(QString, file);
    QFETCH(bool, pausedFirst);
    QFETCH(bool, toTheEnd);
    QFETCH(double, soughtTo);
    QFETCH(double, goesOnFrom);
    const QString folder = media(QStringLiteral("tracks"));
    if (!QFileInfo::exists(folder + QStringLiteral("/film.mkv"))) {
        QVERIFY(QDir().mkpath(folder));
        const QByteArray cue = "1\n00:00:00,000 --> 00:00:10,000\nhello\n\n";
        QVERIFY(!TestMedia::makeFile(folder + QStringLiteral("/film.srt"), cue).isEmpty());
        QVERIFY(runFfmpeg({"-f",
                           "lavfi",
                           "-i",
                           "testsrc=s=160x120:d=10:r=10",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=f=440:d=10:r=8000",
                           "-f",
                           "lavfi",
                           "-i",
                           "sine=f=880:d=10:r=8000",
                           "-map",
                           "0",
                           "-map",
                           "1",
                           "-map",
                           "2",
                           "-c:v",
                           "mpeg4",
                           "-c:a",
                           "pcm_s16le",
                           "-metadata:s:a:0",
                           "language=eng",
                           "-metadata:s:a:1",
                           "language=deu",
                           folder + QStringLiteral("/film.mkv")}));
        QVERIFY(makePicture(folder + QStringLiteral("/cover.png"), QStringLiteral("testsrc=s=64x64")));
        QVERIFY(makeSong(folder + QStringLiteral("/song.mp3"), folder + QStringLiteral("/cover.png")));
    }
    const bool film = file.endsWith(QLatin1String(".mkv"));
    const bool picture = film || file.endsWith(QLatin1String(".mp3"));
    TActiveMovie movie(nullptr, kTestOutputs);
    QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
    QSignalSpy errors(&movie, &TActiveMovie::OnError);
    QSignalSpy states(&movie, &TActiveMovie::OnStateChange);
    movie.SetFileName(media(file));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
    const double duration = movie.Duration();
    const QSize size = movie.PictureSize();
    QCOMPARE(size.isValid(), picture);
    if (film) {
        QCOMPARE(movie.AudioTracks().size(), 2);
        movie.SetAudioTrack(2);
        movie.SetSubtitleTrack(1);
    }
    movie.SetSpeed(1.5);
    if (pausedFirst) {
        movie.Pause();
        movie.SetCurrentPosition(4);
    } else {
        movie.Run();
    }
    if (toTheEnd)
        QTRY_COMPARE_WITH_TIMEOUT(states.last(), change(psRunning, psStopped), kTimeout);
    else
        movie.Stop();
    const double rests = toTheEnd ? movie.CurrentPosition() : 0.0;
    QTRY_COMPARE_WITH_TIMEOUT(engineThreads(), 0, kTimeout);
    // All the medium shows stays as it was.
    QCOMPARE(movie.CurrentState(), psStopped);
    QCOMPARE(movie.FileName(), media(file));
    QCOMPARE(movie.Duration(), duration);
    QVERIFY2(qAbs(movie.CurrentPosition() - rests) < 0.05, qPrintable(QString::number(movie.CurrentPosition())));
    QCOMPARE(movie.Speed(), 1.5);
    QCOMPARE(movie.AudioTrack(), film ? 2 : 1);
    QCOMPARE(movie.SubtitleTrack(), film ? 1 : 0);
    QCOMPARE(movie.AudioTracks().size(), film ? 2 : 1);
    QCOMPARE(movie.EnginePath(), media(file));
    QCOMPARE(movie.PictureSize(), size);
    if (soughtTo >= 0) {
        movie.SetCurrentPosition(soughtTo);
        QCOMPARE(movie.CurrentPosition(), soughtTo);
    }
    // Paused, it stands where it went on from, in a new engine with the same choices.
    movie.Pause();
    QCOMPARE(movie.CurrentState(), psPaused);
    QTRY_VERIFY_WITH_TIMEOUT(engineThreads() > 0, kTimeout);
    QCOMPARE(errors.count(), 0);
    if (picture) // its own, or its cover
        QTRY_VERIFY_WITH_TIMEOUT(decodesPicture(), kTimeout);
    if (goesOnFrom < 0)
        goesOnFrom = rests;
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(movie.CurrentPosition() - goesOnFrom) < 0.05,
                              qPrintable(QString::number(movie.CurrentPosition())), kTimeout);
    QCOMPARE(movie.CurrentState(), psPaused);
    QCOMPARE(movie.Speed(), 1.5);
    QCOMPARE(movie.AudioTrack(), film ? 2 : 1);
    QCOMPARE(movie.SubtitleTrack(), film ? 1 : 0);
    QCOMPARE(movie.AudioTracks().size(), film ? 2 : 1);
    // Run plays it on to its end.
    states.clear();
    movie.Run();
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, kTimeout);
    QCOMPARE(states, (QList<QVariantList>{change(psPaused, psRunning), change(psRunning, psStopped)}));
    QVERIFY2(movie.CurrentPosition() > duration - 0.2, qPrintable(QString::number(movie.CurrentPosition())));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(errors.count(), 0);
    // Let go of at its end, another medium opens in a new engine, at the speed as before.
    QTRY_COMPARE_WITH_TIMEOUT(engineThreads(), 0, kTimeout);
    movie.SetFileName(media(QStringLiteral("tone.wav")));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, kTimeout);
    QCOMPARE(movie.AudioTracks().size(), 1);
    QCOMPARE(movie.SubtitleTracks().size(), 0);
    QCOMPARE(movie.PictureSize(), QSize());
    QCOMPARE(movie.Speed(), 1.5);
    QCOMPARE(errors.count(), 0);
}

#include "tst_activemovie.moc"
