// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/PlayListItems.h"

PlayListItems::PlayListItems(const QStringList &paths) {
    m_items.reserve(paths.size());
    for (const QString &path : paths)
        append(path);
}

QString PlayListItems::at(qsizetype index) const {
    const Item &item = m_items[index];
    return item.folder < 0 ? item.tail : m_folders[item.folder] + item.tail;
}

QStringList PlayListItems::toStringList() const {
    QStringList paths;
    paths.reserve(m_items.size());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        paths.append(at(i));
    return paths;
}

void PlayListItems::append(const QString &folder, const QString &tail) {
    if (folder.isEmpty()) {
        append(tail);
        return;
    }
    // Items come in runs from one folder: the last one used is the likely match.
    if (m_lastFolder < 0 || m_folders[m_lastFolder] != folder) {
        m_lastFolder = m_folders.indexOf(folder);
        if (m_lastFolder < 0) {
            m_folders.append(folder);
            m_lastFolder = qint32(m_folders.size() - 1);
        }
    }
    m_items.append({tail, m_lastFolder});
}

void PlayListItems::clear() {
    m_items.clear();
    m_folders.clear();
    m_lastFolder = -1;
}
