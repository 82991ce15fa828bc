// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PictureText.h"

#include <QPainter>
#include <QWidget>

void PaintPictureText(QPainter &painter, const QWidget &widget, const QString &text) {
    painter.fillRect(widget.rect(), Qt::black);
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    painter.drawText(widget.rect(), Qt::AlignCenter,
                     widget.fontMetrics().elidedText(text, Qt::ElideRight, widget.width() - 8));
}
