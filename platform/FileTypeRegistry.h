#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The system's record of which program opens which kind of file, as file-type
// registration needs it: a class of the program's own (description and open
// command) and, per extension, the class that opens it, with what it named
// before kept aside so that it can be handed back.
//
// On a Linux desktop the class is the desktop entry
// $XDG_DATA_HOME/applications/<class>.desktop, an extension stands for its
// MIME types, and a type's opener is its [Default Applications] entry in
// $XDG_CONFIG_HOME/mimeapps.list (and in a $desktop-mimeapps.list that pins
// it for the current desktop). Extensions that have no MIME type here get one
// of the fallback types from our package $XDG_DATA_HOME/mime/packages/<class>.xml.
//
// A session is one registering or one unregistering: CreateClass or
// DeleteClass, the extensions in order, then Flush, which writes and
// refreshes the desktop's caches.

// Where the earlier openers are kept (the desktop back end uses the settings
// store; values are named "<list file>:<MIME type>", "mimeapps.list:" left out).
class TFileTypeBackups {
public:
    virtual ~TFileTypeBackups() = default;
    // nullopt when nothing was kept under that name.
    virtual std::optional<QString> Read(const QString &name) const = 0;
    // May throw EZendrelError when the store cannot be written.
    virtual void Write(const QString &name, const QString &value) = 0;
};

// A MIME type of ours for an extension the system has none for.
struct TFallbackFileType {
    QString extension; // ".lst"
    QString type;      // "audio/x-zendrel-playlist"
    QString parent;    // what it is a kind of, e.g. "text/plain"
    QString comment;
};

struct TFileTypeClass {
    QString name;        // the class extensions point at ("Zendrel"; the entry is "zendrel.desktop")
    QString description; // what the desktop shows for it
    QList<TFallbackFileType> fallbackTypes;
};

class TFileTypeRegistry {
public:
    virtual ~TFileTypeRegistry() = default;

    // Writes the class with its description and its open command (the
    // executable, then the file). False when it cannot be written; then
    // nothing was written. The extensions are the ones the class will open.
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
    virtual void Flush() = 0;

    // The MIME types an extension stands for here, in the order registering
    // handles them (the system's, else our fallback type); empty for none.
    virtual QStringList TypesOf(const QString &extension) const = 0;
};

// The host's registry. The open command runs `executable`, or this program's
// own executable when it is empty.
std::unique_ptr<TFileTypeRegistry>
CreateFileTypeRegistry(TFileTypeClass fileClass, std::unique_ptr<TFileTypeBackups> backups, QString executable = {});
