// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store reading a hostile settings file. Besides not crashing:
// what the reader makes of any file is written back unchanged by the next
// write (nothing of the user's file is lost or altered by a write of another
// value), the store's reads give what the reader found, and a value the
// program writes reads back the same through QSettings, the INI dialect the
// file keeps to for other tools.
#include "settings/IniFile.h"
#include "settings/RegIniFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>

namespace {

const QString kSection = QStringLiteral("Zendrel");

QString describe(const TIniFile &file) {
    QString text;
    for (const TIniFile::Section &section : file.sections()) {
        text += QLatin1Char('[') + fuzzShow(section.name) + QStringLiteral("] ");
        for (const auto &[name, value] : section.values)
            text += fuzzShow(name) + QLatin1Char('=') + fuzzShow(value) + QLatin1Char(' ');
    }
    return text;
}

bool sameValues(const TIniFile &a, const TIniFile &b) {
    if (a.sections().size() != b.sections().size())
        return false;
    for (qsizetype i = 0; i < a.sections().size(); ++i) {
        if (a.sections()[i].name != b.sections()[i].name || a.sections()[i].values != b.sections()[i].values)
            return false;
    }
    return true;
}

struct World {
    QTemporaryDir dir;
    World() {
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        QDir().mkpath(dir.path() + QStringLiteral("/config"));
    }
};

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
    file.write(bytes);
}

bool lookupAgrees(const QByteArray &bytes, const TIniFile &read, const QString &section, const QString &name) {
    return TIniFile::lookup(bytes, section, name) == read.value(section, name);
}

// A write of another value keeps everything the reader found.
void checkRewrite(const QByteArray &bytes) {
    const TIniFile read = TIniFile::parse(bytes);
    const QByteArray written = read.serialize();
    const TIniFile reread = TIniFile::parse(written);
    FUZZ_CHECK(sameValues(read, reread), describe(read) + QStringLiteral(" became ") + describe(reread));
    FUZZ_CHECK(reread.serialize() == written, fuzzShow(written));
    // The one-value search finds what the parse does.
    for (const TIniFile::Section &section : read.sections()) {
        for (const auto &[name, value] : section.values)
            FUZZ_CHECK(TIniFile::lookup(bytes, section.name, name) == value, fuzzShow(name));
        // Names as the file spells them too: an escaped key is not its own spelling.
        QStringList probes{QStringLiteral("Absent")};
        for (const QByteArray &line : bytes.split('\n')) {
            if (const qsizetype equals = line.indexOf('='); equals > 0)
                probes.append(QString::fromUtf8(line.left(equals).trimmed()));
        }
        for (const QString &probe : std::as_const(probes))
            FUZZ_CHECK(lookupAgrees(bytes, read, section.name, probe), fuzzShow(probe));
    }

    TIniFile changed = read;
    const QString value = QString::fromUtf8(bytes.right(40));
    changed.setValue(kSection, QStringLiteral("Caption"), value);
    const TIniFile after = TIniFile::parse(changed.serialize());
    FUZZ_CHECK(after.value(kSection, QStringLiteral("Caption")) == value, fuzzShow(value));
    for (const TIniFile::Section &section : read.sections()) {
        for (const auto &[name, old] : section.values) {
            if (section.name != kSection || name != QLatin1String("Caption"))
                FUZZ_CHECK(after.value(section.name, name) == old,
                           fuzzShow(section.name) + QLatin1Char('/') + fuzzShow(name));
        }
    }
}

// The store's reads of the file as it lies on disk.
void checkStore(const QByteArray &bytes) {
    const TRegIniFile store;
    writeFile(store.filePath(), bytes);
    const TIniFile read = TIniFile::parse(bytes);
    for (const TIniFile::Section &section : read.sections()) {
        FUZZ_CHECK(store.SectionExists(section.name), fuzzShow(section.name));
        for (const auto &[name, value] : section.values) {
            FUZZ_CHECK(store.ReadString(section.name, name, QStringLiteral("\x01absent")) == value, fuzzShow(name));
            const int number = store.ReadInteger(section.name, name, 7);
            if (number != 7 || store.ReadInteger(section.name, name, 8) != 8)
                FUZZ_CHECK(TRegIniFile::ParseInteger(QString::number(number), 0) == number, fuzzShow(value));
            FUZZ_CHECK(store.ReadBool(section.name, name, false) == (TRegIniFile::ParseInteger(value, 0) != 0),
                       fuzzShow(value));
        }
    }
}

// Another INI reader sees the values the program writes as the program does.
void checkQSettings(const World &world, const QByteArray &bytes) {
    const QString value = QString::fromUtf8(bytes.left(200));
    TIniFile file;
    file.setValue(kSection, QStringLiteral("Caption"), value);
    file.setValue(kSection, QStringLiteral("Recent0"), QStringLiteral("/m/") + value);
    // QSettings caches a file by its name, size and time: each run reads a new one.
    static int runs = 0;
    const QString path = world.dir.path() + QStringLiteral("/other%1.conf").arg(++runs);
    writeFile(path, file.serialize());
    const QSettings other(path, QSettings::IniFormat);
    FUZZ_CHECK(other.value(QStringLiteral("Zendrel/Caption")).toString() == value,
               fuzzShow(value) + QStringLiteral(" read as ") +
                   fuzzShow(other.value(QStringLiteral("Zendrel/Caption")).toString()));
    FUZZ_CHECK(other.value(QStringLiteral("Zendrel/Recent0")).toString() == QStringLiteral("/m/") + value,
               fuzzShow(value));
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static World world;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRewrite(bytes);
    checkStore(bytes);
    checkQSettings(world, bytes);
    return 0;
}
