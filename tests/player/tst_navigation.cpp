// SPDX-License-Identifier: GPL-3.0-or-later
// Chapters, the A–B loop, delays, aspect, frame steps, the sound's device and
// disc folders, on a real engine: every choice made through the picture's
// menu and read back from the engine.

#include "engine/ActiveMoviePositionBar.h"
#include "player/PictureMenu.h"
#include "settings/RegIniFile.h"
#include "tests/support/PlayerFixture.h"

#include <QDir>
#include <QLabel>
#include <QProcess>

namespace {

constexpr int kTimeout = 15000;

PlayerFixture timedPlayer() {
    return PlayerFixture(TestWorld::Options{true, false}, false);
}

bool ffmpeg(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

// 160x120 at 25 frames a second, 20 s, with a tone; chapters at 0, 4 and 10 s when asked.
QString makeFilm(const QString &folder, bool chapters) {
    QDir().mkpath(folder);
    const QString path = folder + (chapters ? QStringLiteral("/chapters.mkv") : QStringLiteral("/plain.mkv"));
    QStringList arguments{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=20",
                          "-f", "lavfi", "-i", "sine=frequency=440:duration=20"};
    if (chapters) {
        const QString meta = folder + QStringLiteral("/chapters.txt");
        TestMedia::makeFile(meta, ";FFMETADATA1\n"
                                  "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=4000\ntitle=Opening\n"
                                  "[CHAPTER]\nTIMEBASE=1/1000\nSTART=4000\nEND=10000\ntitle=Middle & End\n"
                                  "[CHAPTER]\nTIMEBASE=1/1000\nSTART=10000\nEND=20000\n");
        arguments += {"-i", meta, "-map", "0", "-map", "1", "-map_chapters", "2"};
    }
    arguments += {"-pix_fmt", "yuv420p", path};
    return ffmpeg(arguments) ? path : QString();
}

bool openAndRun(PlayerFixture &f, const QString &path) {
    f.form->OpenPath(path);
    return QTest::qWaitFor([&] { return f.movie()->CurrentState() == psRunning; }, kTimeout);
}

QMenu *submenu(PlayerFixture &f, const char *name) {
    return f.part<QMenu>(name);
}

QAction *entry(QMenu *menu, const QString &caption) {
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    qFatal("no entry \"%s\"", qPrintable(caption));
}

QStringList captions(QMenu *menu) {
    QStringList list;
    for (QAction *action : menu->actions())
        list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

QString panelMessage(const PlayerFixture &f) {
    return f.movie()->findChild<QLabel *>(QStringLiteral("message"))->text();
}

ActiveMoviePositionBar *bar(const PlayerFixture &f) {
    return f.movie()->findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"));
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void choices_data();
    void choices();
    void choicesHoldForTheMediumOnly();
    void chapters();
    void withoutChapters();
    void abLoopPlaysBetweenItsEnds();
    void frameSteps();
    void audioDevices();
    void missingAudioDeviceFallsBack();
    void discFolderPlaysAsADisc();
    void discWithoutItsIndexPlaysItsTitles();
};

void TestNavigation::initTestCase() {
    ensureApplication();
}

void TestNavigation::choices_data() {
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QStringList>("entries"); // chosen in turn
    QTest::addColumn<QString>("read");        // what is read back
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("subtitles later") << QByteArray("SubtitleDelayPopup") << QStringList{"+100 ms"} << "sub" << 0.1
                                     << "Subtitle delay: +100 ms";
    QTest::newRow("subtitles earlier, twice") << QByteArray("SubtitleDelayPopup") << QStringList{"−100 ms", "−100 ms"}
                                              << "sub" << -0.2 << "Subtitle delay: -200 ms";
    QTest::newRow("subtitle delay reset") << QByteArray("SubtitleDelayPopup") << QStringList{"+100 ms", "Reset"}
                                          << "sub" << 0.0 << "Subtitle delay: 0 ms";
    QTest::newRow("sound later") << QByteArray("AudioDelayPopup") << QStringList{"+100 ms", "+100 ms", "+100 ms"}
                                 << "audio" << 0.3 << "Audio delay: +300 ms";
    QTest::newRow("sound earlier") << QByteArray("AudioDelayPopup") << QStringList{"−100 ms"} << "audio" << -0.1
                                   << "Audio delay: -100 ms";
    QTest::newRow("audio delay reset") << QByteArray("AudioDelayPopup") << QStringList{"−100 ms", "Reset"} << "audio"
                                       << 0.0 << "Audio delay: 0 ms";
    QTest::newRow("16:9") << QByteArray("AspectRatioPopup") << QStringList{"16:9"} << "aspect" << 16.0 / 9
                          << "Aspect: 16:9";
    QTest::newRow("2.35:1") << QByteArray("AspectRatioPopup") << QStringList{"2.35:1"} << "aspect" << 2.35
                            << "Aspect: 2.35:1";
    QTest::newRow("1.85:1") << QByteArray("AspectRatioPopup") << QStringList{"1.85:1"} << "aspect" << 1.85
                            << "Aspect: 1.85:1";
    QTest::newRow("back to the film's own")
        << QByteArray("AspectRatioPopup") << QStringList{"2.35:1", "Auto"} << "aspect" << 4.0 / 3 << "Aspect: Auto";
}

void TestNavigation::choices() {
    QFETCH(QByteArray, menu);
    QFETCH(QStringList, entries);
    QFETCH(QString, read);
    QFETCH(double, value);
    QFETCH(QString, message);
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files(), false);
    QVERIFY(!film.isEmpty());
    f.form->show(); // a hidden window does not follow its control's size
    QVERIFY(openAndRun(f, film));
    f.part<PictureMenu>("PicturePopup")->Refresh();
    for (const QString &caption : entries) {
        QAction *action = entry(submenu(f, menu.constData()), caption);
        QVERIFY(action->isEnabled());
        action->trigger();
    }
    QCOMPARE(panelMessage(f), message);
    if (read == QLatin1String("sub")) {
        QCOMPARE(f.movie()->SubtitleDelay(), value);
    } else if (read == QLatin1String("audio")) {
        QCOMPARE(f.movie()->AudioDelay(), value);
    } else {
        // The engine's picture takes the shape; the control, and the window around it, follow.
        QTRY_VERIFY(qAbs(double(f.movie()->PictureSize().width()) / f.movie()->PictureSize().height() - value) < 0.02);
        QCOMPARE(f.movie()->PictureSize().height(), 120);
        QTRY_COMPARE(f.movie()->width(), f.movie()->PictureSize().width());
        QTRY_VERIFY2(f.form->width() >= f.movie()->width(),
                     qPrintable(QStringLiteral("%1 %2").arg(f.form->width()).arg(f.movie()->width())));
        f.part<PictureMenu>("PicturePopup")->Refresh();
        QVERIFY(entry(f.part<QMenu>("AspectRatioPopup"), entries.last())->isChecked());
    }
}

void TestNavigation::choicesHoldForTheMediumOnly() {
    PlayerFixture f = timedPlayer();
    const QString plain = makeFilm(f.world->files(), false);
    const QString other = makeFilm(f.world->files(), true);
    QVERIFY(!plain.isEmpty() && !other.isEmpty());
    QVERIFY(openAndRun(f, plain));
    f.movie()->SetSubtitleDelay(0.5);
    f.movie()->SetAudioDelay(-0.3);
    f.movie()->SetAspectRatio(QStringLiteral("16:9"));
    QTRY_COMPARE(f.movie()->PictureSize(), QSize(213, 120));
    f.movie()->SetLoopA();
    QVERIFY(f.movie()->LoopA() >= 0);
    QVERIFY(openAndRun(f, other));
    QCOMPARE(f.movie()->SubtitleDelay(), 0.0);
    QCOMPARE(f.movie()->AudioDelay(), 0.0);
    QCOMPARE(f.movie()->AspectRatio(), QString());
    QCOMPARE(f.movie()->PictureSize(), QSize(160, 120));
    QCOMPARE(f.movie()->LoopA(), -1.0);
    QCOMPARE(bar(f)->loopA(), -1.0);
}

void TestNavigation::chapters() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files(), true);
    QVERIFY(!film.isEmpty());
    QVERIFY(openAndRun(f, film));
    const QList<TActiveMovie::Chapter> chapters = f.movie()->Chapters();
    QCOMPARE(chapters.size(), 3);
    // Where the chapters start, as the file's timestamps put them.
    const QList<double> marks = bar(f)->chapterMarks();
    QCOMPARE(marks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(qAbs(chapters[i].start - QList<double>{0, 4, 10}[i]) < 0.05);
        QCOMPARE(marks[i], chapters[i].start);
    }

