// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/frmAbout.h"
#include "components/TrayIcon.h"
#include "playlist/frmPLEditor.h"
#include "tests/support/DropEvents.h"
#include "tests/support/PlayerFixture.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

namespace {

enum Effect { OpenDialog, About, Editor, PlayPause, Minimize, Previous, Next, Hide, Nothing };

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyTable_data();
    void keyTable();
    void keysOnTheMediaControlToo();
    void menuButtonsOpenByKey_data();
    void menuButtonsOpenByKey();
    void mediaKeys_data();
    void mediaKeys();
    void keysDoNothingWhileAboutIsModal();
    void trayClickTogglesRightClickOnlyOpensMenu();
    void trayInputMakesClicksAndDoubleClicks_data();
    void trayInputMakesClicksAndDoubleClicks();
    void trayDoubleClickShowsAndTogglesTwice_data();
    void trayDoubleClickShowsAndTogglesTwice();
    void hideAndShowKeepPlaybackPlaceAndSize();
};

void TestKeys::keyTable_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("effect");
    const struct {
        const char *keys;
        Effect effect;
    } table[] = {{"oO", OpenDialog}, {"aA", About}, {"eE", Editor}, {"pP", PlayPause}, {"mM", Minimize},
                 {"<,", Previous},   {">.", Next},  {"hH", Hide},   {"x1 ;", Nothing}};
    for (const auto &row : table) {
        for (const char key : QByteArray(row.keys))
            QTest::addRow("'%c'", key) << QString(QLatin1Char(key)) << int(row.effect);
    }
    QTest::newRow("non-ASCII letter") << QStringLiteral("é") << int(Nothing);
}

void TestKeys::keyTable() {
    QFETCH(QString, key);
    QFETCH(int, effect);
    PlayerFixture f({true, false}, false);
    TformPLEditor editor(f.form.get());
    TAboutForm about;
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    f.form->show();
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    bool aboutShown = false;
    if (effect == About) {
        QTimer::singleShot(0, &about, [&] {
            aboutShown = about.isVisible() && about.isModal();
            about.reject();
        });
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
    QCoreApplication::sendEvent(f.form.get(), &press);

    QCOMPARE(f.dialogs->openRequests.size(), effect == OpenDialog ? 1 : 0);
    QCOMPARE(aboutShown, effect == About);
    QCOMPARE(editor.isVisible(), effect == Editor);
    QCOMPARE(f.form->isMinimized(), effect == Minimize || (effect == Hide && !TTrayIcon::Available()));
    if (effect == PlayPause)
        QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
    else
        QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    const int index = effect == Previous ? 2 : effect == Next ? 1 : 0;
    QCOMPARE(f.form->Playback().currentIndex(), index);
    QTRY_COMPARE(f.movie()->FileName(), items[index]);
}

void TestKeys::keysOnTheMediaControlToo() {
    PlayerFixture f;
    Q_EMIT f.movie()->OnKeyPress(QLatin1Char('o'));
    QCOMPARE(f.dialogs->openRequests.size(), 1);
}

void TestKeys::menuButtonsOpenByKey_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("open's arrow, Alt+Down") << "ToolbarButton971"
                                            << "MRUPopup" << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("open's arrow, F4") << "ToolbarButton971"
                                      << "MRUPopup" << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("hide's arrow, F4") << "ToolbarButton976"
                                      << "HidePopup" << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("display, Alt+Down") << "TBut97Screen"
                                       << "ScreenPopup" << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("options, F4") << "TButOptions"
                                 << "OptionsMenu" << int(Qt::Key_F4) << int(Qt::NoModifier);
}

// "Open URL…", "Reopen" and "Exit" behind the open button's arrow have a key too.
void TestKeys::menuButtonsOpenByKey() {
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto *toolButton = f.form->findChild<QToolButton *>(button);
    auto *popup = f.form->findChild<QMenu *>(menu);
    QVERIFY(toolButton && popup);
    QVERIFY(toolButton->focusPolicy() & Qt::TabFocus);
    toolButton->setFocus(Qt::TabFocusReason);
    QWidget *opened = nullptr;
    // The menu runs a loop of its own: look at it from inside, then close it.
    QTimer::singleShot(0, popup, [&] {
        opened = QApplication::activePopupWidget();
        popup->close();
    });
    QTest::keyClick(toolButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(opened);
    QCOMPARE(opened, popup);
}

void TestKeys::mediaKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("target"); // "window", "picture" (the control has the focus), "full screen"
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("mute");
    QTest::newRow("play/pause") << int(Qt::Key_MediaTogglePlayPause) << "window" << int(psPaused) << 0 << 50 << false;
    QTest::newRow("play/pause on the picture")
        << int(Qt::Key_MediaTogglePlayPause) << "picture" << int(psPaused) << 0 << 50 << false;
    QTest::newRow("play while playing") << int(Qt::Key_MediaPlay) << "window" << int(psRunning) << 0 << 50 << false;
    QTest::newRow("pause") << int(Qt::Key_MediaPause) << "window" << int(psPaused) << 0 << 50 << false;
    QTest::newRow("stop: no step") << int(Qt::Key_MediaStop) << "window" << int(psStopped) << 0 << 50 << false;
    QTest::newRow("next") << int(Qt::Key_MediaNext) << "window" << int(psRunning) << 1 << 50 << false;
    QTest::newRow("next on the picture") << int(Qt::Key_MediaNext) << "picture" << int(psRunning) << 1 << 50 << false;
    QTest::newRow("next full screen") << int(Qt::Key_MediaNext) << "full screen" << int(psRunning) << 1 << 50 << false;
    QTest::newRow("previous wraps") << int(Qt::Key_MediaPrevious) << "window" << int(psRunning) << 2 << 50 << false;
    QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << "window" << int(psRunning) << 0 << 55 << false;
    QTest::newRow("volume down") << int(Qt::Key_VolumeDown) << "picture" << int(psRunning) << 0 << 45 << false;
    QTest::newRow("mute") << int(Qt::Key_VolumeMute) << "window" << int(psRunning) << 0 << 50 << true;
}

