// SPDX-License-Identifier: GPL-3.0-or-later
// The media keys reach a focused window two ways: a keyboard's as WM_KEYDOWN of
// their virtual keys (the WM_APPCOMMAND that follows is the toolkit's to drop),
// a remote control's or other device's as WM_APPCOMMAND alone. The toolkit's
// windows plugin turns both into the key events the player handles on every
// host: each command, sent as the system sends it, arrives as its key.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest>
#include <windows.h>

namespace {

class KeyRecorder : public QWidget {
public:
    QList<int> pressed;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        pressed.append(event->key());
        event->accept();
    }
};

} // namespace

class TstWinMediaKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mediaKeyArrives_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("key");
        QTest::newRow("play/pause") << APPCOMMAND_MEDIA_PLAY_PAUSE << VK_MEDIA_PLAY_PAUSE
                                    << int(Qt::Key_MediaTogglePlayPause);
        QTest::newRow("next") << APPCOMMAND_MEDIA_NEXTTRACK << VK_MEDIA_NEXT_TRACK << int(Qt::Key_MediaNext);
        QTest::newRow("previous") << APPCOMMAND_MEDIA_PREVIOUSTRACK << VK_MEDIA_PREV_TRACK
                                  << int(Qt::Key_MediaPrevious);
        QTest::newRow("stop") << APPCOMMAND_MEDIA_STOP << VK_MEDIA_STOP << int(Qt::Key_MediaStop);
        QTest::newRow("volume up") << APPCOMMAND_VOLUME_UP << VK_VOLUME_UP << int(Qt::Key_VolumeUp);
        QTest::newRow("volume down") << APPCOMMAND_VOLUME_DOWN << VK_VOLUME_DOWN << int(Qt::Key_VolumeDown);
        QTest::newRow("mute") << APPCOMMAND_VOLUME_MUTE << VK_VOLUME_MUTE << int(Qt::Key_VolumeMute);
        // Only as commands: no keyboard key of their own.
        QTest::newRow("play") << APPCOMMAND_MEDIA_PLAY << 0 << int(Qt::Key_MediaPlay);
        QTest::newRow("pause") << APPCOMMAND_MEDIA_PAUSE << 0 << int(Qt::Key_MediaPause);
    }
    void mediaKeyArrives() {
        QFETCH(int, command);
        QFETCH(int, virtualKey);
        QFETCH(int, key);
        KeyRecorder window;
        window.setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        window.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto hwnd = reinterpret_cast<HWND>(window.winId());
        // A remote control: the command alone, from a device other than the keyboard.
        ::SendMessageW(hwnd, WM_APPCOMMAND, WPARAM(hwnd), MAKELPARAM(0, command | FAPPCOMMAND_OEM));
        QTRY_COMPARE(window.pressed, QList<int>{key});
        if (virtualKey == 0)
            return;
        // The keyboard: its key down and up.
        window.pressed.clear();
        const UINT scan = ::MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC);
        ::SendMessageW(hwnd, WM_KEYDOWN, WPARAM(virtualKey), LPARAM(1 | (scan << 16) | (1u << 24)));
        ::SendMessageW(hwnd, WM_KEYUP, WPARAM(virtualKey), LPARAM(1 | (scan << 16) | (1u << 24) | (3u << 30)));
        QTRY_COMPARE(window.pressed, QList<int>{key});
    }
};

QTEST_MAIN(TstWinMediaKeys)
#include "tst_winmediakeys.moc"
