#include "components/ExplorerButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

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
        option.palette.setColor(QPalette::ButtonText, palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
