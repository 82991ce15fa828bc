// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryFile>

namespace {
const char *const kVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                  "XDG_CACHE_HOME", "XDG_STATE_HOME",  "MPV_HOME"};
}

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) {
    m_savedHome = qgetenv("HOME");
    apply(options);
}

TestWorld::~TestWorld() {
    if (!m_savedHome.isEmpty())
        qputenv("HOME", m_savedHome);
}

QString TestWorld::home() const {
    return root() + QStringLiteral("/home");
}
QString TestWorld::configHome() const {
    return home() + QStringLiteral("/.config");
}
QString TestWorld::dataHome() const {
    return home() + QStringLiteral("/.local/share");
}
QString TestWorld::stateHome() const {
    return home() + QStringLiteral("/.local/state");
}
QString TestWorld::runtimeDir() const {
    return root() + QStringLiteral("/run");
}
QString TestWorld::mpvHome() const {
    return root() + QStringLiteral("/mpv");
}
QString TestWorld::files() const {
    return root() + QStringLiteral("/files");
}
QString TestWorld::settingsPath() const {
    return configHome() + QStringLiteral("/Orvanta Software.conf");
}

void TestWorld::apply(const Options &options) {
    QDir().mkpath(home());
    QDir().mkpath(files());
    QDir().mkpath(mpvHome());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile conf(mpvHome() + QStringLiteral("/mpv.conf"));
    if (conf.open(QIODevice::WriteOnly)) {
        conf.write("ao=null\n");
        if (options.untimedAudio)
            conf.write("ao-null-untimed=yes\n");
        if (options.nullVideo)
            conf.write("vo=null\n");
    }
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root() + QStringLiteral("/cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
    qputenv("MPV_HOME", QFile::encodeName(mpvHome()));
}

QString TestWorld::storedValue(const QString &section, const QString &name, bool *parsed) const {
    QStringList values = storedValues(section, {name}, parsed);
    return values.isEmpty() ? QString() : values.first();
}

QStringList TestWorld::storedValues(const QString &section, const QStringList &names, bool *parsed) const {
    // QSettings, an independent reader, caches a file by its size and time stamp, which two quick
    // writes of equal length can share: read a fresh copy under a name it has never seen.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/zendrel-settings-XXXXXX.conf"));
    QFile original(settingsPath());
    if (!copy.open() || !original.open(QIODevice::ReadOnly))
        return {};
    copy.write(original.readAll());
    copy.close();
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    QStringList values;
    for (const QString &name : names)
        values << settings.value(section + QLatin1Char('/') + name).toString();
    if (parsed)
        *parsed = settings.status() == QSettings::NoError;
    return values;
}

QStringList TestWorld::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kVariables)
        env.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    return env.toStringList();
}
