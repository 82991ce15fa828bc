// SPDX-License-Identifier: GPL-3.0-or-later
// Paints every picture of the program with QPainter and writes the PNG files that the .qrc files
// list. Run it by hand after changing a drawing and commit its output:
//   zendrel_drawicons <resources folder>
// Small glyphs are drawn on a 16-unit grid; 1-unit lines sit on half units so they stay crisp at 16 × 16.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

using Paint = std::function<void(QPainter &)>;

QString g_root;
int g_failures = 0;

QColor rgb(const char *name) {
    return QColor(QLatin1String(name));
}

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

QPen pen(const QColor &color, qreal width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &from, const QColor &to) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Renders one picture: `unit` is the size of the drawing's own grid, scaled to `size` pixels.
void writeOne(const QString &relative, int size, const Paint &paint, qreal unit) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / unit, size / unit);
    paint(painter);
    painter.end();
    const QString file = g_root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(file).path());
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        ++g_failures;
    }
}

// A picture of the windows: drawn at 1x and, as "name@2x.png", at 2x from the same vectors, which
// Qt picks on a screen scaled to 200 %.
void write(const QString &relative, int size, const Paint &paint, qreal unit = 16) {
    writeOne(relative, size, paint, unit);
    QString twin = relative;
    twin.insert(twin.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    writeOne(twin, 2 * size, paint, unit);
}

// ---- shared motifs ----

void folderOpen(QPainter &p) {
    const QColor line = rgb("#7a4f05");
    // Back of the folder with its tab.
    p.setPen(pen(line));
    p.setBrush(vertical(3, 13, rgb("#f3c24a"), rgb("#d99a1c")));
    p.drawPath(polygon({{1.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}, {1.5, 13.5}}));
    // A sheet peeking out.
    p.setPen(pen(rgb("#8a94a0")));
    p.setBrush(rgb("#ffffff"));
    p.drawRect(QRectF(3.5, 5.5, 8, 5));
    // The front flap, tilted open.
    p.setPen(pen(line));
    p.setBrush(vertical(7, 14, rgb("#ffe58a"), rgb("#f0b533")));
    p.drawPath(polygon({{4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {1.5, 13.5}}));
}

void checkMark(QPainter &p) {
    const QPainterPath tick = [] {
        QPainterPath path(QPointF(2.5, 8.5));
        path.lineTo(6.0, 12.0);
        path.lineTo(13.5, 3.5);
        return path;
    }();
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb("#1d5e12"), 4.0));
    p.drawPath(tick);
    QLinearGradient fill(0, 3, 0, 13);
    fill.setColorAt(0, rgb("#8ff06a"));
    fill.setColorAt(1, rgb("#2ea31a"));
    p.setPen(QPen(QBrush(fill), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void cross(QPainter &p) {
    QPainterPath path(QPointF(3.5, 3.5));
    path.lineTo(12.5, 12.5);
    path.moveTo(12.5, 3.5);
    path.lineTo(3.5, 12.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb("#7a0d0d"), 4.2));
    p.drawPath(path);
    QLinearGradient fill(0, 3, 0, 13);
    fill.setColorAt(0, rgb("#ff8a7a"));
    fill.setColorAt(1, rgb("#d42020"));
    p.setPen(QPen(QBrush(fill), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// Transport shapes share one fill so previous, play and next read as a set.
void transportFill(QPainter &p) {
    p.setPen(pen(rgb("#0f2c57"), 1.0));
    p.setBrush(vertical(3, 13, rgb("#79b4ff"), rgb("#1d5bbf")));
}

// ---- player toolbar ----

void paintEdit(QPainter &p) {
    // The sheet with a folded corner.
    p.setPen(pen(rgb("#5b6876")));
    p.setBrush(vertical(1, 15, rgb("#ffffff"), rgb("#e4eaf1")));
    p.drawPath(polygon({{2.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {2.5, 14.5}}));
    p.setBrush(rgb("#cdd6e0"));
    p.drawPath(polygon({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
    // Text lines.
    p.setPen(QPen(rgb("#6f8fb8"), 1.0, Qt::SolidLine, Qt::FlatCap));
    for (qreal y : {4.5, 6.5, 8.5, 10.5})
        p.drawLine(QPointF(4, y), QPointF(y < 5 ? 8 : 10, y));
    // The pencil, lying from lower left to upper right.
    p.save();
    p.translate(6.0, 14.0);
    p.rotate(-45);
    const QColor line = rgb("#4a3205");
    p.setPen(pen(line, 0.8));
    p.setBrush(rgb("#f3d3a0"));
    p.drawPath(polygon({{0, 0}, {3, -1.5}, {3, 1.5}})); // wood
    p.setBrush(rgb("#333333"));
    p.setPen(Qt::NoPen);
    p.drawPath(polygon({{0, 0}, {1.2, -0.6}, {1.2, 0.6}})); // lead
    p.setPen(pen(line, 0.8));
    QLinearGradient body(0, -1.5, 0, 1.5);
    body.setColorAt(0, rgb("#ffe36b"));
    body.setColorAt(1, rgb("#e09a10"));
    p.setBrush(body);
    p.drawRect(QRectF(3, -1.5, 7, 3));
    p.setBrush(rgb("#f08aa0"));
    p.drawRect(QRectF(10, -1.5, 2, 3)); // eraser end
    p.restore();
}

void paintHide(QPainter &p) {
    // An eye, struck through: nothing like the screen of "Change Display".
    QPainterPath eye(QPointF(0.5, 8));
    eye.quadTo(QPointF(8, -0.5), QPointF(15.5, 8));
    eye.quadTo(QPointF(8, 16.5), QPointF(0.5, 8));
    eye.closeSubpath();
    p.setPen(pen(rgb("#24180a"), 1.3));
    p.setBrush(vertical(3, 13, rgb("#ffffff"), rgb("#f1e6cc")));
    p.drawPath(eye);
    QRadialGradient iris(QPointF(7.3, 7.2), 4.0);
    iris.setColorAt(0, rgb("#6fb0ff"));
    iris.setColorAt(1, rgb("#14408e"));
    p.setPen(Qt::NoPen);
    p.setBrush(iris);
    p.drawEllipse(QPointF(8, 8), 3.6, 3.6);
    p.setBrush(rgb("#0a0f1c"));
    p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
    p.setBrush(withAlpha(Qt::white, 200));
    p.drawEllipse(QPointF(7.0, 6.9), 0.7, 0.7);
    // The stroke, with a light edge so it stands off the eye.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb("#ffffff"), 3.6));
    p.drawLine(QPointF(2.0, 14.5), QPointF(14.0, 1.5));
    p.setPen(pen(rgb("#d01c1c"), 2.0));
    p.drawLine(QPointF(2.0, 14.5), QPointF(14.0, 1.5));
}

void paintDisplay(QPainter &p) {
    // Stand.
    p.setPen(pen(rgb("#2f3843")));
    p.setBrush(vertical(11, 15, rgb("#a9b3bf"), rgb("#6c7784")));
    p.drawPath(polygon(
        {{6.5, 11.5}, {9.5, 11.5}, {10.0, 13.5}, {12.5, 13.5}, {12.5, 14.5}, {3.5, 14.5}, {3.5, 13.5}, {6.0, 13.5}}));
    // Bezel.
    p.setBrush(vertical(2, 12, rgb("#5d6875"), rgb("#2c333c")));
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 10), 1, 1);
    // Screen with a sky-like sheen.
    QLinearGradient screen(3, 3, 12, 10);
    screen.setColorAt(0, rgb("#a6e3ff"));
    screen.setColorAt(0.5, rgb("#3c8ee6"));
    screen.setColorAt(1, rgb("#1a3f9a"));
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(QRectF(2, 3, 12, 7));
    p.setBrush(withAlpha(Qt::white, 90));
    p.drawPath(polygon({{2, 3}, {9, 3}, {2, 8}}));
}

void paintOptions(QPainter &p) {
    QPainterPath gear;
    const int teeth = 8;
    const QPointF c(8, 8);
    const qreal outer = 7.3, inner = 5.3;
    QList<QPointF> points;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        const qreal half = M_PI / teeth;
        auto at = [&](qreal angle, qreal r) { return c + QPointF(r * qCos(angle), r * qSin(angle)); };
        points << at(a - half * 0.95, inner) << at(a - half * 0.5, outer) << at(a + half * 0.5, outer)
               << at(a + half * 0.95, inner);
    }
    gear.addPolygon(QPolygonF(points));
    gear.closeSubpath();
    gear.addEllipse(c, 2.3, 2.3);
    gear.setFillRule(Qt::OddEvenFill);
    QLinearGradient metal(2, 1, 14, 15);
    metal.setColorAt(0, rgb("#d5dde6"));
    metal.setColorAt(0.5, rgb("#8494a6"));
    metal.setColorAt(1, rgb("#46525f"));
    p.setPen(pen(rgb("#2e3742"), 0.9));
    p.setBrush(metal);
    p.drawPath(gear);
}

void paintAbout(QPainter &p) {
    QRadialGradient ball(6, 5, 10);
    ball.setColorAt(0, rgb("#8cc4ff"));
    ball.setColorAt(0.6, rgb("#2a6fd6"));
    ball.setColorAt(1, rgb("#163f8f"));
    p.setPen(pen(rgb("#0f2c63")));
    p.setBrush(ball);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.6), 1.35, 1.35);
    p.drawPath(polygon({{6.2, 6.8},
                        {9, 6.8},
                        {9, 11.2},
                        {10, 11.2},
                        {10, 12.6},
                        {6, 12.6},
                        {6, 11.2},
                        {7, 11.2},
                        {7, 8.2},
                        {6.2, 8.2}}));
}

void paintPrevious(QPainter &p) {
    transportFill(p);
    p.drawRect(QRectF(1.5, 3.5, 2, 9));
    p.drawPath(polygon({{8.5, 3.5}, {8.5, 12.5}, {3.5, 8}}));
    p.drawPath(polygon({{14.5, 3.5}, {14.5, 12.5}, {9.5, 8}}));
}

void paintNext(QPainter &p) {
    p.translate(16, 0);
    p.scale(-1, 1);
    paintPrevious(p);
}

void paintPlay(QPainter &p) {
    transportFill(p);
    p.drawPath(polygon({{4.0, 2.5}, {13.5, 8}, {4.0, 13.5}}));
}

// ---- status lights ----

void light(QPainter &p, const QColor &hue, bool lit) {
    const QPointF c(8, 8);
    if (lit) {
        // The glow around the rim.
        QRadialGradient glow(c, 8);
        glow.setColorAt(0.6, withAlpha(hue.lighter(130), 200));
        glow.setColorAt(0.8, withAlpha(hue.lighter(120), 90));
        glow.setColorAt(1, withAlpha(hue, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 8, 8);
        QRadialGradient body(QPointF(8, 8), 6, QPointF(7.5, 7));
        body.setColorAt(0, QColor(255, 255, 255));
        body.setColorAt(0.25, hue.lighter(160));
        body.setColorAt(0.7, hue);
        body.setColorAt(1, hue.darker(150));
        p.setPen(pen(hue.darker(220), 0.8));
        p.setBrush(body);
        p.drawEllipse(c, 5.6, 5.6);
    } else {
        QRadialGradient body(QPointF(8, 8), 6.5, QPointF(6.5, 6));
        body.setColorAt(0, hue.darker(220));
        body.setColorAt(1, hue.darker(520));
        p.setPen(pen(withAlpha(hue.darker(700), 230), 1.0));
        p.setBrush(body);
        p.drawEllipse(c, 6, 6);
        // A glint on the glass so the unlit light still reads as a lamp.
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 110));
        p.drawEllipse(QPointF(6.3, 5.6), 1.9, 1.3);
    }
}

// ---- editor toolbar ----

void paintSave(QPainter &p) {
    p.setPen(pen(rgb("#12254d")));
    p.setBrush(vertical(1, 15, rgb("#5b86d6"), rgb("#22449a")));
    p.drawPath(polygon({{1.5, 1.5}, {13.0, 1.5}, {14.5, 3.0}, {14.5, 14.5}, {1.5, 14.5}}));
    // Label.
    p.setPen(pen(rgb("#6d7f9c")));
    p.setBrush(rgb("#ffffff"));
    p.drawRect(QRectF(3.5, 1.5, 9, 6));
    p.setPen(QPen(rgb("#9fb2cf"), 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 3.5), QPointF(11, 3.5));
    p.drawLine(QPointF(5, 5.5), QPointF(11, 5.5));
    // Metal shutter with its window.
    p.setPen(pen(rgb("#3e4650")));
    p.setBrush(vertical(9, 15, rgb("#e6eaef"), rgb("#9aa3ad")));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb("#22449a"));
    p.drawRect(QRectF(9, 10.5, 1.5, 3));
}

void paintClear(QPainter &p) {
    // The rubbed-out stroke.
    p.setPen(QPen(rgb("#8a96a6"), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.save();
    p.translate(8, 8);
    p.rotate(-40);
    const QRectF block(-6.5, -3, 13, 6);
    p.setPen(pen(rgb("#5a1a2a")));
    QLinearGradient pink(0, -3, 0, 3);
    pink.setColorAt(0, rgb("#ffc4d0"));
    pink.setColorAt(1, rgb("#e0607c"));
    p.setBrush(pink);
    p.drawRoundedRect(block, 1.2, 1.2);
    // The paper sleeve over the back half.
    QLinearGradient sleeve(0, -3, 0, 3);
    sleeve.setColorAt(0, rgb("#8fc0ff"));
    sleeve.setColorAt(1, rgb("#2f67c8"));
    p.setBrush(sleeve);
    p.drawRect(QRectF(0.5, -3, 6, 6));
    p.restore();
}

void paintInsert(QPainter &p) {
    // The board.
    p.setPen(pen(rgb("#4e2e0c")));
    p.setBrush(vertical(2, 15, rgb("#c98c4a"), rgb("#8c5a24")));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
    // The clip.
    p.setPen(pen(rgb("#3b4550")));
    p.setBrush(vertical(1, 5, rgb("#eef2f6"), rgb("#8e99a5")));
    p.drawRoundedRect(QRectF(4.0, 1.0, 5, 3), 0.8, 0.8);
    // The sheet, laid over the board.
    p.setPen(pen(rgb("#5b6876")));
    p.setBrush(vertical(6, 16, rgb("#ffffff"), rgb("#e4eaf1")));
    p.drawPath(polygon({{6.5, 6.5}, {12.5, 6.5}, {14.5, 8.5}, {14.5, 15.5}, {6.5, 15.5}}));
    p.setPen(QPen(rgb("#6f8fb8"), 1.0, Qt::SolidLine, Qt::FlatCap));
    for (qreal y : {9.5, 11.5, 13.5})
        p.drawLine(QPointF(8, y), QPointF(13, y));
}

void paintDelete(QPainter &p) {
    // Blades cross at the pivot; tips at the top, rings at the bottom.
    QLinearGradient steel(4, 0, 12, 0);
    steel.setColorAt(0, rgb("#f4f7fa"));
    steel.setColorAt(1, rgb("#8d99a6"));
    p.setPen(pen(rgb("#2f3842"), 0.8));
    p.setBrush(steel);
    p.drawPath(polygon({{12.0, 0.5}, {13.0, 2.0}, {7.2, 10.6}, {4.8, 9.4}}));
    p.drawPath(polygon({{4.0, 0.5}, {3.0, 2.0}, {8.8, 10.6}, {11.2, 9.4}}));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb("#2f3842"));
    p.drawEllipse(QPointF(8, 6.6), 0.8, 0.8);
    // Finger rings.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(rgb("#6a0c0c"), 2.4));
    p.drawEllipse(QPointF(4.5, 12.5), 2.0, 2.0);
    p.drawEllipse(QPointF(11.5, 12.5), 2.0, 2.0);
    p.setPen(pen(rgb("#e23a3a"), 1.0));
    p.drawEllipse(QPointF(4.5, 12.5), 2.0, 2.0);
    p.drawEllipse(QPointF(11.5, 12.5), 2.0, 2.0);
}

void paintSort(QPainter &p) {
    const QColor ink = rgb("#1d4fa8");
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // "A" on top.
    QPainterPath a(QPointF(1.0, 6.5));
    a.lineTo(3.5, 0.8);
    a.lineTo(6.0, 6.5);
    a.moveTo(1.9, 4.6);
    a.lineTo(5.1, 4.6);
    p.drawPath(a);
    // "Z" below.
    QPainterPath z(QPointF(1.3, 9.6));
    z.lineTo(5.7, 9.6);
    z.lineTo(1.3, 14.9);
    z.lineTo(5.9, 14.9);
    p.drawPath(z);
    // The arrow down beside them.
    p.setPen(pen(rgb("#0c7a2a"), 1.4));
    p.drawLine(QPointF(8.5, 1.5), QPointF(8.5, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb("#0c7a2a"));
    p.drawPath(polygon({{6.6, 11.0}, {10.4, 11.0}, {8.5, 15.2}}));
    // The lines, growing.
    p.setPen(QPen(rgb("#4a5868"), 1.0, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(11, 2.5 + 4 * i), QPointF(13 + i, 2.5 + 4 * i));
}

// ---- the program's mark, on a 256-unit grid ----

const QRectF kBadge(8, 8, 240, 240);
constexpr qreal kBadgeRadius = 52;

QPainterPath zMark() {
    // A bold "Z" whose lower stroke runs out into a play triangle. Edges sit on the 16-unit grid of the
    // 16 × 16 rendering, so the smallest icon keeps sharp bars.
    return polygon({{48, 48},
                    {192, 48},
                    {192, 92},
                    {120, 160},
                    {152, 160},
                    {152, 144},
                    {212, 184},
                    {152, 224},
                    {152, 208},
                    {48, 208},
                    {48, 164},
                    {120, 96},
                    {48, 96}});
}

void badge(QPainter &p) {
    QLinearGradient deep(kBadge.topLeft(), kBadge.bottomRight());
    deep.setColorAt(0, rgb("#1b2a8c"));
    deep.setColorAt(0.55, rgb("#1766b0"));
    deep.setColorAt(1, rgb("#0fb3a6"));
    p.setPen(QPen(rgb("#0b1650"), 8));
    p.setBrush(deep);
    p.drawRoundedRect(kBadge, kBadgeRadius, kBadgeRadius);
    // Soft sheen over the upper half.
    QLinearGradient sheen(0, 8, 0, 140);
    sheen.setColorAt(0, withAlpha(Qt::white, 70));
    sheen.setColorAt(1, withAlpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(kBadge.adjusted(8, 8, -8, -110), kBadgeRadius - 8, kBadgeRadius - 8);
}

void mark(QPainter &p) {
    const QPainterPath mark = zMark();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(rgb("#06103a"), 110));
    p.drawPath(mark.translated(0, 8)); // drop shadow
    QLinearGradient white(0, 48, 0, 224);
    white.setColorAt(0, rgb("#ffffff"));
    white.setColorAt(1, rgb("#d5f4ff"));
    p.setBrush(white);
    p.drawPath(mark);
}

void paintProgram(QPainter &p) {
    badge(p);
    mark(p);
}

// Tray animation: a bright comet running round inside the badge's rim, one sixth of a turn per frame,
// so six frames 150 ms apart make one smooth turn. It starts at the top centre and runs clockwise.
void paintTrayFrame(QPainter &p, int frame) {
    badge(p);
    QPainterPath rim;
    rim.addRoundedRect(kBadge.adjusted(22, 22, -22, -22), kBadgeRadius - 20, kBadgeRadius - 20);
    // Find where the path passes the top centre and which way is clockwise.
    qreal start = 0;
    qreal best = 1e9;
    for (int i = 0; i < 720; ++i) {
        const QPointF point = rim.pointAtPercent(i / 720.0);
        const qreal distance = qAbs(point.x() - 128) + qAbs(point.y() - 30);
        if (distance < best) {
            best = distance;
            start = i / 720.0;
        }
    }
    const qreal sense = rim.pointAtPercent(start + 0.01).x() > 128 ? 1 : -1;
    auto at = [&](qreal t) {
        t = start + sense * t;
        return rim.pointAtPercent(t - qFloor(t));
    };
    const qreal head = frame / 6.0;
    const int pieces = 10;
    const qreal length = 0.3;
    for (int i = pieces - 1; i >= 0; --i) {
        const qreal from = head - length * (i + 1) / pieces;
        const qreal to = head - length * i / pieces;
        QPainterPath piece(at(from));
        for (int s = 1; s <= 6; ++s)
            piece.lineTo(at(from + (to - from) * s / 6));
        const int alpha = 255 * (pieces - i) / pieces;
        p.setPen(QPen(withAlpha(rgb("#ffcc22"), alpha), 30, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(piece);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rgb("#fff7c0"));
    p.drawEllipse(at(head), 20, 20);
    mark(p);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    write(QStringLiteral("player/open.png"), 16, folderOpen);
    write(QStringLiteral("player/edit.png"), 16, paintEdit);
    write(QStringLiteral("player/hide.png"), 16, paintHide);
    write(QStringLiteral("player/display.png"), 16, paintDisplay);
    write(QStringLiteral("player/options.png"), 16, paintOptions);
    write(QStringLiteral("player/about.png"), 16, paintAbout);
    write(QStringLiteral("player/previous.png"), 16, paintPrevious);
    write(QStringLiteral("player/next.png"), 16, paintNext);
    write(QStringLiteral("player/play.png"), 16, paintPlay);

    write(QStringLiteral("leds/green-lit.png"), 16, [](QPainter &p) { light(p, rgb("#2ee62e"), true); });
    write(QStringLiteral("leds/green-dark.png"), 16, [](QPainter &p) { light(p, rgb("#2ee62e"), false); });
    write(QStringLiteral("leds/red-lit.png"), 16, [](QPainter &p) { light(p, rgb("#ff3a2a"), true); });
    write(QStringLiteral("leds/red-dark.png"), 16, [](QPainter &p) { light(p, rgb("#ff3a2a"), false); });

    write(QStringLiteral("tray/static.png"), 16, paintProgram, 256);
    for (int frame = 0; frame < 6; ++frame)
        write(
            QStringLiteral("tray/anim%1.png").arg(frame + 1), 16, [frame](QPainter &p) { paintTrayFrame(p, frame); },
            256);

    write(QStringLiteral("editor/load.png"), 16, folderOpen);
    write(QStringLiteral("editor/save.png"), 16, paintSave);
    write(QStringLiteral("editor/clear.png"), 16, paintClear);
    write(QStringLiteral("editor/insert.png"), 16, paintInsert);
    write(QStringLiteral("editor/delete.png"), 16, paintDelete);
    write(QStringLiteral("editor/sort.png"), 16, paintSort);
    write(QStringLiteral("editor/confirm.png"), 16, checkMark);
    write(QStringLiteral("editor/cancel.png"), 16, cross);

    write(QStringLiteral("about/ok.png"), 16, checkMark);

    writeOne(QStringLiteral("icons/zendrel.png"), 48, paintProgram, 256);
    for (int size : {16, 32, 48, 256})
        writeOne(QStringLiteral("icons/hicolor/%1x%1/apps/zendrel.png").arg(size), size, paintProgram, 256);

    return g_failures == 0 ? 0 : 1;
}