    auto *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    QMenu *list = submenu(f, "ChaptersPopup");
    QVERIFY(list->isEnabled());
    // Names and start times; a tag's "&" stays a character; a chapter without a title is numbered.
    QCOMPARE(captions(list), (QStringList{"Previous Chapter", "Next Chapter", "-", "Opening\t0:00",
                                          "Middle && End\t0:04", "Chapter 3\t0:10"}));
    QCOMPARE(list->actions()[0]->shortcut(), QKeySequence(Qt::Key_PageUp));
    QCOMPARE(list->actions()[1]->shortcut(), QKeySequence(Qt::Key_PageDown));
    QVERIFY(list->actions()[3]->isChecked());

    // A chosen chapter, then the keys (the window's, as the user presses them).
    list->actions()[5]->trigger();
    QTRY_COMPARE(f.movie()->CurrentChapter(), 2);
    QCOMPARE(panelMessage(f), QStringLiteral("Chapter 3"));
    QTest::keyClick(f.form.get(), Qt::Key_PageUp);
    QTRY_COMPARE(f.movie()->CurrentChapter(), 1);
    QCOMPARE(panelMessage(f), QStringLiteral("Middle & End"));
    QTest::keyClick(f.movie(), Qt::Key_PageDown); // on the picture too
    QTRY_COMPARE(f.movie()->CurrentChapter(), 2);
    QVERIFY(f.movie()->CurrentPosition() >= chapters[2].start - 0.05);
    // Past the last: nothing; the medium plays on.
    QTest::keyClick(f.form.get(), Qt::Key_PageDown);
    QCOMPARE(f.movie()->CurrentChapter(), 2);
    QCOMPARE(f.movie()->CurrentState(), psRunning);
    menu->Refresh();
    QVERIFY(list->actions()[5]->isChecked());
    // A paused medium stays paused when it goes to a chapter.
    f.movie()->Pause();
    QTest::keyClick(f.form.get(), Qt::Key_PageUp);
    QTRY_COMPARE(f.movie()->CurrentChapter(), 1);
    QCOMPARE(f.movie()->CurrentState(), psPaused);
}

