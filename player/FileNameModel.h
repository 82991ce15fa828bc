// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlist/PlayListItems.h"

#include <QAbstractListModel>

// The rows of the file-name list over the play list's items: row i shows the
// name part of item i, its tool tip is the item's full path. Both are made
// when the view asks for them, so a list of a million items costs the list of
// paths it shares with the play list and nothing per row.
class TFileNameModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row at once (one model reset).
    void SetPaths(const PlayListItems &paths);
    const PlayListItems &Paths() const { return m_paths; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    PlayListItems m_paths;
};
