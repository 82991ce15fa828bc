// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Banner.h"

#include <QImage>
#include <QTest>

namespace {

const QStringList kLines = {QStringLiteral("Zendrel is the wrapper"),
                            QStringLiteral("of Microsoft ActiveMovie"),
                            QStringLiteral("control."),
                            QString(),
                            QStringLiteral("Zendrel allows you control"),
                            QStringLiteral("ActiveMovie manually or"),
                            QStringLiteral("through playlists.")};

bool isText(const QColor &c) {
    return c.red() > 128 && c.green() > 128 && c.blue() < 100;
}

// The rows and columns where text was drawn: top row, leftmost and rightmost column; -1 when none.
struct Ink {
    int top = -1;
    int left = -1;
    int right = -1;
};
Ink inkOf(const QImage &image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isText(image.pixelColor(x, y))) {
                if (ink.top < 0)
                    ink.top = y;
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                ink.right = qMax(ink.right, x);
            }
    return ink;
}

} // namespace

class TestBanner : public QObject {
    Q_OBJECT

    void setUp(TBanner &banner) {
        QPalette palette = banner.palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 128));
        palette.setColor(QPalette::WindowText, Qt::yellow);
        banner.setPalette(palette);
        banner.resize(167, 51);
        banner.SetLines(kLines);
    }

private Q_SLOTS:
    void movesUpFourPixelsAStepAndWraps() {
        TBanner banner;
        setUp(banner);
        QCOMPARE(banner.Step(), 4);
        const int start = banner.height();
        QCOMPARE(banner.Offset(), start);
        const int textHeight = int(kLines.size()) * banner.fontMetrics().lineSpacing();
        int previous = start;
        bool wrapped = false;
        for (int i = 0; i < 1000 && !wrapped; ++i) {
            banner.Advance();
            if (banner.Offset() == start) {
                // Back at the bottom only once the last line has left at the top.
                QVERIFY(previous - 4 + textHeight <= 0);
                wrapped = true;
                continue;
            }
            QCOMPARE(banner.Offset(), previous - 4);
            QVERIFY(banner.Offset() + textHeight > 0);
            previous = banner.Offset();
        }
        QVERIFY(wrapped);
        banner.Advance();
        QCOMPARE(banner.Offset(), start - 4);
    }

    void drawsCentredTextWhereItStands() {
        TBanner banner;
        setUp(banner);
        QCOMPARE(inkOf(banner.grab().toImage()).top, -1); // still below the bottom edge
        for (int i = 0; i < 6; ++i)
            banner.Advance();
        const Ink before = inkOf(banner.grab().toImage());
        QVERIFY(before.top >= 0);
        QVERIFY(qAbs(before.left - (banner.width() - 1 - before.right)) <= 2);
        banner.Advance();
        QCOMPARE(inkOf(banner.grab().toImage()).top, before.top - 4);
    }

    void scrollsByItselfWhenShown() {
        TBanner banner;
        setUp(banner);
        banner.show();
        const int start = banner.Offset();
        QTRY_VERIFY(banner.Offset() < start);
    }
};

QTEST_MAIN(TestBanner)
#include "tst_banner.moc"
