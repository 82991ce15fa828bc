// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/MRUManager.h"

#include "foundation/EZendrelError.h"
#include "platform/PathBytes.h"
#include "platform/SafeFile.h"
#include "settings/RegIniFile.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {
const QString kCount = QStringLiteral("RecentCount");
// A path the system cannot open names no file; kept, it would only swell the store.
bool fitsPathLimit(const QString &path) {
    return PathToBytes(path).size() <= MaxPathBytes();
}

QString itemKey(int index) {
    return QStringLiteral("Recent%1").arg(index);
}

// Menu captions: numbered accelerators for the first nine, "&" kept literal.
QString captionFor(int index, const QString &path) {
    QString shown = PathDisplayText(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return index < 9 ? QStringLiteral("&%1 %2").arg(index + 1).arg(shown) : shown;
}
} // namespace

TMRUManager::TMRUManager(QObject *parent, QString iniSection, QString iniFileName)
    : QObject(parent), m_section(std::move(iniSection)), m_fileName(std::move(iniFileName)) {}

void TMRUManager::SetCapacity(int capacity) {
    m_capacity = qMax(1, capacity);
    while (m_items.size() > m_capacity)
        m_items.removeLast();
    RebuildMenu();
}

void TMRUManager::SetRecentMenu(QMenu *menu) {
    m_menu = menu;
    RebuildMenu();
}

void TMRUManager::Add(const QString &path) {
    if (!fitsPathLimit(path))
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].compare(path, PathCase) == 0) {
            m_items.removeAt(i);
            break;
        }
    }
    m_items.prepend(path);
    while (m_items.size() > m_capacity)
        m_items.removeLast();
    RebuildMenu();
    Save();
}

void TMRUManager::Clear() {
    m_items.clear();
    RebuildMenu();
    Save();
}

void TMRUManager::Save() {
    try {
        SaveToIni();
    } catch (const EZendrelError &error) {
        Q_EMIT StoreFailed(error.message());
    }
}

void TMRUManager::LoadFromIni() {
    const TRegIniFile store(m_fileName);
    const int count = qBound(0, store.ReadInteger(m_section, kCount, 0), m_capacity);
    m_items.clear();
    for (int i = 0; i < count; ++i) {
        const QString path = store.ReadString(m_section, itemKey(i), QString());
        if (!path.isEmpty() && fitsPathLimit(path))
            m_items.append(path);
    }
    RebuildMenu();
}

void TMRUManager::SaveToIni() const {
    QList<QPair<QString, QString>> values;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        values.append({itemKey(int(i)), m_items[i]});
    values.append({kCount, QString::number(m_items.size())});
    QStringList removed;
    for (int i = int(m_items.size()); i < m_capacity; ++i)
        removed.append(itemKey(i));
    TRegIniFile(m_fileName).WriteValues(m_section, values, removed);
}

void TMRUManager::RebuildMenu() {
    if (!m_menu)
        return;
    m_menu->clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QAction *action = m_menu->addAction(captionFor(int(i), m_items[i]));
        const QString path = m_items[i];
        const QString caption = action->text();
        const int index = int(i);
        connect(action, &QAction::triggered, this,
                [this, path, caption, index] { Q_EMIT Click(path, caption, index); });
    }
    m_menu->setEnabled(!m_items.isEmpty());
    if (QAction *owner = m_menu->menuAction())
        owner->setEnabled(!m_items.isEmpty());
}
