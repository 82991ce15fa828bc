// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/Contrast.h"

#include <cmath>

namespace Contrast {

namespace {

double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor &from, const QColor &to, double share) {
    const auto blend = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(blend(from.red(), to.red()), blend(from.green(), to.green()), blend(from.blue(), to.blue()));
}

// The least share of `towards` mixed in that reaches the ratio; -1 when even all of it does not.
double leastShare(const QColor &intent, const QColor &towards, const QColor &background, double minimum) {
    if (ratio(towards, background) < minimum)
        return -1;
    double low = 0, high = 1;
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (ratio(mix(intent, towards, middle), background) >= minimum ? high : low) = middle;
    }
    return high;
}

} // namespace

double luminance(const QColor &colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readable(const QColor &intent, const QColor &background, double minimum) {
    if (ratio(intent, background) >= minimum)
        return intent.toRgb();
    const double lighter = leastShare(intent, Qt::white, background, minimum);
    const double darker = leastShare(intent, Qt::black, background, minimum);
    if (lighter < 0 && darker < 0)
        return ratio(Qt::white, background) > ratio(Qt::black, background) ? QColor(Qt::white) : QColor(Qt::black);
    // The smaller change keeps more of the intent.
    const bool towardsWhite = darker < 0 || (lighter >= 0 && lighter <= darker);
    return towardsWhite ? mix(intent, Qt::white, lighter) : mix(intent, Qt::black, darker);
}

bool isLight(const QPalette &palette) {
    return luminance(palette.color(QPalette::Window)) > luminance(palette.color(QPalette::WindowText));
}

QColor focusFrame(const QPalette &palette, const QColor &background) {
    const QColor highlight = palette.color(QPalette::Highlight);
    if (ratio(highlight, background) >= kLarge)
        return highlight;
    return readable(palette.color(QPalette::WindowText), background, kLarge);
}

} // namespace Contrast
