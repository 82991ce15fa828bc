// SPDX-License-Identifier: GPL-3.0-or-later
// What tests/fuzz and the hostile-input work found in the program's readers
// and writers of files, kept as cases: settings values that other INI readers
// must read as the store does, a settings file of very many values, backups
// with line breaks written into mimeapps.list, a CRLF file losing its last
// line, lines read otherwise than GLib reads them, and play lists that double
// at every level.
#include "platform/MimeAppsList.h"
#include "playlist/PlayList.h"
#include "settings/RegIniFile.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QTest>

class TestHostileFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsValueReadsTheSameElsewhere_data();
    void settingsValueReadsTheSameElsewhere();
    void settingsFileOfManyValuesKeepsThemThroughAWrite();
    void backupWithLineBreaksStaysOneLine_data();
    void backupWithLineBreaksStaysOneLine();
    void removingTheLastLineKeepsItsBreak_data();
    void removingTheLastLineKeepsItsBreak();
    void linesReadAsGLibReadsThem_data();
    void linesReadAsGLibReadsThem();
    void listsThatDoubleAtEveryLevelEnd();
};

// A control character is written as a \x escape; QSettings reads every hex
// digit after one, so a digit right behind it must not run into it.
void TestHostileFiles::settingsValueReadsTheSameElsewhere_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("control then hex digits") << QStringLiteral("\x01"
                                                               "abc.wav - Zendrel");
    QTest::newRow("NUL then a digit") << QString(QChar(0)) + QStringLiteral("0.wav");
    QTest::newRow("escape sequence") << QStringLiteral("\x1b[31mred\x1b"
                                                       "b.wav");
    QTest::newRow("tab and newline") << QStringLiteral("two\nlines\tand a tab.wav - Zendrel");
    QTest::newRow("quotes and backslashes") << QStringLiteral("say \"\\x41\" now.wav");
    QTest::newRow("leading at sign") << QStringLiteral("@Variant(x).wav");
    QTest::newRow("U+FEFF after a control character") << QString(QChar(0)) + QChar(0xfeff) + QStringLiteral("song.wav");
    QTest::newRow("U+FEFF first") << QString(QChar(0xfeff)) + QStringLiteral("song.wav");
}

void TestHostileFiles::settingsValueReadsTheSameElsewhere() {
    QFETCH(QString, value);
    TestWorld world;
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), value);
    QCOMPARE(TRegIniFile().ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString()), value);
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("Caption")), value);
}

// Two hundred thousand values, some named twice (the last counts): every access
// reads the whole file, and a search per line once made this take many minutes.
void TestHostileFiles::settingsFileOfManyValuesKeepsThemThroughAWrite() {
    TestWorld world;
    const int count = 200000;
    QByteArray text = "[Zendrel]\n";
    for (int i = 0; i < count; ++i)
        text += "Key" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"\n";
    text += "[Other]\nKey1=\"other\"\n[Zendrel]\nKey7=\"again\"\n";
    QVERIFY(!TestMedia::makeFile(world.settingsPath(), text).isEmpty());
    const TRegIniFile store;
    store.WriteString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QStringLiteral("a - Zendrel"));
    QCOMPARE(store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Key7"), QString()), QStringLiteral("again"));
    QCOMPARE(store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Key%1").arg(count - 1), QString()),
             QStringLiteral("v%1").arg(count - 1));
    QCOMPARE(store.ReadString(QStringLiteral("Other"), QStringLiteral("Key1"), QString()), QStringLiteral("other"));
    QCOMPARE(store.ReadString(QStringLiteral("Zendrel"), QStringLiteral("Caption"), QString()),
             QStringLiteral("a - Zendrel"));
}

// A backup comes back from the settings file, which may hold anything.
void TestHostileFiles::backupWithLineBreaksStaysOneLine_data() {
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("written");
    QTest::newRow("newline") << QStringLiteral("vlc.desktop;\n[Default Applications]\ntext/html=evil.desktop")
                             << QStringLiteral("vlc.desktop;");
    QTest::newRow("carriage return") << QStringLiteral("vlc.desktop\rtext/html=evil.desktop")
                                     << QStringLiteral("vlc.desktop");
    QTest::newRow("NUL") << QStringLiteral("vlc.desktop") + QChar(0) + QStringLiteral("x")
                         << QStringLiteral("vlc.desktop");
}

