#pragma once

#include <QToolButton>

// A flat, link-like button in the manner of Office 97 toolbars: transparent,
// framed only while the mouse is over it, its idle caption drawn in the
// palette's disabled-text colour.
class TIEButton : public QToolButton {
    Q_OBJECT
public:
    explicit TIEButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
