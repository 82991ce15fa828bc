// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows back ends, each read back through the system rather than through our own code.
#include "about/FileTypes.h"
#include "app/PlayerMain.h"
#include "foundation/EZendrelError.h"
#include "platform/FileSystem.h"
#include "platform/InstanceLock.h"
#include "platform/PlayerModule.h"
#include "platform/ProcessPriority.h"
#include "platform/RuntimeDir.h"
#include "platform/SafeFile.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SharedLibrary.h"
#include "platform/UrlOpener.h"
#include "settings/RegIniFile.h"
#include "tests/windows/WindowsRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <windows.h> // GetPriorityClass, to read back what the back end set

namespace Reg = WindowsRegistry;

namespace {

const QString kStore = QStringLiteral("HKCU\\Orvanta Software");
const QString kClasses = QStringLiteral("HKCU\\Software\\Classes");
const QString kProgram = QStringLiteral("C:\\Program Files\\Zendrel 1\\zendrel.exe");

QString classKey(const QString &name) {
    return kClasses + QLatin1Char('\\') + name;
}

// What reg shows of every key the file types touch.
QString fileTypeKeys() {
    QString text;
    for (const QString &name : RegisteredFileTypeExtensions() + QStringList{QStringLiteral("Zendrel")})
        text += name + QStringLiteral(":\n") + Reg::Query(classKey(name), true);
    return text;
}

} // namespace

class TstWinPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(Reg::Delete(kStore)); }

    void settingsReadCreatesRootOnly() {
        const TRegIniFile store;
        QCOMPARE(store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("Zendrel")),
                 QStringLiteral("Zendrel"));
        QCOMPARE(store.ReadInteger(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize"), 0), 0);
        QCOMPARE(store.ReadBool(QStringLiteral("Zendrel"), QStringLiteral("FullScreen"), false), false);
        QVERIFY(Reg::Exists(kStore));
        QVERIFY(!Reg::Exists(kStore + QStringLiteral("\\Zendrel")));
        QVERIFY(!store.SectionExists(QStringLiteral("Zendrel")));
    }

    void settingsWritesStrings_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("string") << "string"
                                << "Caption"
                                << "a.wav - Zendrel";
        QTest::newRow("unicode string") << "string"
                                        << "OpenDir" << QStringLiteral("C:\\M\u00fcsik\\\u266b\\");
        QTest::newRow("integer") << "integer"
                                 << "MovieWindowSize"
                                 << "-5";
        QTest::newRow("true") << "bool1"
                              << "IsHighPriority"
                              << "1";
        QTest::newRow("false") << "bool0"
                               << "FullScreen"
                               << "0";
    }
    void settingsWritesStrings() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        const TRegIniFile store;
        const QString section = QStringLiteral("Zendrel");
        if (kind == QLatin1String("string"))
            store.WriteString(section, name, stored);
        else if (kind == QLatin1String("integer"))
            store.WriteInteger(section, name, stored.toInt());
        else
            store.WriteBool(section, name, kind == QLatin1String("bool1"));
        const QStringList shown = Reg::Value(kStore + QStringLiteral("\\Zendrel"), name);
        QCOMPARE(shown.value(0), QStringLiteral("REG_SZ"));
        if (!stored.contains(QChar(0x266b))) // reg prints in the console's code page
            QCOMPARE(shown.value(1), stored);
        QCOMPARE(store.ReadString(section, name, QStringLiteral("none")), stored);
    }

    void settingsReadsWhatOthersStored_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::newRow("hexadecimal") << "0x3" << 3;
        QTest::newRow("no number") << "three" << 7;
        QTest::newRow("beyond a byte") << "260" << 260;
        QTest::newRow("negative") << "-12" << -12;
    }
    void settingsReadsWhatOthersStored() {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QVERIFY(Reg::AddString(kStore + QStringLiteral("\\Zendrel"), QStringLiteral("MovieWindowSize"), text));
        QCOMPARE(TRegIniFile().ReadInteger(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize"), 7), integer);
    }

    void settingsReadsANumberOfAnotherType() {
        QCOMPARE(Reg::Reg({"add", kStore + "\\Zendrel", "/v", "IsHighPriority", "/t", "REG_DWORD", "/d", "2", "/f"})
                     .exitCode,
                 0);
        QVERIFY(TRegIniFile().ReadBool(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority"), false));
        // The next write stores the text form.
        TRegIniFile().WriteBool(QStringLiteral("Zendrel"), QStringLiteral("IsHighPriority"), false);
        QCOMPARE(Reg::Value(kStore + QStringLiteral("\\Zendrel"), QStringLiteral("IsHighPriority")),
                 QStringList({QStringLiteral("REG_SZ"), QStringLiteral("0")}));
    }

    void settingsListsAndRemovals() {
        const TRegIniFile store;
        store.WriteValues(QStringLiteral("Zendrel Edit"), {{"Left", "10"}, {"Top", "20"}});
        store.WriteValues(QStringLiteral("Zendrel Edit"), {{"Left", "11"}}, {QStringLiteral("Top")});
        const QString key = kStore + QStringLiteral("\\Zendrel Edit");
        QCOMPARE(Reg::Value(key, QStringLiteral("Left")), QStringList({"REG_SZ", "11"}));
        QVERIFY(Reg::Value(key, QStringLiteral("Top")).isEmpty());
        QVERIFY(store.SectionExists(QStringLiteral("Zendrel Edit")));
    }

    void settingsRefusedWrites_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The registry refuses key names over 255 characters and value names over 16383.
        const QString longSection(300, QLatin1Char('s'));
        const QString longName(17000, QLatin1Char('n'));
        QTest::newRow("section") << longSection << "Caption" << QStringLiteral("Failed to create key ") + longSection;
        QTest::newRow("value") << "Zendrel" << longName << QStringLiteral("Failed to set data for '%1'").arg(longName);
    }
    void settingsRefusedWrites() {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, message);
        try {
            TRegIniFile().WriteString(section, name, QStringLiteral("x"));
            QFAIL("the write was not refused");
        } catch (const EZendrelError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    void fileTypesRegisterAndGiveBack() {
        for (const QString &extension : RegisteredFileTypeExtensions())
            QVERIFY2(Reg::Delete(classKey(extension)),
                     qPrintable(extension + QLatin1Char(' ') + Reg::Query(classKey(extension), true)));
        QVERIFY(Reg::Delete(classKey(QStringLiteral("Zendrel"))));
        // Earlier owners: a class with a value of its own, a key without a default, and none at all.
        QVERIFY(Reg::AddString(classKey(".mp3"), {}, QStringLiteral("Other.mp3")));
        QVERIFY(Reg::AddString(classKey(".mp3"), QStringLiteral("Content Type"), QStringLiteral("audio/mpeg")));
        QVERIFY(Reg::AddString(classKey(".m3u"), QStringLiteral("PerceivedType"), QStringLiteral("text")));
        QVERIFY(Reg::AddString(classKey(".avi") + QStringLiteral("\\OpenWithProgids"), QStringLiteral("Other.avi"),
                               QString()));
        QVERIFY(Reg::AddString(classKey(".avi"), {}, QStringLiteral("Other.avi")));
        const QString before = fileTypeKeys();

        const auto registry = CreateZendrelFileTypeRegistry(kProgram);
        QVERIFY(RegisterFileTypes(*registry));
        QCOMPARE(Reg::Value(classKey("Zendrel"), {}), QStringList({"REG_SZ", "Zendrel File Types"}));
        QCOMPARE(Reg::Value(classKey("Zendrel\\Shell\\open\\command"), {}),
                 QStringList({"REG_SZ", QStringLiteral("\"%1\" \"%2\"").arg(kProgram, QStringLiteral("%1"))}));
        for (const QString &extension : RegisteredFileTypeExtensions())
            QCOMPARE(Reg::Value(classKey(extension), {}), QStringList({"REG_SZ", "Zendrel"}));
        QCOMPARE(Reg::Value(classKey(".mp3"), "Zendrel.Backup"), QStringList({"REG_SZ", "Other.mp3"}));
        QCOMPARE(Reg::Value(classKey(".wav"), "Zendrel.Backup").value(0), QStringLiteral("REG_SZ"));
        QCOMPARE(Reg::Value(classKey(".wav"), "Zendrel.Backup").value(1), QString());

        // Registering again keeps the first backup, not "Zendrel".
        QVERIFY(RegisterFileTypes(*registry));
        QCOMPARE(Reg::Value(classKey(".mp3"), "Zendrel.Backup"), QStringList({"REG_SZ", "Other.mp3"}));
        const QString registered = fileTypeKeys();

        UnregisterFileTypes(*CreateZendrelFileTypeRegistry(kProgram));
        QVERIFY(!Reg::Exists(classKey("Zendrel")));
        // Every default is back as it was; the backups stay, for the next registration to overwrite.
        for (const QString &extension : RegisteredFileTypeExtensions()) {
            QVERIFY2(!Reg::Value(classKey(extension), QStringLiteral("Zendrel.Backup")).isEmpty(),
                     qPrintable(extension));
            QCOMPARE(Reg::Reg({"delete", classKey(extension), "/v", "Zendrel.Backup", "/f"}).exitCode, 0);
        }
        QString after;
        for (const QString &name : RegisteredFileTypeExtensions() + QStringList{QStringLiteral("Zendrel")}) {
            // A key that registering made stays, without a default.
            const QString text = Reg::Query(classKey(name), true);
            const bool made = !before.contains(classKey(name).mid(4) + QLatin1Char('\n'));
            if (made && !text.isEmpty())
                QCOMPARE(Reg::Value(classKey(name), {}), QStringList());
            after += name + QStringLiteral(":\n") + (made ? QString() : text);
        }
        QCOMPARE(after, before);
        QVERIFY(registered != before);
    }

    // The default an extension had comes back with its type; one Zendrel did not keep never names the removed class.
    void fileTypesGiveBackEachValue_data() {
        QTest::addColumn<QString>("type"); // of the default before registering; empty: no default
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("restored"); // the default after unregistering; empty: none
        QTest::newRow("none") << QString() << QString() << QStringList();
        QTest::newRow("string") << "REG_SZ"
                                << "Other.mp3" << QStringList({"REG_SZ", "Other.mp3"});
        QTest::newRow("expandable") << "REG_EXPAND_SZ"
                                    << "%SystemRoot%\\Other" << QStringList({"REG_EXPAND_SZ", "%SystemRoot%\\Other"});
        QTest::newRow("number") << "REG_DWORD"
                                << "5" << QStringList({"REG_DWORD", "0x5"});
        QTest::newRow("ours, no backup") << "REG_SZ"
                                         << "Zendrel" << QStringList();
    }
    void fileTypesGiveBackEachValue() {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QFETCH(QStringList, restored);
        const QString mp3 = classKey(QStringLiteral(".mp3"));
        QVERIFY(Reg::Delete(mp3));
        if (!type.isEmpty())
            QVERIFY(Reg::AddValue(mp3, {}, type, data));
        const auto registry = CreateZendrelFileTypeRegistry(kProgram);
        QVERIFY(RegisterFileTypes(*registry));
        QCOMPARE(Reg::Value(mp3, {}), QStringList({"REG_SZ", "Zendrel"}));
        UnregisterFileTypes(*registry);
        QCOMPARE(Reg::Value(mp3, {}), restored);
        if (data != QLatin1String("Zendrel"))
            QCOMPARE(Reg::Value(mp3, QStringLiteral("Zendrel.Backup")).value(0),
                     type.isEmpty() ? QStringLiteral("REG_SZ") : type);
    }

    void fileTypesLeaveOthersAlone() {
        for (const QString &extension : RegisteredFileTypeExtensions())
            QVERIFY(Reg::Delete(classKey(extension)));
        // Another program took .wav after us: unregistering leaves it and its backup.
        const auto registry = CreateZendrelFileTypeRegistry(kProgram);
        QVERIFY(RegisterFileTypes(*registry));
        QVERIFY(Reg::AddString(classKey(".wav"), {}, QStringLiteral("Later.wav")));
        UnregisterFileTypes(*registry);
        QCOMPARE(Reg::Value(classKey(".wav"), {}), QStringList({"REG_SZ", "Later.wav"}));
        QCOMPARE(Reg::Value(classKey(".mp3"), {}), QStringList());
    }

    void screenStaysOnWhileHeld() {
        // A state without ES_CONTINUOUS changes nothing of the one in force and tells it.
        const auto displayRequired = [] {
            const EXECUTION_STATE state = ::SetThreadExecutionState(0);
            return (state & (ES_CONTINUOUS | ES_DISPLAY_REQUIRED)) == (ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
        };
        {
            ScreenSaverInhibitor inhibitor;
            inhibitor.hold(QStringLiteral("a film"));
            inhibitor.hold(QStringLiteral("the same film"));
            QVERIFY(inhibitor.isHeld());
            QVERIFY(displayRequired());
            inhibitor.release();
            QVERIFY(!inhibitor.isHeld());
            QVERIFY(!displayRequired());
            inhibitor.hold(QStringLiteral("a film"));
            QVERIFY(displayRequired());
        }
        // The object's end lets the screen blank again.
        QVERIFY(!displayRequired());
    }

    void namedMutexIsTheInstance() {
        const QString name = QStringLiteral("ZendrelOrvantaTest") + QString::number(QCoreApplication::applicationPid());
        InstanceLock first(name);
        InstanceLock second(name);
        QCOMPARE(first.tryAcquire(), InstanceLock::Result::Acquired);
        QCOMPARE(second.tryAcquire(), InstanceLock::Result::HeldByOther);
        QVERIFY(!second.isHeld());
        first.release();
        QCOMPARE(second.tryAcquire(), InstanceLock::Result::Acquired);
    }

    void socketNameFollowsTheWorld() {
        const QString name = QStringLiteral("ZendrelCommandLineMessage");
        const QString standard = RuntimeSocketPath(name);
        QVERIFY(standard.startsWith(name + QLatin1Char('-')));
        QCOMPARE(RuntimeSocketPath(name), standard);
        QTemporaryDir world;
        qputenv("XDG_RUNTIME_DIR", world.path().toUtf8());
        const QString other = RuntimeSocketPath(name);
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(other != standard);
    }

    void priorityClass() {
        QVERIFY(SetPriorityClass(TPriorityClass::High));
        QCOMPARE(::GetPriorityClass(::GetCurrentProcess()), DWORD(HIGH_PRIORITY_CLASS));
        QVERIFY(SetPriorityClass(TPriorityClass::Normal));
        QCOMPARE(::GetPriorityClass(::GetCurrentProcess()), DWORD(NORMAL_PRIORITY_CLASS));
    }

    void librariesBesideTheProgram() {
        SharedLibrary mpv;
        QVERIFY2(mpv.load("libmpv-2.dll"), qPrintable(mpv.error()));
        QVERIFY(mpv.symbol("mpv_create"));
        QVERIFY(!mpv.symbol("no_such_symbol"));
        SharedLibrary missing;
        QVERIFY(!missing.load("zendrel-no-such-library.dll"));
        QVERIFY(!missing.error().isEmpty());

        PlayerModule player;
        QVERIFY2(player.load(QStringLiteral("libzendrel-player.dll"), {QStringLiteral(".")}, kPlayerEntryName),
                 qPrintable(player.error()));
        QVERIFY(player.entry());
        PlayerModule none;
        QVERIFY(!none.load(QStringLiteral("no-player.dll"), {QStringLiteral(".")}, kPlayerEntryName));
        QVERIFY(none.error().startsWith(QStringLiteral("no ")));
    }

    void filesReplacedWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.m3u"));
        QVERIFY(!FileExists(path));
        QCOMPARE(ReadRegularFile(path, 1024).status, ReadStatus::Missing);
        QString error;
        QVERIFY2(WriteFileAtomically(path, "one\r\n", &error), qPrintable(error));
        QVERIFY2(WriteFileAtomically(path, "two\r\n", &error), qPrintable(error));
        const FileRead read = ReadRegularFile(path, 1024);
        QCOMPARE(read.status, ReadStatus::Ok);
        QCOMPARE(read.bytes, QByteArray("two\r\n"));
        QCOMPARE(ReadRegularFile(path, 2).status, ReadStatus::TooLarge);
        QVERIFY(FileExists(path) && !IsDirectory(path));
        QVERIFY(StampOf(path).regular);
        // Only the file itself and no temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.m3u")});
        // A folder is neither read nor replaced.
        QVERIFY(IsDirectory(dir.path()));
        QCOMPARE(ReadRegularFile(dir.path(), 1024).status, ReadStatus::NotRegular);
        QVERIFY(!WriteFileAtomically(dir.path(), "x", &error));
    }

    void shellRefusesAnUnknownScheme() {
        QVERIFY(!UrlOpener().Open(QString()));
        QVERIFY(!UrlOpener().Open(QStringLiteral("zendrel-no-such-scheme:nothing")));
    }
};

QTEST_GUILESS_MAIN(TstWinPlatform)
#include "tst_winplatform.moc"
