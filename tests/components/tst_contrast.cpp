// SPDX-License-Identifier: GPL-3.0-or-later
// Readable colours on any background: the ratios the windows' colours and focus frames rely on.
#include "components/Contrast.h"

#include <QTest>

class TestContrast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void readableKeepsOrReaches_data();
    void readableKeepsOrReaches();
    void focusFrameStandsOut_data();
    void focusFrameStandsOut();
};

void TestContrast::ratioOfKnownPairs_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
    QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white) << 16.0;
    QTest::newRow("teal on white") << QColor(0, 128, 128) << QColor(Qt::white) << 4.77;
}

void TestContrast::ratioOfKnownPairs() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 0.02, qPrintable(QString::number(Contrast::ratio(a, b))));
    QCOMPARE(Contrast::ratio(a, b), Contrast::ratio(b, a));
}

void TestContrast::readableKeepsOrReaches_data() {
    QTest::addColumn<QColor>("intent");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::newRow("navy on white: kept") << QColor(0, 0, 128) << QColor(Qt::white) << true;
    QTest::newRow("navy on dark grey: lighter") << QColor(0, 0, 128) << QColor(0x30, 0x30, 0x30) << false;
    QTest::newRow("teal on black: lighter") << QColor(0, 128, 128) << QColor(Qt::black) << false;
    QTest::newRow("yellow on white: darker") << QColor(Qt::yellow) << QColor(Qt::white) << false;
    QTest::newRow("grey on mid grey: either way") << QColor(0x70, 0x70, 0x70) << QColor(0x77, 0x77, 0x77) << false;
    QTest::newRow("navy on navy") << QColor(0, 0, 128) << QColor(0, 0, 128) << false;
}

void TestContrast::readableKeepsOrReaches() {
    QFETCH(QColor, intent);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor shown = Contrast::readable(intent, background);
    QVERIFY2(Contrast::ratio(shown, background) >= Contrast::kText, qPrintable(shown.name()));
    QCOMPARE(shown == intent, kept);
    // Of the same intent: a changed colour keeps its hue where it has one.
    if (!kept && intent.hsvHue() >= 0 && shown.hsvHue() >= 0 && shown.saturation() > 0)
        QVERIFY2(qAbs(shown.hsvHue() - intent.hsvHue()) <= 2, qPrintable(shown.name()));
}

void TestContrast::focusFrameStandsOut_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlight");
    QTest::newRow("light, blue highlight") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::black) << QColor(0x30, 0x8C, 0xC6);
    QTest::newRow("light, pale highlight") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::black) << QColor(0xC0, 0xD8, 0xF0);
    QTest::newRow("dark") << QColor(0x30, 0x30, 0x30) << QColor(0xEE, 0xEE, 0xEE) << QColor(0x2A, 0x82, 0xDA);
    QTest::newRow("high contrast") << QColor(Qt::black) << QColor(Qt::white) << QColor(0, 0, 0x80);
}

void TestContrast::focusFrameStandsOut() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, highlight);
    const QColor frame = Contrast::focusFrame(palette, window);
    QVERIFY2(Contrast::ratio(frame, window) >= Contrast::kLarge, qPrintable(frame.name()));
    if (Contrast::ratio(highlight, window) >= Contrast::kLarge)
        QCOMPARE(frame, highlight);
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
