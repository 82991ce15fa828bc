// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The settings store in the host's own registry, on hosts that keep one
// (Windows): HKEY_CURRENT_USER\<root>\<section>, every value a string
// (REG_SZ). Opening the store, to read too, creates the root key; a read
// never creates a section. Linux keeps its settings in a file instead and has
// no back end behind this header.
namespace SettingsRegistry {

// The value as text, or a null string when the section or the value is
// absent. A value stored with another type by someone else: a number
// (REG_DWORD, REG_QWORD) reads as its decimal text, anything else as absent.
QString Read(const QString &root, const QString &section, const QString &name);

bool SectionExists(const QString &root, const QString &section);

struct WriteResult {
    enum class Status { Ok, KeyFailed, ValueFailed } status = Status::Ok;
    QString name; // the value that could not be set
};

// Sets the values and deletes the names in `removed`, creating the section
// when it is missing. A value that already holds the same text is not set again.
WriteResult Write(const QString &root, const QString &section, const QList<QPair<QString, QString>> &values,
                  const QStringList &removed = {});

// Where the store lives, as the registry's own tools name it.
QString Location(const QString &root);

} // namespace SettingsRegistry