void TestNavigation::withoutChapters() {
    PlayerFixture f = timedPlayer();
    auto *menu = f.part<PictureMenu>("PicturePopup");
    // Nothing open: nothing of the medium's can be chosen.
    menu->Refresh();
    for (const char *name : {"ChaptersPopup", "LoopPopup", "SubtitleDelayPopup", "AudioDelayPopup", "AspectRatioPopup"})
        QVERIFY2(!submenu(f, name)->isEnabled(), name);
    QVERIFY(!menu->NextFrameAction()->isEnabled());
    QCOMPARE(captions(submenu(f, "AudioDevicePopup")), QStringList{"Automatic"});

    const QString film = makeFilm(f.world->files(), false);
    QVERIFY(openAndRun(f, film));
    menu->Refresh();
    QVERIFY(!submenu(f, "ChaptersPopup")->isEnabled());
    QVERIFY(submenu(f, "LoopPopup")->isEnabled());
    QVERIFY(bar(f)->chapterMarks().isEmpty());
    const double at = f.movie()->CurrentPosition();
    QTest::keyClick(f.form.get(), Qt::Key_PageDown);
    QVERIFY(qAbs(f.movie()->CurrentPosition() - at) < 2);
}

void TestNavigation::abLoopPlaysBetweenItsEnds() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files(), false);
    QVERIFY(openAndRun(f, film));
    QTRY_VERIFY(f.movie()->CurrentPosition() >= 1);
    QMenu *loop = submenu(f, "LoopPopup");
    entry(loop, QStringLiteral("Set A"))->trigger();
    const double a = f.movie()->LoopA();
    QVERIFY(a >= 1);
    QVERIFY(panelMessage(f).startsWith(QStringLiteral("Loop A: ")));
    // One end alone only marks.
    QCOMPARE(bar(f)->loopA(), a);
    QCOMPARE(bar(f)->loopB(), -1.0);
    QTRY_VERIFY(f.movie()->CurrentPosition() >= a + 1.5);
    entry(loop, QStringLiteral("Set B"))->trigger();
    const double b = f.movie()->LoopB();
    QVERIFY(b > a);
    QCOMPARE(bar(f)->loopB(), b);
    QVERIFY(panelMessage(f).startsWith(QStringLiteral("A–B loop: ")));
    // Back to A once B is reached, and never much beyond it.
    QTRY_VERIFY_WITH_TIMEOUT(f.movie()->CurrentPosition() < a + 0.5, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(f.movie()->CurrentPosition() > b - 0.5, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(f.movie()->CurrentPosition() < a + 0.5, kTimeout);
    QCOMPARE(f.movie()->CurrentState(), psRunning);

    entry(loop, QStringLiteral("Clear"))->trigger();
    QCOMPARE(f.movie()->LoopA(), -1.0);
    QCOMPARE(bar(f)->loopB(), -1.0);
    QCOMPARE(panelMessage(f), QStringLiteral("A–B loop off"));
    QTRY_VERIFY_WITH_TIMEOUT(f.movie()->CurrentPosition() > b + 1, kTimeout);
}

void TestNavigation::frameSteps() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files(), false);
    QVERIFY(openAndRun(f, film));
    auto *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    QVERIFY(!menu->NextFrameAction()->isEnabled());
    f.movie()->Pause();
    f.movie()->SetCurrentPosition(5);
    QTRY_VERIFY(qAbs(f.movie()->CurrentPosition() - 5) < 0.01);
    menu->Refresh();
    QVERIFY(menu->NextFrameAction()->isEnabled());
    QVERIFY(menu->PreviousFrameAction()->isEnabled());
    menu->NextFrameAction()->trigger();
    QTRY_VERIFY2(qAbs(f.movie()->CurrentPosition() - 5.04) < 0.005,
                 qPrintable(QString::number(f.movie()->CurrentPosition())));
    menu->NextFrameAction()->trigger();
    QTRY_VERIFY(qAbs(f.movie()->CurrentPosition() - 5.08) < 0.005);
    menu->PreviousFrameAction()->trigger();
    QTRY_VERIFY(qAbs(f.movie()->CurrentPosition() - 5.04) < 0.005);
    QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
    // The player did not take the steps for an end.
    QCOMPARE(f.form->Playback().currentIndex(), 0);
    QVERIFY(f.form->Playback().mediaOpen());
}

