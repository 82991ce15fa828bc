// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/RegIniFile.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

// The program's settings in one place: every section and value name, its
// default and its type, read and written through the settings store (whose
// rules and errors apply unchanged). Every reader and writer goes through
// here, the window places (FormStorage) and the recent list (MRUManager)
// included. One thing stays outside: the file-type backups, the openers that
// registering replaced, which the file-type code keeps under names of its own
// (they are moving to files of their own).
//
// "Caption" is a contract between processes: the running player writes its
// window caption on every change (written behind, on disk within 0.4 s), and
// a later start reads it and sends it with its files, which the player
// accepts only when it matches; a later start that read the one before tries
// again with the one on disk.
class TZendrelSettings {
public:
    static const QString PlayerSection; // "Zendrel": the player window, recent files
    static const QString EditorSection; // "Zendrel Edit": the play list editor's placement
    static const QString BackupSection; // "Zendrel.Backup": openers replaced by registering

    static const QString DefaultCaption; // "Zendrel"

    TZendrelSettings() = default;
    // On another store than "Orvanta Software" (the components take its name).
    explicit TZendrelSettings(const QString &storeName) : m_store(storeName) {}

    QString Caption() const;
    void SetCaption(const QString &caption) const;

    // The folder the open dialog starts in; "" when none was stored.
    QString OpenDir() const;
    void SetOpenDir(const QString &folder) const;

    bool IsHighPriority() const;
    void SetIsHighPriority(bool high) const;
    bool ContinuousPlay() const;
    void SetContinuousPlay(bool continuous) const;
    int MovieWindowSize() const;
    void SetMovieWindowSize(int mode) const;
    bool FullScreen() const;
    void SetFullScreen(bool fullScreen) const;
    // Media open again where they were left (the positions are kept apart,
    // in ResumePositions' file); on unless turned off.
    bool ResumePlayback() const;
    void SetResumePlayback(bool resume) const;
    // Percent; -1 while none was stored.
    int Volume() const;
    void SetVolume(int percent) const;
    // Play order and repetition beside continuous play; both off unless turned on.
    bool Shuffle() const;
    void SetShuffle(bool shuffle) const;
    bool RepeatOne() const;
    void SetRepeatOne(bool repeat) const;
    bool AlwaysOnTop() const;
    void SetAlwaysOnTop(bool onTop) const;
    // The engine's name of the sound's device; "" for the automatic choice.
    QString AudioDevice() const;
    void SetAudioDevice(const QString &device) const;

    bool FileTypesAreRegistered() const;
    void SetFileTypesAreRegistered(bool registered) const;

    // A window's place (its frame's top left) in the window's own section,
    // "Left" and "Top"; nullopt unless both were stored.
    std::optional<QPoint> WindowPlace(const QString &section) const;
    void SetWindowPlace(const QString &section, const QPoint &place) const;

    // The recent files, most recent first: "RecentCount" and "Recent0",
    // "Recent1" ... in the section. At most `capacity` are read, empty ones
    // skipped; a write removes the entries past the list, up to `capacity`,
    // in one atomic write.
    QStringList RecentFiles(const QString &section, int capacity) const;
    void SetRecentFiles(const QString &section, const QStringList &paths, int capacity) const;

private:
    TRegIniFile m_store;
};
