// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathBytes.h"

#include <QTest>

class TestPathBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
};

void TestPathBytes::roundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/m/a b.wav") << QStringLiteral("/m/a b.wav");
    QTest::newRow("UTF-8") << QByteArray("/m/caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xb5.wav")
                           << QStringLiteral("/m/café 日 🎵.wav");
    QTest::newRow("Latin-1 byte") << QByteArray("/m/caf\xe9.wav") << QStringLiteral("/m/caf\uFFFD.wav");
    QTest::newRow("cut sequence") << QByteArray("/m/\xe6\x97.wav") << QStringLiteral("/m/\uFFFD\uFFFD.wav");
    QTest::newRow("overlong slash") << QByteArray("/m/\xc0\xaf") << QStringLiteral("/m/\uFFFD\uFFFD");
    QTest::newRow("encoded surrogate") << QByteArray("/m/\xed\xa0\x80") << QStringLiteral("/m/\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    // A real name in the private range the escapes use is kept as its bytes, never taken for one.
    QTest::newRow("UTF-8 in the escape range")
        << QByteArray("/m/\xef\x9e\x80") << QStringLiteral("/m/\uFFFD\uFFFD\uFFFD");
    QTest::newRow("UTF-8 next to the escape range")
        << QByteArray("/m/\xef\x9d\xbf\xef\xa0\x80") << QStringLiteral("/m/\uF77F\uF800");
    QTest::newRow("every high byte alone") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b)
            all.append(char(b));
        return all;
    }() << QString(128, QChar(QChar::ReplacementCharacter));
}

// Lossless both ways, valid text for any store, and shown with U+FFFD.
void TestPathBytes::roundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString path = PathFromBytes(bytes);
    QCOMPARE(PathToBytes(path), bytes);
    QCOMPARE(PathFromBytes(PathToBytes(path)), path);
    QCOMPARE(QString::fromUtf8(path.toUtf8()), path); // no lone surrogates: the settings file keeps it
    QCOMPARE(PathDisplayText(path), shown);
    QCOMPARE(PathHasRawBytes(path), shown.contains(QChar(QChar::ReplacementCharacter)));
    // A file's URL carries the same bytes.
    QCOMPARE(PathFromFileUrl(FileUrlFromPath(QStringLiteral("/") + path)), QStringLiteral("/") + path);
}

QTEST_GUILESS_MAIN(TestPathBytes)
#include "tst_pathbytes.moc"
