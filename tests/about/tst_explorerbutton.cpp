// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/ExplorerButton.h"

#include <QImage>
#include <QTest>

namespace {

const QColor kParentColour(200, 255, 200);
const QColor kIdleText(160, 0, 0); // legible on the parent as it is
const QColor kActiveText(0, 0, 255);

bool near(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
}

bool contains(const QImage &image, const QColor &colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), colour))
                return true;
    return false;
}

// True when the outermost ring of pixels is all the parent's colour: no frame is drawn.
bool borderIsParent(const QImage &image) {
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, 0) != kParentColour || image.pixelColor(x, image.height() - 1) != kParentColour)
            return false;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(0, y) != kParentColour || image.pixelColor(image.width() - 1, y) != kParentColour)
            return false;
    return true;
}

// The caption pixel that stands out most from the page.
QColor strongest(const QImage &image, const QColor &page) {
    QColor best = page;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (TIEButton::Contrast(image.pixelColor(x, y), page) > TIEButton::Contrast(best, page))
                best = image.pixelColor(x, y);
    return best;
}

} // namespace

class TestExplorerButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Idle: the parent shows through, no frame, the caption in the disabled-text colour.
    // Under the mouse: a frame, the caption in the ordinary button-text colour.
    void idleAndHovered() {
        QWidget parent;
        parent.resize(200, 60);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kParentColour);
        palette.setColor(QPalette::Disabled, QPalette::Text, kIdleText);
        palette.setColor(QPalette::Active, QPalette::ButtonText, kActiveText);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, kActiveText);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        TIEButton button(&parent);
        button.setText(QStringLiteral("Go to Zendrel"));
        button.setGeometry(20, 15, 113, 25);
        QVERIFY(button.autoRaise());

        const QImage idle = parent.grab(button.geometry()).toImage();
        QVERIFY(borderIsParent(idle));
        QVERIFY(contains(idle, kIdleText));
        QVERIFY(!contains(idle, kActiveText));

        button.setAttribute(Qt::WA_UnderMouse, true);
        const QImage hovered = parent.grab(button.geometry()).toImage();
        QVERIFY(!borderIsParent(hovered));
        QVERIFY(contains(hovered, kActiveText));
        QVERIFY(!contains(hovered, kIdleText));
    }

    // The idle caption stays grey but can be read on the page: the theme's grey
    // when it is dark (or light) enough, else that grey pushed just past 4.5:1.
    void idleCaptionIsLegible_data() {
        QTest::addColumn<QColor>("page");
        QTest::addColumn<QColor>("grey");
        QTest::newRow("light theme, pale grey") << QColor(0xFB, 0xFB, 0xFB) << QColor(0xBE, 0xBE, 0xBE);
        QTest::newRow("dark theme, dim grey") << QColor(0x2A, 0x2A, 0x2A) << QColor(0x5A, 0x5A, 0x5A);
        QTest::newRow("grey the same as the page") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80);
        QTest::newRow("legible grey kept") << QColor(Qt::white) << QColor(0x59, 0x59, 0x59);
    }
    void idleCaptionIsLegible() {
        QFETCH(QColor, page);
        QFETCH(QColor, grey);
        QWidget parent;
        parent.resize(200, 60);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, page);
        palette.setColor(QPalette::Disabled, QPalette::Text, grey);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        TIEButton button(&parent);
        button.setText(QStringLiteral("Go to Active Movie"));
        button.setGeometry(20, 15, 113, 25);

        const QColor caption = strongest(parent.grab(button.geometry()).toImage(), page);
        QVERIFY2(TIEButton::Contrast(caption, page) >= 4.5, qPrintable(caption.name() + " on " + page.name()));
        QVERIFY2(qAbs(caption.red() - caption.green()) <= 2 && qAbs(caption.green() - caption.blue()) <= 2,
                 qPrintable(caption.name() + " is no grey"));
        // No further from the theme's grey than it takes: black or white only where nothing less will do.
        if (TIEButton::Contrast(grey, page) >= TIEButton::kMinimumContrast)
            QCOMPARE(caption, grey);
        else
            QVERIFY2(caption != QColor(Qt::black) && caption != QColor(Qt::white), qPrintable(caption.name()));
        QCOMPARE(caption.lightness() > page.lightness(), grey.lightness() > page.lightness() || page.lightness() < 128);
    }
};

QTEST_MAIN(TestExplorerButton)
#include "tst_explorerbutton.moc"
