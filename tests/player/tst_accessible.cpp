// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools read of the player window, through Qt's accessibility interface.

#include "engine/ActiveMoviePositionBar.h"
#include "tests/support/PlayerFixture.h"

#include <QAccessible>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kTimeout = 15000;

QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

bool exposes(QAccessibleInterface *parent, QObject *object) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (QAccessibleInterface *child = parent->child(i); child && child->object() == object)
            return true;
    return false;
}

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ensureApplication(); }
    void buttonsAreNamedByTheirHints();
    void positionBarIsASlider();
    void playListAndHiddenPanels();
};

void TestAccessible::buttonsAreNamedByTheirHints() {
    PlayerFixture f({true, false}, false);
    int buttons = 0;
    for (QToolBar *bar : {f.part<QToolBar>("Toolbar97"), f.part<QToolBar>("Toolbar97select")}) {
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            if (button->objectName().isEmpty() || !button->objectName().startsWith(QLatin1Char('T')))
                continue; // the toolbar's own handles
            ++buttons;
            QVERIFY(!button->toolTip().isEmpty());
            QCOMPARE(accessible(button)->text(QAccessible::Name), button->toolTip());
        }
    }
    QCOMPARE(buttons, 9);
    // The play button's hint follows the state, and its name with it.
    QCOMPARE(accessible(f.part<QToolButton>("TBPlay"))->text(QAccessible::Name), QStringLiteral("Play"));
    f.form->OpenPath(f.makeItems(1, 20).first());
    QTRY_COMPARE_WITH_TIMEOUT(f.part<QToolButton>("TBPlay")->toolTip(), QStringLiteral("Pause"), kTimeout);
    QCOMPARE(accessible(f.part<QToolButton>("TBPlay"))->text(QAccessible::Name), QStringLiteral("Pause"));
}

void TestAccessible::positionBarIsASlider() {
    PlayerFixture f({true, false}, false);
    auto *bar = f.movie()->findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"));
    QAccessibleInterface *slider = accessible(bar);
    QCOMPARE(slider->role(), QAccessible::Slider);
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Position"));
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("0:00"));
    f.form->OpenPath(f.makeItems(1, 20).first());
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), 2, kTimeout);
    f.form->TBPlayClick();
    f.movie()->SetCurrentPosition(12);
    QTRY_COMPARE_WITH_TIMEOUT(slider->text(QAccessible::Value), QStringLiteral("0:12"), kTimeout);
    QVERIFY(slider->valueInterface());
    QCOMPARE(slider->valueInterface()->maximumValue().toDouble(), 20.0);
}

void TestAccessible::playListAndHiddenPanels() {
    PlayerFixture f({true, false}, false);
    QCOMPARE(accessible(f.part<QComboBox>("CBFileName"))->text(QAccessible::Name), QStringLiteral("Play list"));
    QAccessibleInterface *control = accessible(f.movie());
    QWidget *controls = f.movie()->findChild<QWidget *>(QStringLiteral("seek"))->parentWidget();
    QWidget *display = f.movie()->findChild<QWidget *>(QStringLiteral("positionBar"))->parentWidget();
    // The window keeps the control panel off: tools do not see it.
    QVERIFY(!f.movie()->ShowControls());
    QVERIFY(!exposes(control, controls));
    QVERIFY(exposes(control, display));
    // Nor the full-screen buttons, hidden in the window.
    QVERIFY(!exposes(accessible(display), f.movie()->findChild<QWidget *>(QStringLiteral("transport"))));
    QVERIFY(exposes(accessible(display), f.movie()->findChild<QWidget *>(QStringLiteral("positionBar"))));
    f.movie()->SetShowControls(true);
    QVERIFY(exposes(control, controls));
    QVERIFY(control->indexOfChild(accessible(controls)) >= 0);
    f.movie()->SetShowDisplay(false);
    QVERIFY(!exposes(control, display));
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
