// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

// Colours that stay readable on whatever scheme the desktop gives: the ratio
// of two colours' relative luminances, and the nearest colour of a given
// intent that reaches a ratio against a background.
namespace Contrast {

// Text reads at 4.5:1, large text and a focus frame at 3:1.
constexpr double kText = 4.5;
constexpr double kLarge = 3.0;

// Relative luminance, 0 (black) to 1 (white).
double luminance(const QColor &colour);
// 1 to 21.
double ratio(const QColor &a, const QColor &b);
// `intent` itself when it reaches `minimum` against `background`; else the
// same hue made lighter or darker, whichever reaches it, towards white or black.
QColor readable(const QColor &intent, const QColor &background, double minimum = kText);
// A light scheme: its window lighter than its text.
bool isLight(const QPalette &palette);
// The colour a focus frame is drawn in on `background`: the scheme's
// highlight where it stands out by 3:1, else the scheme's text colour.
QColor focusFrame(const QPalette &palette, const QColor &background);

} // namespace Contrast
