// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools read of the player window, through Qt's accessibility interface.

#include "components/Contrast.h"
#include "engine/ActiveMoviePositionBar.h"
#include "playlist/frmPLEditor.h"
#include "tests/support/PlayerFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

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

QAccessibleInterface *childNamed(QAccessibleInterface *parent, const QString &name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (QAccessibleInterface *child = parent->child(i); child && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

// Every object in the tree under `root`: what a screen reader walks.
void walk(QAccessibleInterface *root, QList<QAccessibleInterface *> &into, int depth = 0) {
    into.append(root);
    if (depth > 30)
        return;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *child = root->child(i))
            walk(child, into, depth + 1);
}

// What a tree breaks: a focusable object without a role or a name, a hidden widget exposed.
QStringList faultsUnder(QWidget *window) {
    QList<QAccessibleInterface *> all;
    walk(QAccessible::queryAccessibleInterface(window), all);
    QStringList faults;
    for (QAccessibleInterface *object : all) {
        const QString what = object->object() ? object->object()->objectName() + QLatin1Char(' ') +
                                                    QString::fromLatin1(object->object()->metaObject()->className())
                                              : object->text(QAccessible::Name);
        const bool hidden = object->state().invisible;
        if (auto *widget = qobject_cast<QWidget *>(object->object()); widget && !widget->isVisible() && !hidden)
            faults.append(what + QStringLiteral(": hidden, yet shown to tools"));
        if (!object->state().focusable || hidden)
            continue;
        if (object->role() == QAccessible::NoRole || object->role() == QAccessible::Client)
            faults.append(what + QStringLiteral(": no role"));
        if (object->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(what + QStringLiteral(": no name"));
    }
    return faults;
}

// The events sent to assistive tools, as a bridge would get them.
struct EventLog {
    static inline QList<std::pair<QAccessible::Event, QObject *>> events;
    static void handler(QAccessibleEvent *event) {
        if (event->type() == QAccessible::NameChanged || event->type() == QAccessible::ValueChanged)
            events.append({event->type(), event->object()});
    }
    // As a screen reader's start would: events are sent only while tools listen.
    static void listen(bool on) {
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(on);
        QAccessible::setActive(on);
    }
    EventLog() {
        events.clear();
        QAccessible::installUpdateHandler(&EventLog::handler);
        listen(true);
    }
    ~EventLog() {
        listen(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    int count(QAccessible::Event type, QObject *object) const {
        return int(std::count(events.begin(), events.end(), std::pair{type, object}));
    }
};

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ensureApplication(); }
    void buttonsAreNamedByTheirHints();
    void positionBarIsASlider();
    void playListAndHiddenPanels();
    void everyFocusableObjectIsNamed();
    void positionAndVolumeAreSettable();
    void noEventWithoutAChange();
    void focusIsSeen_data();
    void focusIsSeen();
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

void TestAccessible::everyFocusableObjectIsNamed() {
    PlayerFixture f({true, false}, false);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QCOMPARE(faultsUnder(f.form.get()), QStringList());
    QAccessibleInterface *picture = accessible(f.movie());
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Picture"));
    QVERIFY(picture->state().focusable);

    TformPLEditor editor(f.form.get());
    editor.EditPlayList(f.form->PlayList());
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(faultsUnder(&editor), QStringList());
    QCOMPARE(accessible(editor.ToolbarButton(975))->text(QAccessible::Name), QStringLiteral("Confirm changes"));
}

void TestAccessible::positionAndVolumeAreSettable() {
    PlayerFixture f({true, false}, false);
    f.form->show();
    QAccessibleInterface *control = accessible(f.movie());
    QAccessibleInterface *volume = childNamed(control, QStringLiteral("Volume"));
    QVERIFY(volume);
    QCOMPARE(volume->role(), QAccessible::Slider);
    QVERIFY(volume->valueInterface());
    QCOMPARE(volume->valueInterface()->maximumValue().toInt(), 100);
    QCOMPARE(volume->valueInterface()->minimumValue().toInt(), 0);
    QCOMPARE(control->indexOfChild(volume), control->childCount() - 1);
    QCOMPARE(volume->parent()->object(), f.movie());
    volume->valueInterface()->setCurrentValue(40);
    QCOMPARE(qRound(f.movie()->Volume()), 40);
    QCOMPARE(volume->valueInterface()->currentValue().toInt(), 40);
    f.movie()->StepVolume(5);
    QCOMPARE(volume->text(QAccessible::Value), QStringLiteral("45 %"));
    volume->valueInterface()->setCurrentValue(250);
    QCOMPARE(qRound(f.movie()->Volume()), 100);

    auto *bar = f.movie()->findChild<ActiveMoviePositionBar *>(QStringLiteral("positionBar"));
    QAccessibleInterface *slider = accessible(bar);
    QVERIFY(slider->state().focusable);
    QVERIFY(bar->focusPolicy() & Qt::TabFocus);
    // Nothing to seek in yet: a value set changes nothing.
    slider->valueInterface()->setCurrentValue(3.0);
    QCOMPARE(slider->valueInterface()->currentValue().toDouble(), 0.0);
    f.form->OpenPath(f.makeItems(1, 30).first());
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), 2, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(slider->valueInterface()->maximumValue().toDouble(), 30.0, kTimeout);
    slider->valueInterface()->setCurrentValue(12.0);
    QTRY_COMPARE_WITH_TIMEOUT(qRound(f.movie()->CurrentPosition()), 12, kTimeout);
    QVERIFY(slider->actionInterface());
    QVERIFY(slider->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    slider->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QTRY_COMPARE_WITH_TIMEOUT(qRound(f.movie()->CurrentPosition()), 17, kTimeout);
    slider->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    QTRY_COMPARE_WITH_TIMEOUT(qRound(f.movie()->CurrentPosition()), 12, kTimeout);
}

// A medium that plays for a few ticks: the light blinks, the hidden panel's
// slider is fed, and still nothing is announced that did not change.
void TestAccessible::noEventWithoutAChange() {
    PlayerFixture f({true, false}, false);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.form->OpenPath(f.makeItems(1, 30).first());
    QTRY_COMPARE_WITH_TIMEOUT(f.movie()->CurrentState(), 2, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(f.part<QToolButton>("TBPlay")->toolTip(), QStringLiteral("Pause"), kTimeout);
    EventLog log;
    QVERIFY(QAccessible::isActive());
    QSignalSpy ticks(f.form.get(), &TPlayerForm::ticked);
    while (ticks.size() < 5)
        QVERIFY(ticks.wait(kTimeout));
    QCOMPARE(log.count(QAccessible::NameChanged, f.part<QToolButton>("TBPlay")), 0);
    auto *hiddenSeek = f.movie()->findChild<QWidget *>(QStringLiteral("seek"));
    QVERIFY(!hiddenSeek->isVisible());
    QCOMPARE(log.count(QAccessible::ValueChanged, hiddenSeek), 0);
    // What did change is still told: the bar's second, a new name.
    QVERIFY(log.count(QAccessible::ValueChanged, f.movie()->findChild<QWidget *>(QStringLiteral("positionBar"))) > 0);
    f.form->TBPlayClick();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QAccessible::NameChanged, f.part<QToolButton>("TBPlay")), 1, kTimeout);
}

void TestAccessible::focusIsSeen_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("a toolbar button") << "ToolbarButton972";
    QTest::newRow("a split button") << "ToolbarButton971";
    QTest::newRow("the play button") << "TBPlay";
    QTest::newRow("the picture") << "ActiveMovie";
    QTest::newRow("the position bar") << "positionBar";
}

// The focus shows as a change of at least 3:1 against what was drawn there without it.
void TestAccessible::focusIsSeen() {
    QFETCH(QString, part);
    PlayerFixture f({true, false}, false);
    f.form->show();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    auto *widget = f.form->findChild<QWidget *>(part);
    QVERIFY(widget);
    f.part<QComboBox>("CBFileName")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.part<QComboBox>("CBFileName")->hasFocus());
    const QImage without = f.form->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const QImage with = f.form->grab().toImage();
    QCOMPARE(with.size(), without.size());
    const QRect where = QRect(widget->mapTo(f.form.get(), QPoint(0, 0)), widget->size()).adjusted(-4, -4, 4, 4);
    int changed = 0;
    double best = 1;
    for (int y = qMax(0, where.top()); y <= qMin(with.height() - 1, where.bottom()); ++y)
        for (int x = qMax(0, where.left()); x <= qMin(with.width() - 1, where.right()); ++x) {
            const double ratio = Contrast::ratio(with.pixelColor(x, y), without.pixelColor(x, y));
            best = qMax(best, ratio);
            if (ratio >= Contrast::kLarge)
                ++changed;
        }
    // A frame, not a dot: as many pixels as a line along the shorter side.
    QVERIFY2(changed >= qMin(widget->width(), widget->height()),
             qPrintable(QStringLiteral("%1 pixels changed by 3:1, best %2").arg(changed).arg(best)));
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
