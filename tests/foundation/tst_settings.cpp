#include "components/RegIniFile.h"
#include "foundation/EZendrelError.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readRules_data();
    void readRules();
    void firstRunReadsDefaults();
    void readCreatesNoSectionWriteDoes();
    void equalValueIsNotRewritten();
    void refusedWriteRaises_data();
    void refusedWriteRaises();
    void killedWriterLeavesReadableFile();
};

// Text stored -> value read, for the three kinds, with the caller's default.
void TestSettings::readRules_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("stored"); // invalid: no value stored
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("absent string -> default") << "string" << QVariant() << QVariant("Zendrel") << QVariant("Zendrel");
    QTest::newRow("string as stored") << "string" << QVariant("Song - Zendrel") << QVariant("x")
                                      << QVariant("Song - Zendrel");
    QTest::newRow("empty string is a value") << "string" << QVariant("") << QVariant("x") << QVariant("");
    QTest::newRow("decimal") << "int" << QVariant("42") << QVariant(0) << QVariant(42);
    QTest::newRow("negative decimal") << "int" << QVariant("-7") << QVariant(0) << QVariant(-7);
    QTest::newRow("0x3 is hexadecimal") << "int" << QVariant("0x3") << QVariant(0) << QVariant(3);
    QTest::newRow("0X1f upper prefix") << "int" << QVariant("0X1f") << QVariant(0) << QVariant(31);
    QTest::newRow("0x alone is no number") << "int" << QVariant("0x") << QVariant(9) << QVariant(9);
    QTest::newRow("not a number -> default") << "int" << QVariant("abc") << QVariant(0) << QVariant(0);
    QTest::newRow("trailing garbage -> default") << "int" << QVariant("12ab") << QVariant(5) << QVariant(5);
    QTest::newRow("absent int -> default") << "int" << QVariant() << QVariant(11) << QVariant(11);
    QTest::newRow("260 keeps its value") << "int" << QVariant("260") << QVariant(0) << QVariant(260);
    QTest::newRow("bool 1") << "bool" << QVariant("1") << QVariant(false) << QVariant(true);
    QTest::newRow("bool 0") << "bool" << QVariant("0") << QVariant(true) << QVariant(false);
    QTest::newRow("bool 2 is true") << "bool" << QVariant("2") << QVariant(false) << QVariant(true);
    QTest::newRow("bool non-number -> default true") << "bool" << QVariant("yes") << QVariant(true) << QVariant(true);
    QTest::newRow("bool non-number -> default false")
        << "bool" << QVariant("yes") << QVariant(false) << QVariant(false);
    QTest::newRow("bool absent") << "bool" << QVariant() << QVariant(true) << QVariant(true);
}

void TestSettings::readRules() {
    QFETCH(QString, kind);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);
    TestWorld world;
    const QString section = QStringLiteral("Zendrel");
    if (stored.isValid()) {
        QSettings raw(world.settingsPath(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Zendrel/Value"), stored.toString());
    }
    const TRegIniFile store;
    if (kind == QLatin1String("string"))
        QCOMPARE(store.ReadString(section, QStringLiteral("Value"), defaultValue.toString()), expected.toString());
    else if (kind == QLatin1String("int"))
        QCOMPARE(store.ReadInteger(section, QStringLiteral("Value"), defaultValue.toInt()), expected.toInt());
    else
        QCOMPARE(store.ReadBool(section, QStringLiteral("Value"), defaultValue.toBool()), expected.toBool());
}

void TestSettings::firstRunReadsDefaults() {
    TestWorld world;
    const TRegIniFile store;
    const QString z = QStringLiteral("Zendrel");
    QCOMPARE(store.ReadString(z, QStringLiteral("Caption"), QStringLiteral("Zendrel")), QStringLiteral("Zendrel"));
    QCOMPARE(store.ReadString(z, QStringLiteral("OpenDir"), QString()), QString());
    QCOMPARE(store.ReadBool(z, QStringLiteral("IsHighPriority"), false), false);
    QCOMPARE(store.ReadInteger(z, QStringLiteral("MovieWindowSize"), 0), 0);
    QVERIFY(!QFile::exists(world.settingsPath()));
}

void TestSettings::readCreatesNoSectionWriteDoes() {
    TestWorld world;
    const TRegIniFile store;
    store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString());
    QVERIFY(!store.SectionExists(QStringLiteral("Zendrel")));
    store.WriteBool(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority"), true);
    QVERIFY(store.SectionExists(QStringLiteral("Zendrel")));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority")), QStringLiteral("1"));
    store.WriteInteger(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize"), -3);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")), QStringLiteral("-3"));
}

void TestSettings::equalValueIsNotRewritten() {
    TestWorld world;
    const TRegIniFile store;
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("Zendrel"));
    {
        QFile file(world.settingsPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000), QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(world.settingsPath()).lastModified();
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("Zendrel"));
    QCOMPARE(QFileInfo(world.settingsPath()).lastModified(), before);
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("a - Zendrel"));
    QVERIFY(QFileInfo(world.settingsPath()).lastModified() != before);
}

void TestSettings::refusedWriteRaises_data() {
    QTest::addColumn<bool>("sectionExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("new section") << false << "Failed to create key Zendrel";
    QTest::newRow("existing section") << true << "Failed to set data for 'Caption'";
}

void TestSettings::refusedWriteRaises() {
    QFETCH(bool, sectionExists);
    QFETCH(QString, message);
    TestWorld world;
    const QString folder = world.root() + QStringLiteral("/config");
    if (sectionExists) {
        // File modes refuse the write; root ignores them.
        if (QFileInfo(world.root()).ownerId() == 0)
            QSKIP("root ignores file modes; the new-section row covers the refusal");
        QVERIFY(QDir().mkpath(folder));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("Other"), QStringLiteral("1"));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(TRegIniFile().filePath(), QFileDevice::ReadOwner);
    } else {
        // A regular file stands where the config folder should be.
        QVERIFY(!TestMedia::makeFile(folder, "not a folder").isEmpty());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/inner")));
    }
    const TRegIniFile store;
    try {
        store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("x - Zendrel"));
        QFAIL("the write was not refused");
    } catch (const EZendrelError &error) {
        QCOMPARE(error.message(), message);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestSettings::killedWriterLeavesReadableFile() {
    TestWorld world;
    const QString writer = qEnvironmentVariable("ZENDREL_SETTINGS_WRITER");
    QVERIFY2(QFile::exists(writer), "settings_writer not built");
    TRegIniFile().WriteValues(QStringLiteral("Zendrel"), {{QStringLiteral("Generation"), QStringLiteral("old")}});
    int torn = 0;
    const int kills = 60;
    for (int i = 0; i < kills; ++i) {
        QProcess child;
        child.start(writer);
        // The child reports each finished write; kill it after a random number of them, mid-way through the next.
        const int writes = int(QRandomGenerator::global()->bounded(1, 8));
        for (int seen = 0; seen < writes;) {
            QVERIFY2(
                child.waitForReadyRead(5000),
                qPrintable(
                    QStringLiteral("kill %1: %2").arg(i).arg(QString::fromLocal8Bit(child.readAllStandardError()))));
            seen += int(child.readAll().count('\n'));
        }
        child.kill();
        QVERIFY(child.waitForFinished(5000));
        bool parsed = false;
        const QString generation = world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Generation"), &parsed);
        const QString caption = world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption"));
        const bool whole = parsed && (generation == QLatin1String("old") || generation == QLatin1String("new")) &&
                           (caption.isEmpty() || caption.startsWith(generation));
        torn += whole ? 0 : 1;
    }
    QCOMPARE(torn, 0);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
