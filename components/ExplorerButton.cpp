// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ExplorerButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <cmath>

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor &colour) {
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// In whole 8-bit steps, as the caption is drawn, so that the contrast found is the one seen.
QColor mix(const QColor &from, const QColor &to, double amount) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [amount](int x, int y) { return int(std::lround(x + (y - x) * amount)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

double TIEButton::Contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor TIEButton::IdleTextColour(const QPalette &palette) {
    // The palette's grey text, moved away from the page only as far as it takes to be read.
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    const QColor page = palette.color(QPalette::Window);
    if (Contrast(grey, page) >= kMinimumContrast)
        return grey;
    const QColor away = luminance(page) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (Contrast(mix(grey, away, middle), page) >= kMinimumContrast ? high : low) = middle;
    }
    return mix(grey, away, high);
}

TIEButton::TIEButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoFillBackground(false);
    // The frame follows the mouse: the style needs hover events to repaint.
    setAttribute(Qt::WA_Hover);
}

void TIEButton::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (!(option.state & QStyle::State_MouseOver))
        option.palette.setColor(QPalette::ButtonText, IdleTextColour(palette()));
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
