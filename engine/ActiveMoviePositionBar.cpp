// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ActiveMoviePositionBar.h"

#include "engine/ActiveMovie.h"
#include "engine/ActiveMovieDisplayPanel.h"
#include "foundation/Application.h"
#include "foundation/LogCategories.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>
#include <QTimer>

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
    // Seconds; a value set seeks there, as a click would.
    QVariant currentValue() const override { return bar()->position(); }
    void setCurrentValue(const QVariant &value) override { bar()->seekTo(value.toDouble()); }
    QVariant maximumValue() const override { return bar()->length(); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return ActiveMoviePositionBar::StepSeconds; }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override {
        if (name == increaseAction())
            bar()->seekTo(bar()->position() + ActiveMoviePositionBar::StepSeconds);
        else if (name == decreaseAction())
            bar()->seekTo(bar()->position() - ActiveMoviePositionBar::StepSeconds);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    ActiveMoviePositionBar *bar() const { return static_cast<ActiveMoviePositionBar *>(widget()); }
};

// The volume has no widget of its own in the window (the wheel and Up/Down set
// it): assistive tools get it as a slider of its own, 0..100, inside the control.
class AccessibleVolume : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    explicit AccessibleVolume(TActiveMovie *movie) : m_movie(movie) {}

    bool isValid() const override { return m_movie; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_movie ? m_movie->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_movie.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return ActiveMoviePositionBar::tr("Volume");
        if (t == QAccessible::Value && m_movie)
            return ActiveMoviePositionBar::tr("%1 %").arg(qRound(m_movie->Volume()));
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!m_movie)
            return QRect();
        return QRect(m_movie->mapToGlobal(QPoint(0, 0)), m_movie->size());
    }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !m_movie || !m_movie->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
    }
    QVariant currentValue() const override { return m_movie ? qRound(m_movie->Volume()) : 0; }
    void setCurrentValue(const QVariant &value) override {
        if (m_movie)
            RunGuarded(lcEngine, "setting the volume",
                       [&] { m_movie->SetVolume(qBound(0.0, value.toDouble(), 100.0)); });
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 5; }

private:
    QPointer<TActiveMovie> m_movie;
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
            if (auto *child = qobject_cast<QWidget *>(object);
                child && !child->isWindow() && !child->isHidden() && child->objectName() != QLatin1String("picture"))
                list.append(child);
        return list;
    }
};

// The control, named as the picture, with the volume after its panels.
class AccessibleControl : public AccessibleShownChildren {
public:
    explicit AccessibleControl(TActiveMovie *movie) : AccessibleShownChildren(movie, QAccessible::Pane) {
        m_volume = QAccessible::registerAccessibleInterface(new AccessibleVolume(movie));
        QObject::connect(movie, &TActiveMovie::OnVolumeChange, movie, [id = m_volume](int percent) {
            if (!QAccessible::isActive())
                return;
            if (QAccessibleInterface *volume = QAccessible::accessibleInterface(id)) {
                QAccessibleValueChangeEvent event(volume, percent);
                QAccessible::updateAccessibility(&event);
            }
        });
    }
    ~AccessibleControl() override { QAccessible::deleteAccessibleInterface(m_volume); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return ActiveMoviePositionBar::tr("Picture");
        return AccessibleShownChildren::text(t);
    }
    int childCount() const override { return AccessibleShownChildren::childCount() + 1; }
    QAccessibleInterface *child(int index) const override {
        if (index == AccessibleShownChildren::childCount())
            return QAccessible::accessibleInterface(m_volume);
        return AccessibleShownChildren::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child && child == QAccessible::accessibleInterface(m_volume))
            return AccessibleShownChildren::childCount();
        return AccessibleShownChildren::indexOfChild(child);
    }

