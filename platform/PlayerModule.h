// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The player as a shared module, loaded only by the start that runs it, so a
// later start never pays for what the player links. Unloaded with the object.
class PlayerModule {
public:
    using Entry = int (*)(int argc, char **argv);

    PlayerModule() = default;
    ~PlayerModule();
    PlayerModule(const PlayerModule &) = delete;
    PlayerModule &operator=(const PlayerModule &) = delete;

    // Loads fileName from the first of the folders (relative to the running
    // executable's own folder) that holds it, and finds the entry point there.
    // False, with error() saying why, when no folder has it, it does not load
    // or it lacks the entry point.
    bool load(const QString &fileName, const QStringList &folders, const char *entryName);
    Entry entry() const { return m_entry; }
    QString error() const { return m_error; }

private:
    // The host's part (PlayerModule_linux.cpp, _win.cpp): the executable's own
    // folder, opening one module file and finding its entry, letting it go.
    static QString programFolder();
    bool open(const QString &path, const QString &fileName, const char *entryName);
    void unload();

    void *m_handle = nullptr;
    Entry m_entry = nullptr;
    QString m_error;
};