void TestNavigation::audioDevices() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files(), false);
    QVERIFY(openAndRun(f, film));
    auto *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    QMenu *devices = submenu(f, "AudioDevicePopup");
    const QList<TActiveMovie::AudioOutput> outputs = f.movie()->AudioDevices();
    QStringList expected{QStringLiteral("Automatic")};
    for (const TActiveMovie::AudioOutput &output : outputs)
        expected.append(QString(output.description).replace(QLatin1Char('&'), QStringLiteral("&&")));
    QCOMPARE(captions(devices), expected);
    QVERIFY(devices->actions().first()->isChecked());
    if (outputs.isEmpty())
        QSKIP("the engine lists no sound device here");
    devices->actions().at(1)->trigger();
    QCOMPARE(f.movie()->AudioDevice(), outputs.first().name);
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("AudioDevice")), outputs.first().name);
    QCOMPARE(panelMessage(f), QStringLiteral("Audio device: ") + outputs.first().description);
    menu->Refresh();
    QVERIFY(devices->actions().at(1)->isChecked());
    devices->actions().first()->trigger();
    QCOMPARE(f.movie()->AudioDevice(), QString());
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("AudioDevice")), QString());

    // The next start takes the stored device back.
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("AudioDevice"), outputs.first().name);
    f.form.reset();
    f.form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{false});
    QVERIFY(openAndRun(f, film));
    QCOMPARE(f.movie()->AudioDevice(), outputs.first().name);
}

