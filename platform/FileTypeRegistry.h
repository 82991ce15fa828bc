// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The system's record of which program opens which kind of file, as file-type
// registration needs it: a class of the program's own (description and open
// command) and, per extension, the class that opens it, with what it named
// before kept aside so that it can be handed back.
//
// On a Linux desktop the class is a desktop entry of the registration's own,
// $XDG_DATA_HOME/applications/<fileName>.desktop, hidden from the menu: an
// installed menu entry (zendrel.desktop, in the same folder or a system one)
// is never touched, and the two never share a name. An extension stands for
// its MIME types, and a type's opener is its [Default Applications] entry in
// $XDG_CONFIG_HOME/mimeapps.list, under the type's name and under each alias
// the file uses (and in a $desktop-mimeapps.list that names it for the current
// desktop). Extensions that have no MIME type here get one of the fallback
// types from our package $XDG_DATA_HOME/mime/packages/<fileName>.xml.
// Registering and unregistering remove or replace only files they wrote.
//
// A session is one registering or one unregistering: CreateClass or
// DeleteClass, the extensions in order, then Flush, which writes and
// refreshes the desktop's caches.

// Where the earlier openers are kept (the desktop back end uses a file beside
// its hidden entry, so that they outlive the settings file; values are named
// "<list file>:<MIME type>", "mimeapps.list:" left out, and hold the type's
// lines exactly as they stood; "#<list file>" tells what registering added to
// that file as a whole).
class TFileTypeBackups {
public:
    using Values = QList<QPair<QString, std::optional<QString>>>;
    virtual ~TFileTypeBackups() = default;
    // nullopt when nothing was kept under that name.
    virtual std::optional<QString> Read(const QString &name) const = 0;
    // All or nothing; nullopt removes the name. May throw EZendrelError when
    // the store cannot be written.
    virtual void Write(const Values &values) = 0;
};

// A MIME type of ours for an extension the system has none for.
struct TFallbackFileType {
    QString extension; // ".lst"
    QString type;      // "audio/x-zendrel-playlist"
    QString parent;    // what it is a kind of, e.g. "text/plain"
    QString comment;
};

struct TFileTypeClass {
    QString name;        // the class extensions point at ("Zendrel")
    QString description; // what the desktop shows for it
    QString fileName;    // of the entry and the package the registration writes, without extension
    QList<TFallbackFileType> fallbackTypes;
};

class TFileTypeRegistry {
public:
    virtual ~TFileTypeRegistry() = default;

    // Writes the class with its description and its open command (the
    // executable, then the file). False when it cannot be written, or when
    // the defaults file cannot be read and written; then nothing was written.
    // Throws std::runtime_error ("Failed to set data for ''") when the class
    // could be made but its description or command could not be written.
    // The extensions are the ones the class will open.
    virtual bool CreateClass(const QStringList &extensions) = 0;
    // Points the extension at the class, keeping its earlier opener unless
    // that already is the class. Failures of single steps are skipped.
    virtual void TakeExtension(const QString &extension) = 0;

    // Removes the class; whether that worked is not reported.
    virtual void DeleteClass() = 0;
    // Hands the extension back to its earlier opener, as long as it still
    // points at the class; an extension the class does not own is left alone.
    virtual void RestoreExtension(const QString &extension) = 0;

    // Writes what the session changed and refreshes the desktop's caches.
    // Registering: false when the defaults file, or a desktop's own list that
    // names one of the types, could not be written; then the session left
    // nothing behind.
    virtual bool Flush() = 0;

    // The MIME types an extension stands for here, in the order registering
    // handles them (the system's, else our fallback type); empty for none.
    virtual QStringList TypesOf(const QString &extension) const = 0;
};

// The host's registry. The open command runs `executable`, or this program's
// own executable when it is empty.
std::unique_ptr<TFileTypeRegistry>
CreateFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups> backups, QString executable = {});
