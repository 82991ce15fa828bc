// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// Puts the program's catalogue and Qt's own in front of the application in the
// first of the user's UI languages that has them; English, the source, needs none.
class TranslationLoader {
public:
    // Returns the language whose catalogue of ours was loaded ("" for none).
    static QString install(QCoreApplication &app, const QLocale &locale = QLocale::system());

    // Where the program's compiled catalogues live (zendrel_<lang>.qm).
    static QString catalogueFolder();
};
