// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopEntry.h"

#include <QTest>

class TestDesktopEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The Exec value as it stands in the file, and what a launcher reads back from it.
    void execEscaping_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain path") << QStringLiteral("/usr/bin/zendrel") << QStringLiteral("/usr/bin/zendrel %f");
        QTest::newRow("spaces") << QStringLiteral("/opt/Zendrel Player/zendrel")
                                << QStringLiteral("\"/opt/Zendrel Player/zendrel\" %f");
        QTest::newRow("double quote") << QStringLiteral("/opt/say\"hi/zendrel")
                                      << QStringLiteral("\"/opt/say\\\\\"hi/zendrel\" %f");
        QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/zendrel")
                                << QStringLiteral("\"/opt/\\\\$HOME/zendrel\" %f");
        QTest::newRow("backslash") << QStringLiteral("/opt/back\\slash/zendrel")
                                   << QStringLiteral("\"/opt/back\\\\\\\\slash/zendrel\" %f");
        QTest::newRow("backtick") << QStringLiteral("/opt/tick`tock/zendrel")
                                  << QStringLiteral("\"/opt/tick\\\\`tock/zendrel\" %f");
        QTest::newRow("single quote") << QStringLiteral("/opt/it's/zendrel")
                                      << QStringLiteral("\"/opt/it's/zendrel\" %f");
        QTest::newRow("percent") << QStringLiteral("/opt/100%/zendrel") << QStringLiteral("/opt/100%%/zendrel %f");
        QTest::newRow("newline") << QStringLiteral("/opt/a\nb/zendrel") << QStringLiteral("\"/opt/a\\nb/zendrel\" %f");
    }
    void execEscaping() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(DesktopEntryExec(program), exec);
        const auto read = DesktopEntryExecArguments(exec);
        QVERIFY(read.has_value());
        QCOMPARE(*read, (QStringList{program, QStringLiteral("%f")}));
    }

    void readsWhatLaunchersRead_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("blanks between arguments") << QStringLiteral("  a \t b  %U ") << QStringList{"a", "b", "%U"};
        QTest::newRow("quoted and plain run together")
            << QStringLiteral("pre\"fix a\"post x") << QStringList{"prefix apost", "x"};
        QTest::newRow("empty quotes") << QStringLiteral("prog \"\"") << QStringList{"prog", ""};
        QTest::newRow("string escape for a space") << QStringLiteral("\\sprog") << QStringList{"prog"};
        QTest::newRow("literal percent") << QStringLiteral("prog 100%%") << QStringList{"prog", "100%"};
    }
    void readsWhatLaunchersRead() {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        const auto read = DesktopEntryExecArguments(exec);
        QVERIFY(read.has_value());
        QCOMPARE(*read, arguments);
    }

    void refusesMalformedValues_data() {
        QTest::addColumn<QString>("exec");
        QTest::newRow("unterminated quote") << QStringLiteral("\"/opt/a b %f");
        QTest::newRow("unknown string escape") << QStringLiteral("/opt/\\q %f");
        QTest::newRow("lone backslash at the end") << QStringLiteral("/opt/a\\");
    }
    void refusesMalformedValues() {
        QFETCH(QString, exec);
        QVERIFY(!DesktopEntryExecArguments(exec).has_value());
    }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