void TestNavigation::missingAudioDeviceFallsBack() {
    PlayerFixture f = timedPlayer();
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("AudioDevice"),
                              QStringLiteral("alsa/unplugged"));
    f.form.reset();
    f.form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{false});
    const QString film = makeFilm(f.world->files(), false);
    QVERIFY(openAndRun(f, film));
    QCOMPARE(f.movie()->AudioDevice(), QString());
    QVERIFY2(f.movie()->NoteText().contains(QStringLiteral("alsa/unplugged")), qPrintable(f.movie()->NoteText()));
    // The choice stays stored: plugged in again, it is taken at the next start.
    QCOMPARE(f.world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("AudioDevice")),
             QStringLiteral("alsa/unplugged"));
}

void TestNavigation::discFolderPlaysAsADisc() {
    PlayerFixture f = timedPlayer();
    const QString folder = f.world->files() + QStringLiteral("/My Disc");
    QVERIFY(QDir().mkpath(folder));
    const QString mpeg = f.world->files() + QStringLiteral("/title.mpg");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:duration=6", "-f", "lavfi", "-i",
                    "sine=duration=6", "-target", "pal-dvd", "-aspect", "4:3", mpeg}));
    for (const QStringList &arguments : {QStringList{"-o", folder, "-t", "-c", "0,3", mpeg}, {"-o", folder, "-T"}}) {
        QProcess dvdauthor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
        dvdauthor.setProcessEnvironment(environment);
        dvdauthor.start(QStringLiteral("dvdauthor"), arguments);
        QVERIFY2(dvdauthor.waitForFinished(60000) && dvdauthor.exitCode() == 0, "dvdauthor failed");
    }
    QVERIFY(f.movie()->PlaysDiscFolders());
    QCOMPARE(TActiveMovie::DiscFolder(folder), folder + QStringLiteral("/VIDEO_TS"));
    // The folder holding VIDEO_TS, or VIDEO_TS itself.
    for (const QString &given : {folder, folder + QStringLiteral("/VIDEO_TS")}) {
        QVERIFY(openAndRun(f, given));
        QCOMPARE(f.movie()->FileName(), given);
        QCOMPARE(f.movie()->EnginePath(), QStringLiteral("dvd://"));
        QCOMPARE(f.movie()->Chapters().size(), 2);
        QVERIFY(qAbs(f.movie()->Duration() - 6) < 0.5);
        QCOMPARE(f.rows().size(), 1);
    }
}

void TestNavigation::discWithoutItsIndexPlaysItsTitles() {
    PlayerFixture f = timedPlayer();
    const QString videoTs = f.world->files() + QStringLiteral("/Copied/VIDEO_TS");
    QVERIFY(QDir().mkpath(videoTs));
    // The menus and the titles' parts, as a disc names them; no VIDEO_TS.IFO.
    for (const char *name : {"VIDEO_TS.VOB", "VTS_02_1.VOB", "VTS_01_0.VOB", "VTS_01_2.VOB", "VTS_01_1.VOB"})
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-f", "vob",
                        videoTs + QLatin1Char('/') + QLatin1String(name)}));
    QCOMPARE(TActiveMovie::DiscFolder(videoTs), QString());
    const QStringList titles{videoTs + QStringLiteral("/VTS_01_1.VOB"), videoTs + QStringLiteral("/VTS_01_2.VOB"),
                             videoTs + QStringLiteral("/VTS_02_1.VOB")};
    for (const QString &given : {f.world->files() + QStringLiteral("/Copied"), videoTs}) {
        f.form->OpenPath(given);
        QCOMPARE(f.form->PlayList().Items(), titles);
        QTRY_COMPARE(f.movie()->FileName(), titles.first());
    }
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
