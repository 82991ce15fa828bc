// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The items of a play list, kept small: an item read from a relative line is
// the line itself (its text shared with the list's lines, not copied) behind
// the folder of the list it came from, kept once. A list of a million lines
// then costs the same whatever the length of its folder's path. A copy shares
// everything until one side changes.
class PlayListItems {
public:
    PlayListItems() = default;
    // Items that are whole paths, as they stand.
    PlayListItems(const QStringList &paths); // NOLINT: a list of paths is a list of items

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // The item's whole path.
    QString at(qsizetype index) const;
    QString operator[](qsizetype index) const { return at(index); }
    QStringList toStringList() const;

    void append(const QString &path) { m_items.append({path, -1}); }
    // folder + tail, with folder kept once for all the items that share it.
    void append(const QString &folder, const QString &tail);
    void remove(qsizetype index, qsizetype count) { m_items.remove(index, count); }
    void clear();
    void reserve(qsizetype count) { m_items.reserve(count); }
    void squeeze() { m_items.squeeze(); }

    friend bool operator==(const PlayListItems &a, const PlayListItems &b) {
        return a.toStringList() == b.toStringList();
    }

private:
    struct Item {
        QString tail;
        qint32 folder; // in m_folders, or -1: the tail is the whole path
    };
    QList<Item> m_items;
    QStringList m_folders;
    qint32 m_lastFolder = -1;
};
