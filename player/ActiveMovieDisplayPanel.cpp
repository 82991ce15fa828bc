#include "player/ActiveMovieDisplayPanel.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

ActiveMovieDisplayPanel::ActiveMovieDisplayPanel(QWidget *parent)
    : QFrame(parent), m_position(new QLabel(this)), m_length(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_position->setObjectName(QStringLiteral("position"));
    m_length->setObjectName(QStringLiteral("length"));
    m_length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_position);
    layout->addStretch();
    layout->addWidget(m_length);
    setPosition(0);
    setLength(0);
}

QString ActiveMovieDisplayPanel::formatTime(double seconds) {
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const qint64 hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

namespace {
// The position changes many times a second; the text only once.
void setTextIfChanged(QLabel *label, const QString &text) {
    if (label->text() != text)
        label->setText(text);
}
} // namespace

void ActiveMovieDisplayPanel::setPosition(double seconds) {
    setTextIfChanged(m_position, formatTime(seconds));
}

void ActiveMovieDisplayPanel::setLength(double seconds) {
    setTextIfChanged(m_length, formatTime(seconds));
}
