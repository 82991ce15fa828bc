// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// Puts the program's catalogue and Qt's own in front of the application in the
// first of the user's UI languages that has them; English, the source, needs none.
class TranslationLoader {
public:
    // Whether Qt's own catalogue (its dialogs and buttons) is wanted beside ours.
    enum class Toolkit { Included, Left };

    // Returns the language whose catalogue of ours was loaded ("" for none).
    static QString install(QCoreApplication &app, const QLocale &locale = QLocale::system(),
                           Toolkit toolkit = Toolkit::Included);

    // Where the program's compiled catalogues live (zendrel_<lang>.qm).
    static QString catalogueFolder();
};
