// SPDX-License-Identifier: GPL-3.0-or-later
// Windows come back where the user put them, on a desktop with a real window
// manager and a tray (an X server of this test's own): a window the program
// shows again is placed anew by the window manager unless the program says
// where it goes.
#include "components/TrayIcon.h"
#include "playlist/frmPLEditor.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/PrivateDesktop.h"

#include <QApplication>
#include <QProcess>
#include <QToolButton>
#include <memory>

namespace {
PrivateDesktop *desktop = nullptr;

// Where the user drags a window: away from where openbox puts new ones.
const QPoint kUserPlace(257, 256);

// Moves the window as the user does and waits until the program knows it.
bool dragTo(QWidget *window, QPoint place) {
    const QPoint before = window->pos();
    if (!PrivateDesktop::moveWindow(window->winId(), place.x(), place.y()))
        return false;
    return QTest::qWaitFor([&] { return window->pos() != before; });
}
} // namespace

class TestPlaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        if (!desktop->isValid())
            QSKIP(qPrintable(QStringLiteral("no desktop of our own: ") + desktop->why()));
    }
    void hiddenPlayerComesBackInPlace_data();
    void hiddenPlayerComesBackInPlace();
    void editorComesBackInPlaceAfterCancel();
    void alwaysOnTopAsksTheWindowManagerAndStaysInPlace();
};

void TestPlaces::hiddenPlayerComesBackInPlace_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("tray double click") << QStringLiteral("double click");
    QTest::newRow("tray Show") << QStringLiteral("Show");
    QTest::newRow("a start without arguments") << QStringLiteral("start");
}

void TestPlaces::hiddenPlayerComesBackInPlace() {
    QFETCH(QString, road);
    PlayerFixture f;
    QVERIFY(TTrayIcon::Available());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QVERIFY(dragTo(f.form.get(), kUserPlace));
    const QRect place = f.form->geometry();
    f.form->FormKeyPress(QLatin1Char('h'));
    QTRY_VERIFY(!f.form->isVisible());
    if (road == QLatin1String("double click"))
        f.form->TrayIconDblClick();
    else if (road == QLatin1String("Show"))
        f.form->Show1Click();
    else
        f.form->BringToFront();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QTRY_COMPARE(f.form->geometry(), place);
    // And it stays there: openbox has placed it by now.
    QTest::qWait(200);
    QCOMPARE(f.form->geometry(), place);
}

void TestPlaces::editorComesBackInPlaceAfterCancel() {
    PlayerFixture f;
    TformPLEditor editor(f.form.get());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->FormKeyPress(QLatin1Char('e'));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(dragTo(&editor, kUserPlace));
    const QRect place = editor.geometry();
    editor.ToolbarButton(976)->click();
    QTRY_VERIFY(!editor.isVisible());
    f.form->FormKeyPress(QLatin1Char('e'));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTRY_COMPARE(editor.geometry(), place);
    QTest::qWait(200);
    QCOMPARE(editor.geometry(), place);
}

namespace {
// The window manager's view of a window's state (_NET_WM_STATE), as xprop prints it.
QString windowState(WId window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", QString::number(window), "_NET_WM_STATE"});
    return xprop.waitForFinished(5000) ? QString::fromUtf8(xprop.readAllStandardOutput()) : QString();
}
} // namespace

// The window manager is asked; the window, and the picture's native window
// that the engine draws into, stay as they are: the medium plays on.
void TestPlaces::alwaysOnTopAsksTheWindowManagerAndStaysInPlace() {
    PlayerFixture f({true, false}, false);
    const QString film = TestMedia::makeVideo(f.world->files() + QStringLiteral("/film.mkv"), 160, 120, 20);
    QVERIFY(!film.isEmpty());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->OpenPath(film);
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), psRunning, 15000);
    QVERIFY(dragTo(f.form.get(), kUserPlace));
    const QRect place = f.form->geometry();
    const WId window = f.form->windowHandle()->winId();
    QVERIFY(windowState(window).contains(QLatin1String("_NET_WM_STATE(ATOM)")));
    QVERIFY(!windowState(window).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    QAction *onTop = f.part<QAction>("AlwaysOnTop1");
    onTop->trigger();
    QTRY_VERIFY2(windowState(window).contains(QLatin1String("_NET_WM_STATE_ABOVE")), qPrintable(windowState(window)));
    QCOMPARE(f.form->windowHandle()->winId(), window);
    QCOMPARE(f.form->geometry(), place);
    onTop->trigger();
    QTRY_VERIFY(!windowState(window).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    QVERIFY(windowState(window).contains(QLatin1String("_NET_WM_STATE(ATOM)")));
    QCOMPARE(f.form->geometry(), place);
    // Still the same medium, still playing, its position going on.
    const double at = f.movie()->CurrentPosition();
    QTRY_VERIFY(f.movie()->CurrentPosition() > at + 0.5);
    QCOMPARE(f.movie()->FileName(), film);
    QCOMPARE(f.movie()->CurrentState(), psRunning);
}

int main(int argc, char **argv) {
    // The desktop first: the application connects to its server.
    PrivateDesktop own;
    desktop = &own;
    if (own.isValid())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestPlaces test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_places_x11.moc"
