// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/TranslationLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// Installs the catalogue for the locale from the first folder that has one; the
// application owns it from then on.
bool installFrom(QCoreApplication &app, const QLocale &locale, const QString &name, const QStringList &folders,
                 QString *loadedFile = nullptr) {
    for (const QString &folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, name, QStringLiteral("_"), folder))
            continue;
        if (loadedFile)
            *loadedFile = translator->filePath();
        translator->setParent(&app);
        QCoreApplication::installTranslator(translator.release());
        return true;
    }
    return false;
}

} // namespace

QString TranslationLoader::catalogueFolder() {
    return QStringLiteral(":/i18n");
}

QString TranslationLoader::install(QCoreApplication &app, const QLocale &locale, Toolkit toolkit) {
    QString ours;
    // Qt's own first (the last installed is asked first, and ours must win where both speak),
    // also for a language we have no catalogue of: its dialogs then speak the user's language,
    // and its catalogue carries the layout direction (Arabic, Hebrew). A Windows folder keeps
    // it beside the program.
    if (toolkit == Toolkit::Included)
        installFrom(app, locale, QStringLiteral("qtbase"),
                    {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                     QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))});
    installFrom(app, locale, QStringLiteral("zendrel"), {catalogueFolder()}, &ours);
    if (ours.isEmpty())
        return QString();
    // zendrel_de.qm -> "de"
    const QString base = QFileInfo(ours).completeBaseName();
    return base.mid(base.indexOf(QLatin1Char('_')) + 1);
}