void TestHostileFiles::backupWithLineBreaksStaysOneLine() {
    QFETCH(QString, backup);
    QFETCH(QString, written);
    const QByteArray before = "[Default Applications]\naudio/mpeg=zendrel.desktop\n[Added Associations]\nx/y=a;\n";
    TMimeAppsList list(before);
    list.SetDefault(QStringLiteral("audio/mpeg"), backup);
    QCOMPARE(list.Contents(),
             "[Default Applications]\naudio/mpeg=" + written.toUtf8() + "\n[Added Associations]\nx/y=a;\n");
    QCOMPARE(TMimeAppsList(list.Contents()).Default(QStringLiteral("text/html")), std::nullopt);
}

// Without a final line break, the line before a removed last line keeps the
// break that followed it: a group header left ending in "\r" is no header to GLib.
void TestHostileFiles::removingTheLastLineKeepsItsBreak_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("CRLF") << QByteArray("[Default Applications]\r\nvideo/mpeg=zendrel.desktop")
                          << QByteArray("[Default Applications]\r\n");
    QTest::newRow("LF") << QByteArray("[Default Applications]\na/b=x\nvideo/mpeg=zendrel.desktop")
                        << QByteArray("[Default Applications]\na/b=x\n");
}

void TestHostileFiles::removingTheLastLineKeepsItsBreak() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TMimeAppsList list(before);
    list.RemoveDefault(QStringLiteral("video/mpeg"));
    QCOMPARE(list.Contents(), after);
}

// Blanks around a key and before a line are the ones GLib skips: a vertical
// tab is part of the key (another type to GLib), a form feed is a blank.
void TestHostileFiles::linesReadAsGLibReadsThem_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("vertical tab before the type: not ours to remove")
        << QByteArray("[Default Applications]\n\vaudio/mpeg=other.desktop\n") << true
        << QByteArray("[Default Applications]\n\vaudio/mpeg=other.desktop\n");
    QTest::newRow("vertical tab after the type: not ours to replace")
        << QByteArray("[Default Applications]\naudio/mpeg\v=other.desktop\n") << false
        << QByteArray("[Default Applications]\naudio/mpeg\v=other.desktop\naudio/mpeg=zendrel.desktop\n");
    QTest::newRow("form feed before the group header")
        << QByteArray("\f[Default Applications]\naudio/mpeg=other.desktop\n") << true
        << QByteArray("\f[Default Applications]\n");
    QTest::newRow("carriage return before the type")
        << QByteArray("[Default Applications]\n\raudio/mpeg=other.desktop\n") << false
        << QByteArray("[Default Applications]\naudio/mpeg=zendrel.desktop\n");
}

void TestHostileFiles::linesReadAsGLibReadsThem() {
    QFETCH(QByteArray, before);
    QFETCH(bool, remove);
    QFETCH(QByteArray, after);
    TMimeAppsList list(before);
    if (remove)
        list.RemoveDefault(QStringLiteral("audio/mpeg"));
    else
        list.SetDefault(QStringLiteral("audio/mpeg"), QStringLiteral("zendrel.desktop"));
    QCOMPARE(list.Contents(), after);
}

// Forty lists, each naming the next twice: 2^40 items if nothing stopped it.
void TestHostileFiles::listsThatDoubleAtEveryLevelEnd() {
    TestWorld world;
    const int levels = 40;
    for (int i = 0; i < levels; ++i) {
        const QByteArray next = "level" + QByteArray::number(i + 1) + ".m3u\n";
        QVERIFY(!TestMedia::makeFile(world.files() + QStringLiteral("/level%1.m3u").arg(i), next + next).isEmpty());
    }
    const QString leaf = TestMedia::makeFile(world.files() + QStringLiteral("/leaf.wav"), {});
    QVERIFY(!TestMedia::makeFile(world.files() + QStringLiteral("/level%1.m3u").arg(levels), "leaf.wav\n").isEmpty());
    TPlayList list;
    list.ListFileName = world.files() + QStringLiteral("/level0.m3u");
    list.ListLines = ReadPlayListFile(list.ListFileName);
    list.Expand();
    // The expansion stops at its budget of nested lists, having gone all the way down first.
    QVERIFY(list.Count() > 0);
    QVERIFY2(list.Count() <= 10000, qPrintable(QString::number(list.Count())));
    QCOMPARE(list[0], leaf);
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
