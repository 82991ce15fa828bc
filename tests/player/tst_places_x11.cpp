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