void TestKeys::mediaKeys() {
    QFETCH(int, key);
    QFETCH(QString, target);
    QFETCH(int, state);
    QFETCH(int, index);
    QFETCH(int, volume);
    QFETCH(bool, mute);
    PlayerFixture f({true, false}, false);
    const QStringList items = f.makeItems(3, 20);
    f.form->OpenPath(f.makeList(QStringLiteral("three.m3u"), {"a.wav", "b.wav", "c.wav"}));
    f.form->show();
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    f.movie()->SetVolume(50);
    if (target == QLatin1String("full screen")) {
        // The full-screen window hands on the keys it does not take itself.
        Q_EMIT f.movie()->OnOtherKey(key);
    } else {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QWidget *to = target == QLatin1String("picture") ? static_cast<QWidget *>(f.movie()) : f.form.get();
        QApplication::sendEvent(to, &press);
        QVERIFY(press.isAccepted());
    }
    QTRY_COMPARE(int(f.movie()->CurrentState()), state);
    QCOMPARE(f.form->Playback().currentIndex(), index);
    QTRY_COMPARE(f.movie()->FileName(), items[index]);
    QCOMPARE(qRound(f.movie()->Volume()), volume);
    QCOMPARE(f.movie()->Mute(), mute);
    // No character key: nothing of the key table ran.
    QCOMPARE(f.dialogs->openRequests.size(), 0);
}

void TestKeys::keysDoNothingWhileAboutIsModal() {
    PlayerFixture f({true, false}, false);
    TAboutForm about;
    TformPLEditor editor(f.form.get());
    f.form->OpenPath(f.makeItems(1, 20).first());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // The editor is open beside it, and waits as well.
    f.form->ToolbarButton972Click();
    editor.move(20, 400);
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QString buffer = editor.MemoEdit()->toPlainText();
    QToolButton *load = editor.ToolbarButton(971);
    const QPoint onLoad = load->mapTo(&editor, load->rect().center());
    const QPoint inMemo = editor.MemoEdit()->mapTo(&editor, editor.MemoEdit()->rect().center());
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    // An XEmbed tray icon is a top-level window of the program's own; this one
    // passes its clicks on as the tray does.
    QPushButton trayWindow(QStringLiteral("tray"));
    trayWindow.setGeometry(400, 10, 40, 40);
    connect(&trayWindow, &QPushButton::pressed, f.form.get(),
            [&] { f.part<TTrayIcon>("TrayIcon")->MouseReleased(Qt::LeftButton); });
    trayWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&trayWindow));
    bool shown = false;
    QTimer::singleShot(0, &about, [&] {
        shown = about.isVisible();
        // Typed at the player window through the window system, as a user would.
        QTest::keyClick(f.form->windowHandle(), Qt::Key_O, Qt::NoModifier);
        QTest::keyClick(f.form->windowHandle(), Qt::Key_P, Qt::NoModifier);
        // Typed, clicked and dropped on the editor, as a user would.
        QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, inMemo);
        QTest::keyClick(editor.windowHandle(), Qt::Key_X, Qt::NoModifier);
        QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, onLoad);
        DropFilesOn(&editor, {f.makeItems(1, 20).first()});
        QTest::mouseClick(trayWindow.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        about.reject();
    });
    f.form->TButAboutClick();
    QVERIFY(shown);
    QVERIFY(f.dialogs->openRequests.isEmpty());
    QCOMPARE(editor.MemoEdit()->toPlainText(), buffer);
    QVERIFY(editor.isEnabled());
    // Only the tray's click got through: "P" would have toggled back.
    QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
    // Once it is closed, the same key works again.
    QTest::keyClick(f.form->windowHandle(), Qt::Key_O, Qt::NoModifier);
    QCOMPARE(f.dialogs->openRequests.size(), 1);
}

