// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

// A flat, link-like button in the manner of Office 97 toolbars: transparent,
// framed only while the mouse is over it, its idle caption drawn in the
// palette's grey (disabled) text colour, darkened or lightened just enough to
// be read against the page behind it, so it does not look like a disabled
// control in a light or a dark theme.
class TIEButton : public QToolButton {
    Q_OBJECT
public:
    explicit TIEButton(QWidget *parent = nullptr);

    // The idle caption's contrast against the page: the 4.5:1 guideline for
    // normal text, with a margin so that thin, smoothed strokes still reach it.
    static constexpr double kMinimumContrast = 5.0;
    static QColor IdleTextColour(const QPalette &palette);
    static double Contrast(const QColor &a, const QColor &b);

protected:
    void paintEvent(QPaintEvent *event) override;
};
