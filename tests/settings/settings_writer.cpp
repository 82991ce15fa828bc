// SPDX-License-Identifier: GPL-3.0-or-later
// Writes two values of the settings store in a loop, alternating between an
// "old" and a "new" generation, until it is killed.
#include "settings/RegIniFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const TRegIniFile store;
    for (int round = 0;; ++round) {
        const QString value = (round % 2 == 0) ? QStringLiteral("new") : QStringLiteral("old");
        // A long value makes each write take long enough to be caught half-way.
        store.WriteValues(QStringLiteral("Zendrel"),
                          {{QStringLiteral("Caption"), value + QString(4096, QLatin1Char('x'))},
                           {QStringLiteral("Generation"), value}});
        std::printf("w\n");
        std::fflush(stdout);
    }
}
