// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A mimeapps.list held as its lines. Only the [Default Applications] entries
// that are set or removed change; every other line, comment and group stays
// byte for byte (a key-file writer would re-encode them).
//
// Entries are written "type=value" at the start of the line, the form every
// reader (xdg-mime's awk included) understands. When a type stands more than
// once, the last one counts, as GLib reads it; setting the type leaves one.
class TMimeAppsList {
public:
    TMimeAppsList() = default;
    explicit TMimeAppsList(const QByteArray &contents);

    QByteArray Contents() const;
    bool Modified() const { return Contents() != m_original; }

    // The value after "=", blanks trimmed; nullopt when the type has no entry.
    std::optional<QString> Default(const QString &type) const;
    // Only the value's first line is written.
    void SetDefault(const QString &type, const QString &value);
    void RemoveDefault(const QString &type);
    // True when some [Default Applications] entry names `id` first.
    bool Names(const QString &id) const;

    // Edits that can be undone byte for byte. EntryLines gives the type's
    // entries exactly as they stand; Take points each of them at the value in
    // place (a line keeps its "\r"), or, with `insert`, adds one where there
    // is none; GiveBack puts the lines EntryLines gave back in place of the
    // entries that still name `id` first, and removes such entries that had
    // none. Neither touches anything else.
    QList<QByteArray> EntryLines(const QString &type) const;
    void Take(const QString &type, const QString &value, bool insert);
    void GiveBack(const QString &type, const QList<QByteArray> &original, const QString &id);
    // What Take or SetDefault added at the end to make a group where the file
    // had none (a line break, a blank line, the header); empty otherwise.
    QByteArray AddedTail() const { return m_addedTail; }
    // Takes such a tail off again when the file still ends with it.
    void RemoveTail(const QByteArray &tail);

    // The first desktop file id of a value ("a.desktop;b.desktop;" gives "a.desktop").
    static QString FirstId(const QString &value);

private:
    QList<qsizetype> entryLines(const QByteArray &type) const;
    qsizetype insertionPoint() const;
    void removeLine(qsizetype index);
    void insertLine(const QByteArray &key, const QByteArray &value);
    void setLines(const QByteArray &contents);

    QList<QByteArray> m_lines;
    bool m_finalNewline = false;
    QByteArray m_original;
    QByteArray m_addedTail;
};
