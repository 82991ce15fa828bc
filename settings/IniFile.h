// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The settings file's text form: sections of name=value lines, in the INI
// dialect QSettings reads (keys percent-encoded, values quoted with C escapes),
// so other tools read it too. Unknown or broken lines are kept out of the
// values but never make the parse fail: a hostile file reads as what it holds.
class TIniFile {
public:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };

    static TIniFile parse(const QByteArray &text);
    // parse(text).value(section, name) without building the rest.
    static QString lookup(const QByteArray &text, const QString &section, const QString &name);
    QByteArray serialize() const;

    // Anything larger is not read: no settings file of ours comes near it.
    static constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

    // Loads the file; a missing, unreadable, special or oversized file is
    // empty, and *status says which.
    static TIniFile load(const QString &path, ReadStatus *status = nullptr);
    // Replaces the file whole (temporary file, then rename); false on failure,
    // with the old file left as it was.
    bool save(const QString &path, QString *error = nullptr, FileStamp *written = nullptr) const;

    bool hasSection(const QString &section) const;
    bool contains(const QString &section, const QString &name) const;
    // The value, or a null QString when absent.
    QString value(const QString &section, const QString &name) const;
    void setValue(const QString &section, const QString &name, const QString &value);
    void remove(const QString &section, const QString &name);

    const QList<Section> &sections() const { return m_sections; }

    static QByteArray escapeKey(const QString &key);
    static QString unescapeKey(QByteArrayView key);
    static QByteArray escapeValue(const QString &value);
    static QString unescapeValue(QByteArrayView value);

private:
    Section *find(const QString &section);
    const Section *find(const QString &section) const;
    qsizetype sectionIndex(const QString &section) const;
    void reindex(qsizetype section);

    QList<Section> m_sections;
    // Where each section and value stands, so that a file of many values is
    // read and looked up in linear time at most.
    QHash<QString, qsizetype> m_sectionAt;
    QList<QHash<QString, qsizetype>> m_valueAt;
};