private:
    QAccessible::Id m_volume = 0;
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("ActiveMoviePositionBar"))
        return new AccessibleBar(static_cast<ActiveMoviePositionBar *>(object));
    if (className == QLatin1String("TActiveMovie"))
        return new AccessibleControl(static_cast<TActiveMovie *>(object));
    if (className == QLatin1String("ActiveMovieFullScreen")) // named; the picture's pixels are not an object
        return new AccessibleShownChildren(static_cast<QWidget *>(object), QAccessible::Window);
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

ActiveMoviePositionBar::ActiveMoviePositionBar(QWidget *parent) : QWidget(parent), m_repaintLater(new QTimer(this)) {
    m_repaintLater->setSingleShot(true);
    connect(m_repaintLater, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    InstallAccessibility();
    setFixedHeight(Height);
    // A Tab stop: its arrows seek through the control around it.
    setFocusPolicy(Qt::TabFocus);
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
        repaintPlayed();
    if (secondChanged && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, position);
        QAccessible::updateAccessibility(&event);
    }
}

void ActiveMoviePositionBar::repaintPlayed() {
    if (m_repaintLater->isActive())
        return; // that repaint shows this position too
    const qint64 since = m_lastPaint.isValid() ? m_lastPaint.elapsed() : PlayingRepaintMs;
    if (since >= PlayingRepaintMs)
        update();
    else
        m_repaintLater->start(int(PlayingRepaintMs - since));
}

void ActiveMoviePositionBar::paintEvent(QPaintEvent *) {
    m_lastPaint.start();
    QPainter painter(this);
    // Taller under the pointer: there is where a press lands.
    const QRect track = m_hovered || m_dragging ? rect() : rect().adjusted(0, 1, 0, -1);
    painter.fillRect(track, palette().color(QPalette::Mid));
    if (m_length <= 0)
        return;
    const int played = qBound(0, int(std::lround(m_position / m_length * track.width())), track.width());
    // A right-to-left language reads time from the right, as its sliders do.
    const bool mirrored = isRightToLeft();
    const int left = mirrored ? track.right() + 1 - played : track.left();
    painter.fillRect(QRect(left, track.top(), played, track.height()), palette().color(QPalette::Highlight));
    const auto xOf = [&](double seconds) {
        const int offset = qBound(0, int(std::lround(seconds / m_length * track.width())), track.width() - 1);
        return mirrored ? track.right() - offset : track.left() + offset;
    };
    // The loop: a band between its ends, each end a full-height line.
    if (m_loopA >= 0 && m_loopB >= 0) {
        const int from = xOf(qMin(m_loopA, m_loopB));
        const int to = xOf(qMax(m_loopA, m_loopB));
        painter.fillRect(QRect(from, rect().top(), to - from + 1, rect().height()), QColor(255, 200, 0, 90));
    }
    for (double end : {m_loopA, m_loopB})
        if (end >= 0)
            painter.fillRect(QRect(xOf(end), rect().top(), 2, rect().height()), QColor(255, 170, 0));
    for (double start : m_chapters)
        if (start > 0)
            painter.fillRect(QRect(xOf(start), track.top(), 1, track.height()), palette().color(QPalette::Base));
}

void ActiveMoviePositionBar::setChapterMarks(const QList<double> &starts) {
    if (starts == m_chapters)
        return;
    m_chapters = starts;
    update();
}

void ActiveMoviePositionBar::setLoopMarks(double a, double b) {
    if (a == m_loopA && b == m_loopB)
        return;
    m_loopA = a;
    m_loopB = b;
    update();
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

void ActiveMoviePositionBar::seekTo(double seconds) {
    if (m_length <= 0 || m_dragging || !std::isfinite(seconds))
        return;
    m_position = qBound(0.0, seconds, m_length);
    update();
    Q_EMIT seekRequested(m_position, true);
}

void ActiveMoviePositionBar::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    if (parentWidget())
        parentWidget()->update(); // the panel draws the frame around the bar
}

void ActiveMoviePositionBar::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    if (parentWidget())
        parentWidget()->update();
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
