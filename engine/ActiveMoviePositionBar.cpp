// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMoviePositionBar.h"

#include "engine/ActiveMovieDisplayPanel.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace {

class AccessibleBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleBar(ActiveMoviePositionBar *bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return ActiveMoviePositionBar::tr("Position");
        if (t == QAccessible::Value)
            return ActiveMovieDisplayPanel::formatTime(bar()->position());
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // Seconds; read only: seeking is the pointer's and the keys'.
    QVariant currentValue() const override { return bar()->position(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return bar()->length(); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    ActiveMoviePositionBar *bar() const { return static_cast<ActiveMoviePositionBar *>(widget()); }
};

// A widget whose hidden children (a panel switched off) are not there for assistive tools.
class AccessibleShownChildren : public QAccessibleWidget {
public:
    AccessibleShownChildren(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child ? int(shown().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> shown() const {
        QList<QWidget *> list;
        for (QObject *object : widget()->children())
            if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow() && !child->isHidden())
                list.append(child);
        return list;
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("ActiveMoviePositionBar"))
        return new AccessibleBar(static_cast<ActiveMoviePositionBar *>(object));
    if (className == QLatin1String("TActiveMovie"))
        return new AccessibleShownChildren(static_cast<QWidget *>(object), QAccessible::Client);
    if (className == QLatin1String("ActiveMovieDisplayPanel")) // its full-screen buttons are hidden in the window
        return new AccessibleShownChildren(static_cast<QWidget *>(object), QAccessible::Pane);
    return nullptr;
}

} // namespace

void ActiveMoviePositionBar::InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

ActiveMoviePositionBar::ActiveMoviePositionBar(QWidget *parent) : QWidget(parent) {
    InstallAccessibility();
    setFixedHeight(Height);
    // The panel takes the pointer for it, over a larger area.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActiveMoviePositionBar::setLength(double seconds) {
    const double length = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (length == m_length)
        return;
    m_length = length;
    update();
}

void ActiveMoviePositionBar::setPosition(double seconds) {
    if (m_dragging)
        return;
    const double position = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // Repainted only when the played part moves by a pixel.
    const bool moved = m_length > 0 && int(position / m_length * width()) != int(m_position / m_length * width());
    const bool secondChanged = qint64(position) != qint64(m_position);
    m_position = position;
    if (moved)
        update();
    if (secondChanged && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, position);
        QAccessible::updateAccessibility(&event);
    }
}

void ActiveMoviePositionBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Taller under the pointer: there is where a press lands.
    const QRect track = m_hovered || m_dragging ? rect() : rect().adjusted(0, 1, 0, -1);
    painter.fillRect(track, palette().color(QPalette::Mid));
    if (m_length <= 0)
        return;
    const int played = qBound(0, int(std::lround(m_position / m_length * track.width())), track.width());
    // A right-to-left language reads time from the right, as its sliders do.
    const int left = isRightToLeft() ? track.right() + 1 - played : track.left();
    painter.fillRect(QRect(left, track.top(), played, track.height()), palette().color(QPalette::Highlight));
}

double ActiveMoviePositionBar::secondsAt(double x) const {
    if (width() <= 0)
        return 0;
    const double fromStart = isRightToLeft() ? width() - x : x;
    return qBound(0.0, fromStart / width(), 1.0) * m_length;
}

void ActiveMoviePositionBar::pointAt(double x, bool final) {
    m_position = secondsAt(x);
    update();
    Q_EMIT seekRequested(m_position, final);
}

bool ActiveMoviePositionBar::press(double x) {
    if (m_length <= 0)
        return false;
    m_dragging = true;
    pointAt(x, false);
    return true;
}

void ActiveMoviePositionBar::drag(double x) {
    if (m_dragging)
        pointAt(x, false);
}

void ActiveMoviePositionBar::release(double x) {
    if (!m_dragging)
        return;
    m_dragging = false;
    pointAt(x, true);
}

void ActiveMoviePositionBar::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}
