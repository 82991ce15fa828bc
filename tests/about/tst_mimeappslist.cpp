// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MimeAppsList.h"

#include <QTest>

namespace {
const QByteArray kMixed = "# kept as it is\n"
                          "[Added Associations]\n"
                          "audio/mpeg=added.desktop;\n"
                          "\n"
                          "[Default Applications]\n"
                          "audio/mpeg=other.desktop\n"
                          "video/mpeg=other.desktop;\n"
                          "# a comment that ends the group\n"
                          "\n"
                          "[Foreign Group]\n"
                          "key = value ; with = signs\n";
} // namespace

class TestMimeAppsList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the entry that is set or removed changes; every other byte stays.
    void editsOneLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("after");
        QByteArray replaced = kMixed;
        replaced.replace("audio/mpeg=other.desktop\n", "audio/mpeg=zendrel.desktop\n");
        QTest::newRow("replaced in place") << kMixed << false << "audio/mpeg" << replaced;
        QByteArray added = kMixed;
        added.replace("video/mpeg=other.desktop;\n", "video/mpeg=other.desktop;\naudio/x-wav=zendrel.desktop\n");
        QTest::newRow("added after the group's last entry") << kMixed << false << "audio/x-wav" << added;
        QByteArray removed = kMixed;
        removed.replace("audio/mpeg=other.desktop\n", "");
        QTest::newRow("removed") << kMixed << true << "audio/mpeg" << removed;
        QTest::newRow("removing what is not there") << kMixed << true << "audio/x-wav" << kMixed;
        QTest::newRow("group made at the end") << QByteArray("[Added Associations]\na=b;\n") << false << "audio/mpeg"
                                               << QByteArray("[Added Associations]\na=b;\n\n[Default "
                                                             "Applications]\naudio/mpeg=zendrel.desktop\n");
        QTest::newRow("empty file") << QByteArray() << false << "audio/mpeg"
                                    << QByteArray("[Default Applications]\naudio/mpeg=zendrel.desktop\n");
        QTest::newRow("no final newline") << QByteArray("[Default Applications]\na/b=o.desktop") << false << "c/d"
                                          << QByteArray("[Default Applications]\na/b=o.desktop\nc/d=zendrel.desktop\n");
        QTest::newRow("empty group") << QByteArray("[Default Applications]\n[Next]\n") << false << "a/b"
                                     << QByteArray("[Default Applications]\na/b=zendrel.desktop\n[Next]\n");
        QTest::newRow("duplicates leave one")
            << QByteArray("[Default Applications]\na/b=x\nc/d=y\na/b=z\n") << false << "a/b"
            << QByteArray("[Default Applications]\na/b=zendrel.desktop\nc/d=y\n");
        QTest::newRow("carriage returns kept")
            << QByteArray("[Default Applications]\r\na/b=x\r\nc/d=y\r\n") << false << "a/b"
            << QByteArray("[Default Applications]\r\na/b=zendrel.desktop\r\nc/d=y\r\n");
        QTest::newRow("blanks around the equals sign")
            << QByteArray("[Default Applications]\n  a/b = x \n") << false << "a/b"
            << QByteArray("[Default Applications]\na/b=zendrel.desktop\n");
    }
    void editsOneLine() {
        QFETCH(QByteArray, before);
        QFETCH(bool, remove);
        QFETCH(QString, type);
        QFETCH(QByteArray, after);
        TMimeAppsList list(before);
        QVERIFY(!list.Modified());
        if (remove)
            list.RemoveDefault(type);
        else
            list.SetDefault(type, QStringLiteral("zendrel.desktop"));
        QCOMPARE(list.Contents(), after);
        QCOMPARE(list.Modified(), after != before);
    }

    void readsDefaults_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value"); // null: no entry
        QTest::newRow("entry") << kMixed << "video/mpeg"
                               << "other.desktop;";
        QTest::newRow("other groups do not count")
            << QByteArray("[Added Associations]\na/b=x;\n") << "a/b" << QString();
        QTest::newRow("a comment is no entry") << QByteArray("[Default Applications]\n#a/b=x\n") << "a/b" << QString();
        QTest::newRow("the last of two counts") << QByteArray("[Default Applications]\na/b=x\na/b=y\n") << "a/b"
                                                << "y";
        QTest::newRow("group named twice")
            << QByteArray("[Default Applications]\nc/d=1\n[X]\na/b=2\n[Default Applications]\na/b=3\n") << "a/b"
            << "3";
        QTest::newRow("blanks trimmed") << QByteArray("[Default Applications]\r\na/b = x \r\n") << "a/b"
                                        << "x";
    }
    void readsDefaults() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, type);
        QFETCH(QString, value);
        const std::optional<QString> read = TMimeAppsList(contents).Default(type);
        QCOMPARE(read.has_value(), !value.isNull());
        if (read)
            QCOMPARE(*read, value);
    }

    void firstId_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("id");
        QTest::newRow("one") << "zendrel.desktop"
                             << "zendrel.desktop";
        QTest::newRow("list") << "zendrel.desktop;other.desktop;"
                              << "zendrel.desktop";
        QTest::newRow("leading separator") << ";other.desktop"
                                           << "other.desktop";
        QTest::newRow("empty") << ""
                               << "";
    }
    void firstId() {
        QFETCH(QString, value);
        QFETCH(QString, id);
        QCOMPARE(TMimeAppsList::FirstId(value), id);
    }
};

QTEST_GUILESS_MAIN(TestMimeAppsList)
#include "tst_mimeappslist.moc"
