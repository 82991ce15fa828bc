// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's menu on a real engine: a film with two audio tracks and a
// subtitle file beside it; every entry read back from the engine.

#include "player/PictureMenu.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SpecialFiles.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>

namespace {

constexpr int kTimeout = 15000;

// Timed null audio, so the film does not race to its end.
PlayerFixture timedPlayer() {
    return PlayerFixture(TestWorld::Options{true, false}, false);
}

// 160x120, 20 s: an English and a German commentary track, and film.srt beside it.
QString makeFilm(const QString &folder, const QString &name = QStringLiteral("film")) {
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mkv");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                            "error",
                                            "-y",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "testsrc=size=160x120:rate=25:duration=20",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "sine=frequency=440:duration=20",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "sine=frequency=660:duration=20",
                                            "-map",
                                            "0",
                                            "-map",
                                            "1",
                                            "-map",
                                            "2",
                                            "-metadata:s:a:0",
                                            "language=eng",
                                            "-metadata:s:a:1",
                                            "language=deu",
                                            "-metadata:s:a:1",
                                            "title=Commentary",
                                            "-pix_fmt",
                                            "yuv420p",
                                            path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    const QString srt = QStringLiteral("1\n00:00:00,000 --> 00:00:20,000\nHello\n");
    TestMedia::makeFile(folder + QLatin1Char('/') + name + QStringLiteral(".srt"), srt.toUtf8());
    return path;
}

bool openFilm(PlayerFixture &f, const QString &path) {
    f.form->OpenPath(path);
    return QTest::qWaitFor([&] { return f.movie()->CurrentState() == 2; }, kTimeout);
}

QStringList captions(QMenu *menu) {
    QStringList list;
    for (QAction *action : menu->actions())
        list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

QAction *entry(QMenu *menu, const QString &caption) {
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

QString panelMessage(const PlayerFixture &f) {
    return f.movie()->findChild<QLabel *>(QStringLiteral("message"))->text();
}

} // namespace

class TestPictureMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void entriesFromEngine();
    void actions_data();
    void actions();
    void loadSubtitleFile();
    void saveFrame();
    void saveFrameOnAFullDisk();
    void muteFromVolumeText();
    void tracksHoldForTheMedium();
    void withoutTracksOrPicture();
    void rightClickOpensIt();
};

void TestPictureMenu::initTestCase() {
    ensureApplication();
}

void TestPictureMenu::entriesFromEngine() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files());
    QVERIFY(!film.isEmpty());
    QVERIFY(openFilm(f, film));
    PictureMenu *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    QStringList top = captions(menu);
    const QStringList own{
        "&Audio Track",   "&Subtitles",  "S&peed",       "&Mute",      "Audio Device",   "-", "Chapters",    "A–B Loop",
        "Subtitle Delay", "Audio Delay", "Aspect Ratio", "Next Frame", "Previous Frame", "-", "Save &Frame", "-"};
    QCOMPARE(top.mid(0, own.size()), own);
    // Then the tray's actions, all of them.
    QCOMPARE(top.mid(own.size()), captions(f.part<QMenu>("TrayPopup")));
    QCOMPARE(menu->MuteAction()->shortcut(), QKeySequence(Qt::Key_VolumeMute));
    QCOMPARE(captions(menu->AudioMenu()), (QStringList{"1: English", "2: Deutsch — Commentary"}));
    QVERIFY(menu->AudioMenu()->isEnabled());
    QVERIFY(entry(menu->AudioMenu(), "1: English")->isChecked());
    const QStringList subtitles = captions(menu->SubtitleMenu());
    QCOMPARE(subtitles.size(), 4);
    QCOMPARE(subtitles.first(), QStringLiteral("Off"));
    QVERIFY2(subtitles.at(1).startsWith(QStringLiteral("1: ")), qPrintable(subtitles.at(1)));
    QCOMPARE(subtitles.mid(2), (QStringList{"-", "Load Subtitle File…"}));
    // The engine shows the file beside the film.
    QCOMPARE(f.movie()->SubtitleTrack(), 1);
    QVERIFY(menu->SubtitleMenu()->actions().at(1)->isChecked());
    QCOMPARE(captions(menu->SpeedMenu()), (QStringList{"0.5×", "0.75×", "Normal", "1.25×", "1.5×", "2×"}));
    QVERIFY(entry(menu->SpeedMenu(), "Normal")->isChecked());
    QVERIFY(!menu->MuteAction()->isChecked());
    QVERIFY(menu->SaveFrameAction()->isEnabled());
}

void TestPictureMenu::actions_data() {
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("expected"); // what the engine reads back
    QTest::addColumn<QString>("message");
    QTest::newRow("second audio track") << "audio"
                                        << "2: Deutsch — Commentary" << 2.0 << "Audio: Deutsch — Commentary";
    QTest::newRow("subtitles off") << "sub"
                                   << "Off" << 0.0 << "Subtitles off";
    QTest::newRow("speed 1.5") << "speed"
                               << "1.5×" << 1.5 << "Speed 1.5×";
    QTest::newRow("speed half") << "speed"
                                << "0.5×" << 0.5 << "Speed 0.5×";
    QTest::newRow("mute") << ""
                          << "&Mute" << 1.0 << "Mute";
}