void TestKeys::trayClickTogglesRightClickOnlyOpensMenu() {
    PlayerFixture f({true, false}, false);
    f.form->OpenPath(f.makeItems(1, 20).first());
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    TTrayIcon *tray = f.part<TTrayIcon>("TrayIcon");
    // Further apart than a double click.
    const qint64 apart = TTrayIcon::DoubleClickInterval() + 1;
    tray->MouseReleased(Qt::LeftButton, 0);
    QTRY_COMPARE(f.movie()->CurrentState(), psPaused);
    tray->MouseReleased(Qt::LeftButton, apart);
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    tray->MouseReleased(Qt::RightButton, 2 * apart);
    QTRY_VERIFY(f.part<QMenu>("TrayPopup")->isVisible());
    QCOMPARE(f.movie()->CurrentState(), psRunning);
    f.part<QMenu>("TrayPopup")->close();
    QStringList captions;
    for (QAction *action : f.part<QMenu>("TrayPopup")->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions, (QStringList{"&Next", "&Play/Pause", "P&revious", "-", "&Hide", "Show", "-", "Exit"}));
    QVERIFY(!f.part<QMenu>("TrayPopup")->defaultAction());
}

void TestKeys::trayInputMakesClicksAndDoubleClicks_data() {
    // Input: L<ms> a left release (a StatusNotifierItem's Activate, an XEmbed
    // press), D<ms> the platform's own double click. Output: C click, D double click.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reported");
    const int apart = TTrayIcon::DoubleClickInterval() + 1;
    QTest::newRow("one activation") << "L0"
                                    << "C";
    QTest::newRow("two activations within the interval") << "L0 L150"
                                                         << "C D C";
    QTest::newRow("two activations apart") << QStringLiteral("L0 L%1").arg(apart) << "C C";
    QTest::newRow("XEmbed: two presses, then its double click") << "L0 L150 D150"
                                                                << "C D C";
    QTest::newRow("double click between the releases") << "L0 D150 L160"
                                                       << "C D C";
    QTest::newRow("three quick activations") << "L0 L100 L200"
                                             << "C D C C";
    QTest::newRow("two double clicks in a row")
        << QStringLiteral("L0 L100 L%1 L%2").arg(apart + 100).arg(apart + 200) << "C D C C D C";
}

void TestKeys::trayInputMakesClicksAndDoubleClicks() {
    QFETCH(QString, input);
    QFETCH(QString, reported);
    ensureApplication();
    TTrayIcon tray;
    QStringList events;
    connect(&tray, &TTrayIcon::Click, &tray, [&] { events.append(QStringLiteral("C")); });
    connect(&tray, &TTrayIcon::DblClick, &tray, [&] { events.append(QStringLiteral("D")); });
    for (const QString &step : input.split(QLatin1Char(' '))) {
        const qint64 at = step.mid(1).toLongLong();
        if (step.startsWith(QLatin1Char('L')))
            tray.MouseReleased(Qt::LeftButton, at);
        else
            tray.MouseDoubleClicked(Qt::LeftButton, at);
    }
    QCOMPARE(events.join(QLatin1Char(' ')), reported);
}

void TestKeys::trayDoubleClickShowsAndTogglesTwice_data() {
    // What the tray reports for a double click.
    QTest::addColumn<QList<int>>("reasons");
    QTest::newRow("StatusNotifierItem: two activations")
        << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger};
    QTest::newRow("XEmbed: two presses and a double click")
        << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick};
}

void TestKeys::trayDoubleClickShowsAndTogglesTwice() {
    QFETCH(QList<int>, reasons);
    PlayerFixture f({true, false}, false);
    f.form->OpenPath(f.makeItems(1, 20).first());
    f.form->show();
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    f.form->Hide1Click();
    QSignalSpy states(f.movie(), &TActiveMovie::OnStateChange);
    auto *system = f.part<TTrayIcon>("TrayIcon")->findChild<QSystemTrayIcon *>();
    QVERIFY(system);
    for (int reason : reasons)
        Q_EMIT system->activated(QSystemTrayIcon::ActivationReason(reason));
    QVERIFY(f.form->isVisible() && !f.form->isMinimized());
    QTRY_COMPARE(states.size(), 2);
    QCOMPARE(states[0].at(1).toInt(), psPaused);
    QCOMPARE(states[1].at(1).toInt(), psRunning);
}

void TestKeys::hideAndShowKeepPlaybackPlaceAndSize() {
    PlayerFixture f({true, false}, false);
    f.form->OpenPath(f.makeItems(1, 20).first());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->move(120, 140);
    QTRY_COMPARE(f.form->pos(), QPoint(120, 140));
    QTRY_COMPARE(f.movie()->CurrentState(), psRunning);
    const QRect place = f.form->geometry();
    f.form->ToolbarButton976Click();
    if (TTrayIcon::Available())
        QVERIFY(!f.form->isVisible());
    else
        QVERIFY(f.form->isMinimized()); // no tray to come back from: minimised instead
    QCOMPARE(f.movie()->CurrentState(), psRunning);
    QVERIFY(f.part<QTimer>("LedTimer")->isActive());
    f.form->Show1Click();
    QTRY_VERIFY(f.form->isVisible() && !f.form->isMinimized());
    QCOMPARE(f.form->geometry(), place);
    QCOMPARE(f.movie()->CurrentState(), psRunning);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
