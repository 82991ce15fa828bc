// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A system library loaded by its name when first needed, rather than with
// the program: its dependencies are then bound only when it is used.
// Never unloaded: its threads and exit handlers may still run its code.
class SharedLibrary {
public:
    // Loads `soname` through the system's search path. False, with error()
    // saying why, when it cannot be loaded.
    bool load(const QByteArray &soname);
    bool isLoaded() const { return m_handle != nullptr; }
    // The address of `name`, or null when the library lacks it.
    void *symbol(const char *name) const;
    QString error() const { return m_error; }

private:
    void *m_handle = nullptr;
    QString m_error;
};
