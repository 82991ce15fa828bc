// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/MRUManager.h"

#include "foundation/LogCategories.h"
#include "platform/PathBytes.h"
#include "platform/SafeFile.h"
#include "settings/ZendrelSettings.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMetaMethod>

namespace {
// A path the system cannot open names no file; kept, it would only swell the store.
bool fitsPathLimit(const QString &path) {
    return PathToBytes(path).size() <= MaxPathBytes();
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
    // Handed to whoever listens (the window tells the user); else said here.
    if (isSignalConnected(QMetaMethod::fromSignal(&TMRUManager::StoreFailed))) {
        try {
            SaveToIni();
        } catch (const std::exception &error) {
            Q_EMIT StoreFailed(QString::fromUtf8(error.what()));
        }
        return;
    }
    TryOrWarn(lcComponents, "storing the recent files", [this] { SaveToIni(); });
}

void TMRUManager::LoadFromIni() {
    m_items.clear();
    for (const QString &path : TZendrelSettings(m_fileName).RecentFiles(m_section, m_capacity)) {
        if (fitsPathLimit(path))
            m_items.append(path);
    }
    RebuildMenu();
}

void TMRUManager::SaveToIni() const {
    TZendrelSettings(m_fileName).SetRecentFiles(m_section, m_items, m_capacity);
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
