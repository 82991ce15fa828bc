// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/FileNameModel.h"

#include <QComboBox>

// The player's file-name list: a drop-down list of the items' names that
// stays out of the keyboard's way. A mouse click does not take the focus (Tab
// still reaches it), so the window's keys go on working after a row is chosen
// with the mouse; the wheel changes the row only while the list has the focus.
// A name too long for the box is cut with "…"; the tool tip is the full path
// of the shown row (each row's Qt::ToolTipRole). The rows are a model over the
// items' paths (TFileNameModel): set them with SetPaths, not addItem.
class TFileNameList : public QComboBox {
    Q_OBJECT
public:
    explicit TFileNameList(QWidget *parent = nullptr);

    // One row per path, its name part shown, row `current` selected (none when out of range).
    void SetPaths(const PlayListItems &paths, int current = 0);

    // The shown row's name as painted: cut with "…" to the box's text area.
    QString DisplayText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRect TextRect() const;

    TFileNameModel *m_model;
};
