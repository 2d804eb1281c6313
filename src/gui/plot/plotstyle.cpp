/*
 * Derives the plot's colours and fonts from the widget's palette and font, so that the plot
 * follows a dark or light theme.
 */
#include "gui/plot/plotstyle.h"

#include <algorithm>

namespace {

QColor blend(const QColor& from, const QColor& to, qreal share) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

PlotStyle PlotStyle::of(const QPalette& palette, const QFont& font) {
    PlotStyle style;
    style.background = palette.color(QPalette::Base);
    style.text = palette.color(QPalette::Text);
    style.grid = blend(style.background, style.text, 0.15);
    style.font = font;
    style.labelFont = font;
    // The point size is -1 for a font set in pixels. There 12 pixels become 10, and 7 give 5,
    // which is raised to 6.
    if (font.pointSizeF() > 0)
        style.labelFont.setPointSizeF(font.pointSizeF() * 0.85);
    else
        style.labelFont.setPixelSize(std::max(6, font.pixelSize() * 85 / 100));
    return style;
}
