// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QMenu>

// The recent-files list: full paths, most recent first, at most Capacity of
// them; a path already present (case ignored on Windows only) moves to the top.
// A path whose name is not UTF-8 is stored as its lossless text (PathBytes.h)
// and shown with U+FFFD. The list is stored in the settings store (under the
// names of the settings schema, TZendrelSettings) on every change, so it survives a restart
// (and a crash), and the "Reopen" menu is rebuilt and enabled exactly when
// the list is not empty. A store that refuses the list does not lose it:
// the list stays in memory and StoreFailed tells why (said as a warning when
// nothing listens).
class TMRUManager : public QObject {
    Q_OBJECT
public:
    TMRUManager(QObject *parent, QString iniSection, QString iniFileName = QStringLiteral("Orvanta Software"));

    // How two recent paths are told apart: by case where the host's paths differ by case.
#ifdef Q_OS_WIN
    static constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
    static constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

    int Capacity() const {
        return m_capacity;
    }
    void SetCapacity(int capacity);

    void SetRecentMenu(QMenu *menu);
    QMenu *RecentMenu() const {
        return m_menu;
    }

    const QStringList &Strings() const {
        return m_items;
    }
    void Add(const QString &path);
    void Clear();

    void LoadFromIni();
    void SaveToIni() const;

Q_SIGNALS:
    // A "Reopen" entry was chosen: the stored full path and the entry's caption.
    void Click(const QString &recentName, const QString &caption, int userData);
    // The store refused the list (its message); the list is kept in memory.
    void StoreFailed(const QString &message);

private:
    void RebuildMenu();
    void Save();

    QString m_section;
    QString m_fileName;
    QStringList m_items;
    int m_capacity = 15;
    QPointer<QMenu> m_menu;
};
