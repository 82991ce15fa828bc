// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPainter;
class QString;
class QWidget;

// Black over the whole of `widget`, with `text` centred on it in the picture's
// grey (a hint over an empty picture, or why there is none).
void PaintPictureText(QPainter &painter, const QWidget &widget, const QString &text);
