#include "components/ExplorerButton.h"

#include <QImage>
#include <QTest>

namespace {

const QColor kParentColour(0, 160, 0);
const QColor kIdleText(255, 0, 0);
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
};

QTEST_MAIN(TestExplorerButton)
#include "tst_explorerbutton.moc"
