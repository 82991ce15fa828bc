// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

// A tool button that shows the keyboard's focus as a 2-pixel frame that
// stands out from the bar by at least 3:1 on any scheme: flat tool buttons
// draw none of their own in several styles, and a faint one in others.
class FocusToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit FocusToolButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
