// SPDX-License-Identifier: GPL-3.0-or-later
// The player's pictures on a screen scaled to 200 % (this case runs with
// QT_SCALE_FACTOR=2): drawn for that scale, not blown up from 16 pixels.
#include "components/TrayIcon.h"
#include "tests/support/PlayerFixture.h"

#include <QToolBar>
#include <QToolButton>

namespace {

// The share of the pictures' drawn pixels where the two differ plainly.
double plainlyDifferent(const QImage &a, const QImage &b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    int different = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            if (qAlpha(p) < 64 && qAlpha(q) < 64)
                continue;
            ++drawn;
            const int colour = qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            if (qAbs(qAlpha(p) - qAlpha(q)) > 128 || colour > 150)
                ++different;
        }
    }
    return drawn == 0 ? 0 : double(different) / drawn;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        ensureApplication();
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void toolbarPicturesAreDrawnForTwiceTheScale() {
        PlayerFixture f;
        f.form->LedTimerTimer(); // the light as the tick sets it
        int buttons = 0;
        for (QToolBar *bar : {f.part<QToolBar>("Toolbar97"), f.part<QToolBar>("Toolbar97select")}) {
            for (QToolButton *button : bar->findChildren<QToolButton *>()) {
                if (button->icon().isNull() || button->objectName().startsWith(QLatin1String("qt_")))
                    continue; // Qt's own extension button
                ++buttons;
                const QIcon icon = button->icon();
                QVERIFY2(icon.availableSizes().contains(button->iconSize() * 2), qPrintable(button->objectName()));
                const QPixmap shown = icon.pixmap(button->iconSize(), 2.0);
                QCOMPARE(shown.size(), button->iconSize() * 2);
            }
        }
        QCOMPARE(buttons, 9); // eight pictures and the light
    }

    void lightAndTrayPicturesAreDrawnForTwiceTheScale_data() {
        QTest::addColumn<QString>("picture");
        for (const char *name : {"green-lit", "green-dark", "red-lit", "red-dark"})
            QTest::newRow(name) << QStringLiteral(":/leds/%1.png").arg(QLatin1String(name));
        QTest::newRow("tray") << QStringLiteral(":/tray/static.png");
        for (int frame = 1; frame <= 6; ++frame)
            QTest::addRow("tray frame %d", frame) << QStringLiteral(":/tray/anim%1.png").arg(frame);
    }

    void lightAndTrayPicturesAreDrawnForTwiceTheScale() {
        QFETCH(QString, picture);
        const QIcon icon(picture);
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        // Drawn from the same drawing: the large one, brought down, looks like the small one.
        const QImage small(picture);
        const QImage large = icon.pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(large.size(), QSize(32, 32));
        const QImage down = large.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(plainlyDifferent(small, down) < 0.15, qPrintable(QString::number(plainlyDifferent(small, down))));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
