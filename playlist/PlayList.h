// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlist/PlayListItems.h"

#include <QHash>
#include <QString>
#include <QStringList>

// How paths are split and when a play list line is absolute. The host's rules
// are the default everywhere; the Windows rules stay available so the same code
// serves a Windows build and stays tested here.
//
// Posix: "/" separates; a line is absolute when it begins with "/"; the current
// directory stands in for the drive's.
// Windows: "\" separates in ExtractDirPart/ExtractNamePart ("/" too in the
// drive/dir/name/ext split); a line is absolute when its second character is
// ":" or it begins with "\\" (a network path); a "/" in a line or list name
// counts as "\"; the split looks at the first 260 characters only.
struct TPathRules {
    enum class Kind { Posix, Windows };
    Kind kind = Kind::Posix;

    static TPathRules Posix() { return {Kind::Posix}; }
    static TPathRules Windows() { return {Kind::Windows}; }
    static TPathRules Host();

    bool isWindows() const { return kind == Kind::Windows; }
    // The separator that ExtractDirPart/ExtractNamePart split at, and that ends BaseDir.
    QChar separator() const { return isWindows() ? QLatin1Char('\\') : QLatin1Char('/'); }
    // True when a play list line (or ListFileName) is used as it stands rather
    // than put behind a base directory.
    bool isAbsolute(const QString &path) const;
    // The process's current directory in these rules' form, ending with the separator.
    QString currentDirectory() const;
    // A path in these rules' own form: on Windows every "/" becomes "\", so a
    // path written either way is split, joined and shown alike.
    QString native(const QString &path) const;

    friend bool operator==(const TPathRules &, const TPathRules &) = default;
};

// A path split into drive, directory, name and extension. The directory ends
// with its separator (or is empty); the extension keeps its dot (or is empty).
struct TPathParts {
    QString drive;
    QString dir;
    QString name;
    QString ext;
};
TPathParts SplitPath(const QString &path, const TPathRules &rules = TPathRules::Host());

// A play list held two ways: the lines of its file as read (ListLines) and the
// flat, ordered list of the media files they name and that exist (the items).
class TPlayList {
public:
    TPlayList() = default;
    explicit TPlayList(const TPathRules &rules) : Rules(rules) {}

    QString ListFileName;
    QString BaseDir;
    QStringList ListLines;
    // For lines read that were not UTF-8: the line's text and the path its bytes name.
    QHash<QString, QString> RawLineForms;
    TPathRules Rules = TPathRules::Host();

    int Count() const { return int(m_items.size()); }
    QString operator[](int index) const { return m_items.at(index); }
    // The items as paths: a copy of each, which for a long list costs what ItemList spares.
    QStringList Items() const { return m_items.toStringList(); }
    const PlayListItems &ItemList() const { return m_items; }
    void Add(const QString &item) { m_items.append(item); }
    // folder + name, the folder kept once for every item behind it.
    void Add(const QString &folder, const QString &name) { m_items.append(folder, name); }
    // Clears the items; ListLines, ListFileName and BaseDir stay.
    void Clear() { m_items.clear(); }

    // Rebuilds the items from ListLines against BaseDir (from ListFileName).
    // Throws EZendrelError when a nested list cannot be read; the items
    // appended before it stay.
    void Expand();
    // As Expand, for lines that name files known to exist (FolderEntries just
    // listed them): they are not tested again; nested lists in them are.
    void ExpandListed();

private:
    void expand(bool listed);

    PlayListItems m_items;
};

// Reads a play list file by the format's rules: read whole; CR LF, lone CR and
// lone LF end lines; a NUL ends the text; a final line break adds no empty
// line. Each line is decoded on its own: UTF-8 when it is valid UTF-8, else
// Windows-1252 (its undefined bytes as Latin-1), so no byte is lost. Only a
// regular file of at most 64 MiB is read; anything else throws EZendrelError
// "Cannot open file <path>", as a file that cannot be read does.
// rawForms, when given, gets for each line that was not UTF-8 its text and the
// path its bytes name as they are (PathBytes.h).
QStringList ReadPlayListFile(const QString &path, QHash<QString, QString> *rawForms = nullptr);
// The same rules over bytes already in memory.
QStringList SplitPlayListText(const QByteArray &bytes, QHash<QString, QString> *rawForms = nullptr);

// Appends to list the media entries that lines name: relative lines behind
// baseDir (used unchanged), nested lists expanded in place against their own
// folder, lines naming nothing that exists skipped; a nested list already being
// expanded, or beyond 10,000 nested lists, is skipped. Uses list.Rules.
void AddEntries(const QString &baseDir, TPlayList &list, const QStringList &lines);

// True when the path's extension, case ignored, makes it a play list: ".m3u",
// ".m3u8" (UTF-8 M3U) or ".lst". Every other path is a medium.
bool IsPlayListPath(const QString &path, const TPathRules &rules = TPathRules::Host());

// The regular files (or links to them) directly in folder whose names match one
// of nameFilters (wildcards, case ignored), as full paths in natural name
// order ("2" before "10"); hidden files and subfolders are left out. Empty when
// the folder cannot be listed.
QStringList FolderEntries(const QString &folder, const QStringList &nameFilters);

// The folder part of a path, up to and including its last separator, or "".
QString ExtractDirPart(const QString &path, const TPathRules &rules = TPathRules::Host());
// What follows the last separator, or the whole path: an item's display form.
QString ExtractNamePart(const QString &path, const TPathRules &rules = TPathRules::Host());
// An item as the window, the caption and the desktop name it: a stream by its
// last path part (or its host), a path by ExtractNamePart.
QString DisplayNameOf(const QString &item);
