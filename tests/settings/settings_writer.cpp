// SPDX-License-Identifier: GPL-3.0-or-later
// Writes two values of the settings store in a loop, alternating between an
// "old" and a "new" generation, until it is killed. With "--once VALUE" it
// writes the caption once instead and prints the error it raised, if any.
#include "foundation/EZendrelError.h"
#include "settings/RegIniFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const TRegIniFile store;
    if (argc == 3 && qstrcmp(argv[1], "--once") == 0) {
        try {
            store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString::fromLocal8Bit(argv[2]));
        } catch (const EZendrelError &error) {
            std::printf("%s", qPrintable(error.message()));
            return 1;
        }
        return 0;
    }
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