void TestPictureMenu::actions() {
    QFETCH(QString, submenu);
    QFETCH(QString, caption);
    QFETCH(double, expected);
    QFETCH(QString, message);
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files());
    QVERIFY(!film.isEmpty());
    QVERIFY(openFilm(f, film));
    PictureMenu *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    QMenu *where = submenu == "audio"   ? menu->AudioMenu()
                   : submenu == "sub"   ? menu->SubtitleMenu()
                   : submenu == "speed" ? menu->SpeedMenu()
                                        : static_cast<QMenu *>(menu);
    QAction *action = entry(where, caption);
    QVERIFY(action);
    action->trigger();
    const auto readBack = [&]() -> double {
        if (submenu == "audio")
            return f.movie()->AudioTrack();
        if (submenu == "sub")
            return f.movie()->SubtitleTrack();
        if (submenu == "speed")
            return f.movie()->Speed();
        return f.movie()->Mute() ? 1 : 0;
    };
    QTRY_COMPARE_WITH_TIMEOUT(readBack(), expected, kTimeout);
    QCOMPARE(panelMessage(f), message);
    // Opened again, the menu shows the engine's new state checked.
    menu->Refresh();
    QVERIFY(entry(where, caption)->isChecked());
    QTRY_COMPARE(panelMessage(f), QString()); // for a moment only
}

void TestPictureMenu::loadSubtitleFile() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files());
    QVERIFY(!film.isEmpty());
    const QString other = TestMedia::makeFile(f.world->files() + QStringLiteral("/other/words.srt"),
                                              "1\n00:00:00,000 --> 00:00:20,000\nWords\n");
    QVERIFY(openFilm(f, film));
    f.dialogs->openAnswers.enqueue({other});
    PictureMenu *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    entry(menu->SubtitleMenu(), "Load Subtitle File…")->trigger();
    QCOMPARE(f.dialogs->openRequests.size(), 1);
    const TFileRequest request = f.dialogs->openRequests.first();
    QCOMPARE(request.filters.size(), 1);
    QCOMPARE(request.filters.first().maskList(), (QStringList{"*.srt", "*.ass", "*.ssa", "*.vtt", "*.sub"}));
    QCOMPARE(request.directory, f.world->files());
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->SubtitleTrack(), 2, kTimeout);
    QVERIFY2(panelMessage(f).startsWith(QStringLiteral("Subtitles: ")), qPrintable(panelMessage(f)));
    menu->Refresh();
    QCOMPARE(menu->SubtitleMenu()->actions().size(), 5); // Off, two tracks, separator, Load
    QVERIFY(menu->SubtitleMenu()->actions().at(2)->isChecked());
    // Cancelled: nothing changes.
    entry(menu->SubtitleMenu(), "Load Subtitle File…")->trigger();
    QCOMPARE(f.movie()->SubtitleTrack(), 2);
}

