// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FileNameModel.h"

#include "platform/PathBytes.h"
#include "playlist/PlayList.h"

void TFileNameModel::SetPaths(const PlayListItems &paths) {
    beginResetModel();
    m_paths = paths; // shared with the play list's items, not copied
    endResetModel();
}

int TFileNameModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant TFileNameModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return PathDisplayText(DisplayNameOf(m_paths.at(index.row())));
    case Qt::ToolTipRole:
        return PathDisplayText(m_paths.at(index.row()));
    default:
        return {};
    }
}

bool TFileNameModel::removeRows(int row, int count, const QModelIndex &parent) {
    // QComboBox::clear() removes every row this way.
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_paths.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_paths.remove(row, count);
    endRemoveRows();
    return true;
}
