// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private, empty HOME and XDG world for one test: settings, the instance
// lock, the hand-off socket and mpv's configuration all land inside it.
// mpv plays to null outputs (untimed unless asked otherwise).
class TestWorld {
public:
    struct Options {
        bool nullVideo = true;
        bool untimedAudio = true;
    };
    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld &) = delete;
    TestWorld &operator=(const TestWorld &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString home() const;
    QString configHome() const;
    QString dataHome() const;
    QString stateHome() const;
    QString runtimeDir() const;
    QString mpvHome() const;
    // A folder for the test's own files (media, play lists).
    QString files() const;
    QString settingsPath() const;

    // Reads a value of the settings file as a text, without the store's code;
    // *parsed tells whether the whole file parsed.
    QString storedValue(const QString &section, const QString &name, bool *parsed = nullptr) const;
    // Several values from one read of the file, so a player writing meanwhile cannot mix two states.
    QStringList storedValues(const QString &section, const QStringList &names, bool *parsed = nullptr) const;

    // Environment for child processes started by the test.
    QStringList environment() const;

private:
    void apply(const Options &options);
    QTemporaryDir m_dir;
    QByteArray m_savedHome;
};
