// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The desktop's own clients, run as child processes in the current environment.
namespace DesktopTools {

struct Result {
    int exitCode = -1;
    QString output; // standard output and error together
};
Result run(const QString &program, const QStringList &arguments);

// Opens a file with a desktop entry as a launcher does (gio launch). The started
// program outlives gio, so it gets no pipe of ours; true when gio reported success.
bool launch(const QString &entry, const QString &file);

// The default application for a type as xdg-mime and as GLib see it; empty for none.
QString xdgDefault(const QString &type);
QString gioDefault(const QString &type);
// The content type GLib gives a file.
QString gioContentType(const QString &path);

// A minimal valid desktop entry whose program exists.
bool writeApplication(const QString &path, const QString &name, const QString &program = QStringLiteral("/bin/true"));

} // namespace DesktopTools
