// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FileNameList.h"

#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>
#include <QWheelEvent>

TFileNameList::TFileNameList(QWidget *parent) : QComboBox(parent), m_model(new TFileNameModel(this)) {
    setFocusPolicy(Qt::TabFocus);
    setModel(m_model);
    // Styles that open the list as a menu over the box (Fusion) show every
    // row, a long list over the whole screen: a list that scrolls instead.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void TFileNameList::SetPaths(const PlayListItems &paths, int current) {
    m_model->SetPaths(paths);
    setCurrentIndex(current >= 0 && current < paths.size() ? current : -1);
}

QRect TFileNameList::TextRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString TFileNameList::DisplayText() const {
    // The label is drawn one pixel in from each side of the text area.
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, qMax(0, TextRect().width() - 2));
}

bool TFileNameList::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const QString path = currentData(Qt::ToolTipRole).toString();
        if (path.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), path, this);
        }
        return true;
    }
    return QComboBox::event(event);
}

void TFileNameList::paintEvent(QPaintEvent *) {
    // As QComboBox paints itself, with the label cut to fit instead of clipped.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = DisplayText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TFileNameList::wheelEvent(QWheelEvent *event) {
    if (!hasFocus()) {
        event->ignore(); // on to the window
        return;
    }
    QComboBox::wheelEvent(event);
}
