// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class TestWorld;

// Starts build/zendrel in a test's private world (offscreen unless asked).
namespace PlayerProcess {

QString binary();
// Environment for the player: the world's variables, offscreen platform.
QProcessEnvironment environment(const TestWorld &world, bool offscreen = true);
// Starts a player process; the caller owns it (give it a parent or keep it).
QProcess *start(const TestWorld &world, const QStringList &arguments, const QString &workingDirectory = QString(),
                QObject *parent = nullptr, bool offscreen = true);
// The hand-off socket of the world's running instance.
QString socketPath(const TestWorld &world);
// Waits until the instance listens and has run its first tick.
bool waitUntilRunning(const TestWorld &world, QProcess *process, int timeoutMs = 15000);
// Ends an instance as the session would (SIGTERM) and waits for it.
bool stop(QProcess *process, int timeoutMs = 10000);

// The stored captions that name an item, in the order they came, until `items`
// were seen and the caption went back to "Zendrel" (then *rested is true), the
// player ended, or 30 s passed.
QStringList namedCaptions(const TestWorld &world, QProcess *player, qsizetype items, bool *rested = nullptr);

} // namespace PlayerProcess