void TestPictureMenu::saveFrame() {
    PlayerFixture f = timedPlayer();
    const QString shots = f.world->home() + QStringLiteral("/Shots");
    QVERIFY(QDir().mkpath(shots));
    TestMedia::makeFile(f.world->configHome() + QStringLiteral("/user-dirs.dirs"),
                        "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    QCOMPARE(PictureMenu::PicturesFolder(), shots);
    const QString film = makeFilm(f.world->files());
    QVERIFY(!film.isEmpty());
    QVERIFY(openFilm(f, film));
    f.form->TBPlayClick();
    f.movie()->SetCurrentPosition(65.0 / 10); // 0:06
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(f.movie()->CurrentPosition() - 6.5) < 1, kTimeout);
    PictureMenu *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    menu->SaveFrameAction()->trigger();
    const QStringList saved = QDir(shots).entryList({"*.png"}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    QVERIFY2(saved.first().startsWith(QStringLiteral("film 00-00-0")), qPrintable(saved.first()));
    const QImage frame(shots + QLatin1Char('/') + saved.first());
    QCOMPARE(frame.size(), QSize(160, 120));
    QCOMPARE(panelMessage(f), QStringLiteral("Frame saved: ") + shots + QLatin1Char('/') + saved.first());
    // A second one at the same moment keeps the first.
    menu->SaveFrameAction()->trigger();
    QCOMPARE(QDir(shots).entryList({"*.png"}, QDir::Files).size(), 2);

    // Without a pictures folder: the home folder.
    QVERIFY(QFile::remove(f.world->configHome() + QStringLiteral("/user-dirs.dirs")));
    QVERIFY(QDir(shots).removeRecursively());
    QCOMPARE(PictureMenu::PicturesFolder(), QDir::homePath());
}

// A frame that could not be written whole is said to be so, and nothing of it stays.
void TestPictureMenu::saveFrameOnAFullDisk() {
    PlayerFixture f = timedPlayer();
    const QString shots = f.world->home() + QStringLiteral("/Shots");
    TinyDisk disk(shots);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    QVERIFY(disk.fill());
    TestMedia::makeFile(f.world->configHome() + QStringLiteral("/user-dirs.dirs"),
                        "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    QCOMPARE(PictureMenu::PicturesFolder(), shots);
    const QString film = makeFilm(f.world->files());
    QVERIFY(!film.isEmpty());
    QVERIFY(openFilm(f, film));
    PictureMenu *menu = f.part<PictureMenu>("PicturePopup");
    menu->Refresh();
    menu->SaveFrameAction()->trigger();
    QCOMPARE(f.dialogs->messages.size(), 1);
    QVERIFY2(f.dialogs->messages.first().text.startsWith(QStringLiteral("The frame could not be saved to ") + shots),
             qPrintable(f.dialogs->messages.first().text));
    QVERIFY(!panelMessage(f).startsWith(QStringLiteral("Frame saved")));
    QCOMPARE(QDir(shots).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
}

void TestPictureMenu::muteFromVolumeText() {
    PlayerFixture f = timedPlayer();
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QString film = makeFilm(f.world->files());
    QVERIFY(!film.isEmpty());
    QVERIFY(openFilm(f, film));
    auto *message = f.movie()->findChild<QLabel *>(QStringLiteral("message"));
    f.movie()->SetVolume(40);
    QCOMPARE(message->text(), QStringLiteral("Volume 40%"));
    QSignalSpy mutes(f.movie(), &TActiveMovie::OnMuteChange);
    QTest::mouseClick(message, Qt::LeftButton);
    QVERIFY(f.movie()->Mute());
    QCOMPARE(message->text(), QStringLiteral("Mute"));
    QTest::mouseClick(message, Qt::LeftButton);
    QVERIFY(!f.movie()->Mute());
    QCOMPARE(message->text(), QStringLiteral("Volume 40%"));
    QCOMPARE(mutes, (QList<QVariantList>{{true}, {false}}));
    // The volume's steps say "Mute" while muted; another message takes no click.
    f.movie()->SetMute(true);
    f.movie()->SetVolume(30);
    QCOMPARE(message->text(), QStringLiteral("Mute"));
    f.movie()->SetSpeed(2);
    QTest::mouseClick(message, Qt::LeftButton);
    QVERIFY(f.movie()->Mute());
}

void TestPictureMenu::tracksHoldForTheMedium() {
    PlayerFixture f = timedPlayer();
    const QString film = makeFilm(f.world->files());
    const QString second = makeFilm(f.world->files(), QStringLiteral("second"));
    QVERIFY(!film.isEmpty() && !second.isEmpty());
    QVERIFY(openFilm(f, film));
    f.movie()->SetAudioTrack(2);
    f.movie()->SetSubtitleTrack(0);
    f.movie()->SetSpeed(1.25);
    f.movie()->SetMute(true);
    QVERIFY(openFilm(f, second));
    // The new medium starts from the engine's own choice; speed and mute stay.
    QCOMPARE(f.movie()->AudioTrack(), 1);
    QCOMPARE(f.movie()->SubtitleTrack(), 1);
    QCOMPARE(f.movie()->Speed(), 1.25);
    QVERIFY(f.movie()->Mute());
}

void TestPictureMenu::withoutTracksOrPicture() {
    PlayerFixture f = timedPlayer();
    PictureMenu *menu = f.part<PictureMenu>("PicturePopup");
    // Nothing open.
    menu->Refresh();
    QVERIFY(!menu->AudioMenu()->isEnabled());
    QVERIFY(!menu->SubtitleMenu()->isEnabled());
    QVERIFY(!menu->SaveFrameAction()->isEnabled());
    // A sound alone: one track, no picture.
    const QString tone = TestMedia::makeWav(f.world->files() + QStringLiteral("/tone.wav"), 20.0);
    QVERIFY(openFilm(f, tone));
    menu->Refresh();
    QCOMPARE(captions(menu->AudioMenu()), QStringList{"Track 1"});
    QVERIFY(!menu->AudioMenu()->isEnabled());
    QVERIFY(menu->SubtitleMenu()->isEnabled());
    QVERIFY(!menu->SaveFrameAction()->isEnabled());
}

void TestPictureMenu::rightClickOpensIt() {
    PlayerFixture f = timedPlayer();
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QWidget *display = f.movie()->findChild<QWidget *>(QStringLiteral("positionBar"))->parentWidget();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), display->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(display, &click);
    QTRY_VERIFY(f.part<PictureMenu>("PicturePopup")->isVisible());
    f.part<PictureMenu>("PicturePopup")->close();
    // Shift+F10 on the window.
    QTest::keyClick(f.form.get(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(f.part<PictureMenu>("PicturePopup")->isVisible());
    f.part<PictureMenu>("PicturePopup")->close();
    // The menu key on the window.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), f.form->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(f.form.get(), &key);
    QTRY_VERIFY(f.part<PictureMenu>("PicturePopup")->isVisible());
    f.part<PictureMenu>("PicturePopup")->close();
}

QTEST_MAIN(TestPictureMenu)
#include "tst_picturemenu.moc"
