// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/FocusToolButton.h"

#include "components/Contrast.h"

#include <QPainter>

FocusToolButton::FocusToolButton(QWidget *parent) : QToolButton(parent) {}

void FocusToolButton::paintEvent(QPaintEvent *event) {
    QToolButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    const QColor bar = palette().color(QPalette::Window);
    painter.setPen(QPen(Contrast::focusFrame(palette(), bar), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
