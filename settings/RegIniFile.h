// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The settings store. On Windows the registry key HKEY_CURRENT_USER\<store
// name>, a subkey per section, every value a string (REG_SZ). Elsewhere one
// INI file per store name under the user's config
// folder ($XDG_CONFIG_HOME, else ~/.config, the home folder from the password
// database when HOME is unset; with none, a store in memory for the run, said
// once on stderr), a group per section, every value
// kept as text. Each call sees the file as it is on disk: what was read of it
// is reused only while its identity, size and times are unchanged. A write is
// atomic (the file is replaced whole through a temporary file, or left exactly
// as it was), takes no lock file that a crash could leave behind, and a value
// equal to the stored one is not written again. Only a regular file (or a link
// to one) is read or replaced: anything else, or a file that cannot be read,
// reads as empty and refuses every write.
//
// Reading rules, the same on every host:
// - integers: decimal digits after an optional "-" or "+" (the program writes
//   plain decimals); text longer than two characters that starts with
//   "0x"/"0X" is hexadecimal digits alone, up to 32 bits ("0xFFFFFFFF" is -1);
//   anything else, a blank or a sign inside included, gives the default;
// - booleans: read as integers, non-zero is true; written "1" and "0".
//
// A refused write throws EZendrelError: "Failed to create key <section>" when
// the section did not exist yet, else "Failed to set data for '<name>'".
class TRegIniFile {
public:
    explicit TRegIniFile(QString fileName = QStringLiteral("Orvanta Software"));

    QString ReadString(const QString &section, const QString &name, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &name, const QString &value) const;
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &name, int value) const;
    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &name, bool value) const;

    bool SectionExists(const QString &section) const;
    // Several values of one section in one atomic write; names in `removed`
    // are deleted. Used by components that keep lists.
    void WriteValues(const QString &section, const QList<QPair<QString, QString>> &values,
                     const QStringList &removed = {}) const;

    // From now on a write is made a moment later on a thread of its own, so
    // that a burst of changes is one file write and the caller never waits on
    // the disk: at most 0.4 s after the first change, 0.1 s after the last.
    // Reads in this process see what is on its way; other processes see the
    // file. A file that cannot be read or is no regular file still refuses
    // the write at once; a write that fails later (a full disk: the old file
    // stays whole) is kept, tried again at the next change and at the flush,
    // and its message ("Failed to ...") goes to onFailure, on the writer's
    // thread. Only the INI files write behind.
    static void WriteBehind(std::function<void(const QString &message)> onFailure);
    // Writes what is waiting now, on the calling thread: every way out calls it.
    static void FlushWrites();
    // Writing behind for a scope (the player's run): at its end what waits is
    // written, and writes are made at once again.
    class WriteBehindScope {
    public:
        explicit WriteBehindScope(std::function<void(const QString &message)> onFailure);
        ~WriteBehindScope();
        WriteBehindScope(const WriteBehindScope &) = delete;
        WriteBehindScope &operator=(const WriteBehindScope &) = delete;
    };

    QString filePath() const { return m_path; }
    // Where a store of that name lives for the current environment.
    static QString PathFor(const QString &fileName);
    // The integer rule on its own, for callers and tests.
    static int ParseInteger(const QString &text, int defaultValue);

private:
    QString readValue(const QString &section, const QString &name) const;

    QString m_path; // empty when there is no home folder: the store is in memory
    QString m_name;
};
