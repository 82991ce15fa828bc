// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the settings store in a loop until it is killed: each write replaces
// a whole generation of values (the caption, fifteen recent files and the
// generation's number) in one store write, then reports the number on stdout.
// It goes on from the generation the file holds.
#include "settings/RegIniFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const TRegIniFile store;
    const QString section = QStringLiteral("Zendrel");
    for (int generation = store.ReadInteger(section, QStringLiteral("Generation"), 0) + 1;; ++generation) {
        const QString tag = QString::number(generation);
        QList<QPair<QString, QString>> values{
            {QStringLiteral("Caption"), tag + QStringLiteral(" - Zendrel ") + QString(2048, QLatin1Char('c'))},
            {QStringLiteral("Generation"), tag}};
        for (int i = 0; i < 15; ++i)
            values.append(
                {QStringLiteral("Recent%1").arg(i), QStringLiteral("/media/%1/track %2.wav").arg(tag).arg(i)});
        store.WriteValues(section, values);
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
