// SPDX-License-Identifier: GPL-3.0-or-later
// zendrel.exe as Explorer sees it: its icon, version information and manifest,
// read back from the built file through the system's own calls.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <windows.h>

namespace {

QString program() {
    return QDir::toNativeSeparators(qEnvironmentVariable("ZENDREL_BINARY"));
}

struct Module {
    HMODULE handle = nullptr;
    explicit Module(const QString &path)
        : handle(::LoadLibraryExW(reinterpret_cast<const wchar_t *>(path.utf16()), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Module() {
        if (handle)
            ::FreeLibrary(handle);
    }
    QByteArray resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = ::FindResourceW(handle, name, type);
        if (!found)
            return {};
        HGLOBAL loaded = ::LoadResource(handle, found);
        return QByteArray(static_cast<const char *>(::LockResource(loaded)), int(::SizeofResource(handle, found)));
    }
};

QString versionString(const QByteArray &info, const QString &name) {
    void *value = nullptr;
    UINT length = 0;
    const QString path = QStringLiteral("\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(info.constData(), reinterpret_cast<const wchar_t *>(path.utf16()), &value, &length) ||
        length == 0)
        return {};
    return QString::fromWCharArray(static_cast<const wchar_t *>(value), int(length) - 1);
}

} // namespace

class TstWinExe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFile::exists(program()), qPrintable(program())); }

    void versionInformation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("product") << "ProductName"
                                 << "Zendrel";
        QTest::newRow("company") << "CompanyName"
                                 << "Orvanta Software"; // the settings key's
        QTest::newRow("version") << "ProductVersion" << ZENDREL_VERSION_TEXT;
        QTest::newRow("file") << "OriginalFilename"
                              << "zendrel.exe";
    }
    void versionInformation() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        const QString file = program();
        const auto path = reinterpret_cast<const wchar_t *>(file.utf16());
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
        QVERIFY(size > 0);
        QByteArray info(int(size), '\0');
        QVERIFY(::GetFileVersionInfoW(path, 0, size, info.data()));
        QCOMPARE(versionString(info, name), value);
    }

    void iconInEverySize() {
        const Module exe(program());
        QVERIFY(exe.handle);
        // The group's directory: a header of three words, then 14 bytes per image.
        const QByteArray group = exe.resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
        QVERIFY(group.size() >= 6);
        const int count = qFromLittleEndian<quint16>(group.constData() + 4);
        QCOMPARE(group.size(), 6 + 14 * count);
        QList<int> sizes;
        for (int i = 0; i < count; ++i) {
            const int width = quint8(group[6 + 14 * i]);
            sizes.append(width == 0 ? 256 : width);
        }
        QCOMPARE(sizes, QList<int>({16, 32, 48, 256}));
        // The shell's own road to it.
        const QString file = program();
        HICON large = nullptr;
        QCOMPARE(::ExtractIconExW(reinterpret_cast<const wchar_t *>(file.utf16()), -1, nullptr, nullptr, 0), 1u);
        QCOMPARE(::ExtractIconExW(reinterpret_cast<const wchar_t *>(file.utf16()), 0, &large, nullptr, 1), 1u);
        QVERIFY(large);
        ::DestroyIcon(large);
    }

    void manifest_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("per-monitor DPI") << ">PerMonitorV2, PerMonitor</dpiAwareness>";
        QTest::newRow("Windows 10 and 11") << "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>";
        QTest::newRow("long paths") << ">true</longPathAware>";
        QTest::newRow("UTF-8 code page") << ">UTF-8</activeCodePage>";
        QTest::newRow("no elevation") << "<requestedExecutionLevel level=\"asInvoker\"";
    }
    void manifest() {
        QFETCH(QString, setting);
        const Module exe(program());
        QVERIFY(exe.handle);
        const QString text = QString::fromUtf8(exe.resource(RT_MANIFEST, MAKEINTRESOURCEW(1)));
        QVERIFY2(text.contains(setting), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TstWinExe)
#include "tst_winexe.moc"
