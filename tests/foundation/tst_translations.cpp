// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues are complete for the sources as they are, and the user's
// language chooses ours and Qt's own.
#include "foundation/TranslationLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The sources of the entries lupdate marks unfinished in a catalogue.
QStringList unfinishedEntries(const QString &tsPath, QString *error) {
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QStringList unfinished;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool open = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (open || text.isEmpty())
                unfinished.append(context + QStringLiteral(": ") + source);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return unfinished;
}

void removeTranslators() {
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        translator->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { removeTranslators(); }

    void cataloguesComplete_data();
    void cataloguesComplete();
    void userLanguageChoosesCatalogues_data();
    void userLanguageChoosesCatalogues();
    void rightToLeftLanguageMirrors();
    void desktopFilesSpeakIt_data();
    void desktopFilesSpeakIt();
};

void TestTranslations::cataloguesComplete_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << QStringLiteral("de");
    QTest::newRow("French") << QStringLiteral("fr");
}

// Every string the sources mark for translation has its translation: a string
// added or changed without one shows up here by its context and text.
void TestTranslations::cataloguesComplete() {
    QFETCH(QString, language);
    const QString lupdate = qEnvironmentVariable("ZENDREL_LUPDATE");
    const QStringList folders = qEnvironmentVariable("ZENDREL_TRANSLATED_DIRS").split(u'|', Qt::SkipEmptyParts);
    QVERIFY2(!lupdate.isEmpty() && !folders.isEmpty(), "run through ctest: it names lupdate and the source folders");
    const QString committed = qEnvironmentVariable("ZENDREL_SOURCE_DIR") +
                              QStringLiteral("/resources/translations/zendrel_%1.ts").arg(language);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QFileInfo(committed).fileName());
    QVERIFY2(QFile::copy(committed, copy), qPrintable(committed));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));

    QProcess process;
    process.start(lupdate,
                  QStringList{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                              QStringLiteral("none"), QStringLiteral("-extensions"), QStringLiteral("cpp,h")}
                      << folders << QStringList{QStringLiteral("-ts"), copy});
    QVERIFY2(process.waitForFinished(120000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QString error;
    const QStringList unfinished = unfinishedEntries(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(unfinished.isEmpty(), qPrintable(QStringLiteral("%1 unfinished in zendrel_%2.ts:\n  %3")
                                                  .arg(unfinished.size())
                                                  .arg(language, unfinished.join(QStringLiteral("\n  ")))));
}

void TestTranslations::userLanguageChoosesCatalogues_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("openFile");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("de") << QStringLiteral("Datei öffnen");
    QTest::newRow("Austrian German falls back to German")
        << QStringLiteral("de_AT") << QStringLiteral("de") << QStringLiteral("Datei öffnen");
    QTest::newRow("French") << QStringLiteral("fr_FR") << QStringLiteral("fr") << QStringLiteral("Ouvrir un fichier");
    QTest::newRow("English is the source") << QStringLiteral("en_US") << QString() << QStringLiteral("Open File");
    QTest::newRow("a language without a catalogue stays English")
        << QStringLiteral("ja_JP") << QString() << QStringLiteral("Open File");
}

void TestTranslations::userLanguageChoosesCatalogues() {
    QFETCH(QString, locale);
    QFETCH(QString, loaded);
    QFETCH(QString, openFile);
    QCOMPARE(TranslationLoader::install(*qApp, QLocale(locale)), loaded);
    QCOMPARE(QCoreApplication::translate("TPlayerForm", "Open File"), openFile);
    if (loaded.isEmpty())
        return;
    // Qt's own dialogs speak it too.
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:"));
}

// Qt's Arabic catalogue carries the direction: the whole layout mirrors.
void TestTranslations::rightToLeftLanguageMirrors() {
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    TranslationLoader::install(*qApp, QLocale(QStringLiteral("ar_EG")));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    removeTranslators();
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

void TestTranslations::desktopFilesSpeakIt_data() {
    cataloguesComplete_data();
}

// What menus and software centres show before the program runs.
void TestTranslations::desktopFilesSpeakIt() {
    QFETCH(QString, language);
    const QString resources = qEnvironmentVariable("ZENDREL_SOURCE_DIR") + QStringLiteral("/resources/");
    QFile entry(resources + QStringLiteral("zendrel.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString entryText = QString::fromUtf8(entry.readAll());
    for (const char *key : {"Name", "GenericName", "Comment"}) {
        const QString untranslated = QStringLiteral("\n%1=").arg(QLatin1String(key));
        const QString translated = QStringLiteral("\n%1[%2]=").arg(QLatin1String(key), language);
        QVERIFY2(entryText.contains(untranslated), key);
        const qsizetype at = entryText.indexOf(translated);
        QVERIFY2(at >= 0, qPrintable(translated.mid(1)));
        QVERIFY2(entryText.mid(at + translated.size(), 1) != QLatin1String("\n"), qPrintable(translated.mid(1)));
    }
    QFile metainfo(resources + QStringLiteral("zendrel.metainfo.xml.in"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString metainfoText = QString::fromUtf8(metainfo.readAll());
    for (const char *element : {"name", "summary"})
        QVERIFY2(metainfoText.contains(QStringLiteral("<%1 xml:lang=\"%2\">").arg(QLatin1String(element), language)),
                 element);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
