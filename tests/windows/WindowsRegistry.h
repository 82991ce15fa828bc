// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The registry as the system's own tool shows it: `reg query`, `reg add`,
// `reg delete` run as child processes, so a test reads back what the store
// wrote without the store's code.
namespace WindowsRegistry {

struct Result {
    int exitCode = -1;
    QString output; // what reg printed, line ends as "\n"
};

Result Reg(const QStringList &arguments);
// `reg query <key> [/s]`: the key's text, or an empty string when it does not exist.
QString Query(const QString &key, bool recursive = false);
bool Exists(const QString &key);
// The data and type of one value ("" for the default value), e.g. {"REG_SZ", "1"}; empty when absent.
QStringList Value(const QString &key, const QString &name);
bool Delete(const QString &key);
bool AddString(const QString &key, const QString &name, const QString &data);
// `reg add` of a value of the given type ("REG_DWORD", …) with data as reg takes it.
bool AddValue(const QString &key, const QString &name, const QString &type, const QString &data);

} // namespace WindowsRegistry
