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

    // The first desktop file id of a value ("a.desktop;b.desktop;" gives "a.desktop").
    static QString FirstId(const QString &value);

private:
    QList<qsizetype> entryLines(const QByteArray &type) const;
    qsizetype insertionPoint() const;
    void removeLine(qsizetype index);

    QList<QByteArray> m_lines;
    bool m_finalNewline = false;
    QByteArray m_original;
};
