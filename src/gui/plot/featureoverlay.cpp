/*
 * Turns the results of features into strokes over the plot and finds the feature nearest a click.
 * shapeOf converts a result from values to widget pixels, and drawing, bounds and hit-testing all
 * start from that same shape, so they agree on where a feature is. Residuals take a path of their
 * own: residualFactor picks one enlargement for all the features, and whiskerLines makes lines
 * with it, which a caller may keep and hand back in OverlayFeature. Nothing is remembered here
 * between calls, so kept whiskers hold only for the viewport and factor they were made with.
 */
#include "gui/plot/featureoverlay.h"

#include "gui/plot/plotticks.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Names go below and right of what they name; point numbers go above.
constexpr QPointF nameOffset(4, 14);
// The share of the plot area's smaller side the largest whisker takes.
constexpr double whiskerShare = 0.1;
constexpr qreal crossReach = 5;
constexpr qreal arrowLength = 8;
constexpr qreal arrowHalfWidth = 3;
constexpr qreal arcRadius = 30;
constexpr qreal normalWidth = 1.5;
// The widest pen of all: drawShape and drawnBounds take their margins from it, so a wider one
// elsewhere would be cut off at the edge of a partial redraw.
constexpr qreal selectedWidth = 3;

struct Arc {
    QPointF centre;
    qreal startDegrees = 0; // counterclockwise on the screen, from the right
    qreal spanDegrees = 0;
};

struct Circle {
    QPointF centre;
    qreal radius = 0;
};

// A feature's drawing in widget pixels: what is drawn and what a click hits.
struct Shape {
    std::vector<QLineF> lines;
    std::vector<Circle> circles;
    std::optional<Arc> arc;
    std::optional<QPointF> cross;
    std::optional<QPointF> label; // where the name goes
};

QPointF toPixel(const PlotViewport& viewport, Vec2 v) {
    return viewport.toPixel(QPointF(v.x, v.y));
}

// To be asked before the result is read: it is false for a null result too, and the functions
// below dereference the pointer right after it.
bool hasValues(const OverlayFeature& f) {
    return f.result &&
           (f.result->state == FeatureState::Measured || f.result->state == FeatureState::Open);
}

// A fitted line or circle with a residual for each of its points.
bool hasWhiskers(const FeatureResult& r) {
    // whiskerLines reads both lists with one index, so lists of unequal length count as no
    // whiskers at all.
    return (r.line || r.circle) && !r.residuals.empty() && r.residuals.size() == r.fitted.size();
}

qreal screenDegrees(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * 180 / std::numbers::pi;
}

// The two strokes of an arrowhead whose tip is `tip`, pointing away from `from`.
void addArrowhead(std::vector<QLineF>& lines, QPointF from, QPointF tip) {
    const QLineF shaft(tip, from);
    if (shaft.length() == 0)
        return;
    // From the tip 8 pixels back along the shaft, then 3 to either side. With the tip at (100, 0)
    // and the shaft coming from (0, 0), the strokes end at (92, -3) and (92, 3).
    const QPointF along = (from - tip) / shaft.length() * arrowLength;
    const QPointF across = QPointF(-along.y(), along.x()) * (arrowHalfWidth / arrowLength);
    lines.emplace_back(tip, tip + along + across);
    lines.emplace_back(tip, tip + along - across);
}

Shape shapeOf(const FeatureResult& r, const PlotViewport& viewport) {
    Shape shape;
    // The first form to ask gets the name, so the order of the blocks below is a ranking: a result
    // with both a circle and a point is named beside the circle.
    const auto labelAt = [&shape](QPointF at) {
        if (!shape.label)
            shape.label = at;
    };
    if (r.circle) {
        const QPointF centre = toPixel(viewport, r.circle->center);
        // Scaled by X alone, which holds only where a unit is as many pixels long on both axes.
        const qreal radius = r.circle->radius * viewport.scaleX();
        shape.circles.push_back({centre, radius});
        labelAt(centre + QPointF(radius, radius) * std::numbers::sqrt2 / 2 + nameOffset);
    }
    if (r.line) {
        // lineFrom and lineTo are steps along the direction, counted from the line's point: from
        // (1, 2) along (1, 0), -3 and 5 give the ends (-2, 2) and (6, 2).
        const Vec2 from = r.line->point + r.lineFrom * r.line->direction;
        const Vec2 to = r.line->point + r.lineTo * r.line->direction;
        shape.lines.emplace_back(toPixel(viewport, from), toPixel(viewport, to));
        labelAt(toPixel(viewport, to) + nameOffset);
    }
    if (r.dimension) {
        const QPointF from = toPixel(viewport, r.dimension->from);
        const QPointF to = toPixel(viewport, r.dimension->to);
        shape.lines.emplace_back(from, to);
        addArrowhead(shape.lines, from, to);
        addArrowhead(shape.lines, to, from);
        labelAt((from + to) / 2 + nameOffset);
    }
    if (r.angle) {
        // The 720 keeps the sum below positive, as fmod keeps the sign of what it divides. From
        // 170 to -170 degrees it is 380, which leaves a span of 20.
        const qreal start = screenDegrees(r.angle->from);
        // Lines have no sense: the angle from one to the other is below 180
        // degrees, and the arc ends on whichever half of the second line that gives.
        const qreal span = std::fmod(screenDegrees(r.angle->to) - start + 720, 180);
        const QPointF vertex = toPixel(viewport, r.angle->vertex);
        shape.arc = Arc{vertex, start, span};
        const qreal middle = (start + span / 2) * std::numbers::pi / 180;
        labelAt(vertex + QPointF(std::cos(middle), -std::sin(middle)) * (arcRadius + 4));
    }
    if (r.point) {
        shape.cross = toPixel(viewport, *r.point);
        labelAt(*shape.cross + nameOffset + QPointF(crossReach, 0));
    }
    return shape;
}

// The unit direction each residual of a fitted line or circle points in, in values.
std::optional<Vec2> residualDirection(const FeatureResult& r, Vec2 fitted) {
    if (r.circle) {
        // Outwards from the centre, so a positive residual lies outside the circle. A fitted point
        // on the centre itself has no direction, and its whisker is left out.
        const Vec2 out = fitted - r.circle->center;
        const double l = length(out);
        return l > 0 ? std::optional<Vec2>((1 / l) * out) : std::nullopt;
    }
    if (r.line)
        return Vec2{-r.line->direction.y, r.line->direction.x};
    return std::nullopt;
}

// Whether a segment's box reaches into `area`: a whisker that cannot show
// there is left out before the painter strokes it.
bool reaches(const QLineF& segment, const QRectF& area) {
    // Touching counts, and a level or upright segment, whose box has no height or width, can pass;
    // QRectF::intersects would refuse such a box.
    return std::max(segment.x1(), segment.x2()) >= area.left() &&
           std::min(segment.x1(), segment.x2()) <= area.right() &&
           std::max(segment.y1(), segment.y2()) >= area.top() &&
           std::min(segment.y1(), segment.y2()) <= area.bottom();
}

void drawWhiskers(QPainter& painter, const QList<QLineF>& whiskers,
                  const std::optional<QRectF>& within) {
    if (!within)
        return painter.drawLines(whiskers);
    QList<QLineF> shown;
    for (const QLineF& whisker : whiskers)
        if (reaches(whisker, *within))
            shown << whisker;
    painter.drawLines(shown);
}

// The zone's bounds: the fitted form moved by the smallest and the largest
// residual, enlarged as the whiskers are, so that the extreme whiskers end on them.
void drawZone(QPainter& painter, const PlotViewport& viewport, const FeatureResult& r,
              double factor) {
    if (r.residuals.empty())
        return;
    const auto [low, high] = std::minmax_element(r.residuals.begin(), r.residuals.end());
    // With a radius of 10, residuals from -0.01 to 0.02 and a factor of 100 the two circles have
    // radii 9 and 12. An inward bound enlarged past the centre stops at radius 0.
    for (const double offset : {*low * factor, *high * factor}) {
        if (r.circle) {
            const qreal radius = std::max(0.0, r.circle->radius + offset) * viewport.scaleX();
            const QPointF centre = toPixel(viewport, r.circle->center);
            painter.drawEllipse(centre, radius, radius);
        } else if (r.line) {
            // The same normal as in residualDirection; turned the other way, the bounds would lie
            // on the wrong sides of the whiskers.
            const Vec2 normal{-r.line->direction.y, r.line->direction.x};
            const Vec2 base = r.line->point + offset * normal;
            painter.drawLine(toPixel(viewport, base + r.lineFrom * r.line->direction),
                             toPixel(viewport, base + r.lineTo * r.line->direction));
        }
    }
}

QRectF circleBox(QPointF centre, qreal radius) {
    return QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

// With `within`, only the parts that reach into it.
void drawShape(QPainter& painter, const Shape& shape, const std::optional<QRectF>& within) {
    // Boxes are widened by the widest pen, so that no edge of a stroke is lost.
    const auto shows = [&within](const QRectF& box) {
        // The margin also gives a level or upright line's box some area, without which
        // intersects() would call it empty and the line would vanish.
        return !within || box.adjusted(-selectedWidth, -selectedWidth, selectedWidth, selectedWidth)
                              .intersects(*within);
    };
    for (const QLineF& line : shape.lines)
        if (shows(QRectF(line.p1(), line.p2()).normalized()))
            painter.drawLine(line);
    for (const Circle& c : shape.circles)
        if (shows(circleBox(c.centre, c.radius)))
            painter.drawEllipse(c.centre, c.radius, c.radius);
    if (shape.arc && shows(circleBox(shape.arc->centre, arcRadius)))
        painter.drawArc(circleBox(shape.arc->centre, arcRadius),
                        qRound(shape.arc->startDegrees * 16), qRound(shape.arc->spanDegrees * 16));
    if (shape.cross && shows(circleBox(*shape.cross, crossReach))) {
        const QPointF c = *shape.cross;
        painter.drawLine(c - QPointF(crossReach, crossReach), c + QPointF(crossReach, crossReach));
        painter.drawLine(c - QPointF(crossReach, -crossReach),
                         c + QPointF(crossReach, -crossReach));
    }
}

qreal distanceToSegment(QPointF p, const QLineF& segment) {
    const QPointF d = segment.p2() - segment.p1();
    const qreal squared = QPointF::dotProduct(d, d);
    // How far along the segment the nearest place lies, from 0 to 1. For (0, 0) to (10, 0) and p
    // at (13, 4) it is 1.3, held to 1, so the distance is the 5 pixels to the end. A segment
    // without length is taken as its first point.
    const qreal t =
        squared > 0 ? std::clamp(QPointF::dotProduct(p - segment.p1(), d) / squared, 0.0, 1.0) : 0;
    return QLineF(p, segment.p1() + t * d).length();
}

qreal distanceToShape(const Shape& shape, QPointF p) {
    qreal nearest = std::numeric_limits<qreal>::infinity();
    for (const QLineF& line : shape.lines)
        nearest = std::min(nearest, distanceToSegment(p, line));
    // Measured to the outline, not the inside: a click on the centre of a circle of 50 pixels'
    // radius is 50 pixels off it.
    for (const Circle& c : shape.circles)
        nearest = std::min(nearest, std::abs(QLineF(c.centre, p).length() - c.radius));
    if (shape.arc) {
        const QLineF ray(shape.arc->centre, p);
        // The ray's angle counted from the arc's start: with a start of -10 and a ray at 5
        // degrees, 735 leaves 15, which a span of 20 covers.
        const qreal along = std::fmod(ray.angle() - shape.arc->startDegrees + 720, 360);
        if (along <= shape.arc->spanDegrees)
            nearest = std::min(nearest, std::abs(ray.length() - arcRadius));
    }
    if (shape.cross)
        nearest = std::min(nearest, QLineF(*shape.cross, p).length());
    return nearest;
}

} // namespace

// Where a feature of hundreds of points is drawn small, many of them fall
// into one pixel: of the whiskers whose points fall into the same pixel one
// after another only the longest outward and inward ones are kept, the
// others lying under them.
QList<QLineF> whiskerLines(const FeatureResult& r, const PlotViewport& viewport, double factor) {
    QList<QLineF> whiskers;
    if (!hasWhiskers(r))
        return whiskers;
    std::optional<QPoint> pixel;
    std::array<std::optional<QLineF>, 2> longest; // outward, inward
    std::array<double, 2> reach{};
    const auto flush = [&] {
        for (const std::optional<QLineF>& whisker : longest)
            if (whisker)
                whiskers << *whisker;
        longest = {};
        reach = {};
    };
    for (size_t i = 0; i < r.fitted.size(); ++i) {
        const std::optional<Vec2> direction = residualDirection(r, r.fitted[i]);
        if (!direction || r.residuals[i] == 0)
            continue;
        const QPointF base = toPixel(viewport, r.fitted[i]);
        // An empty pixel equals none, so the first point starts a run as well. Only neighbours in
        // the list are joined: a later return to the same pixel starts a new run.
        if (pixel != base.toPoint()) {
            flush();
            pixel = base.toPoint();
        }
        // Residuals of 0.01, 0.03, -0.02 and -0.01 in one pixel leave two whiskers, those of 0.03
        // and -0.02.
        const std::size_t side = r.residuals[i] > 0 ? 0 : 1;
        if (std::abs(r.residuals[i]) <= reach[side])
            continue;
        reach[side] = std::abs(r.residuals[i]);
        const Vec2 end = r.fitted[i] + (r.residuals[i] * factor) * *direction;
        longest[side] = QLineF(base, toPixel(viewport, end));
    }
    flush();
    return whiskers;
}

std::optional<double> residualFactor(std::span<const OverlayFeature> features,
                                     const PlotViewport& viewport) {
    double largest = 0;
    for (const OverlayFeature& f : features)
        if (hasValues(f) && hasWhiskers(*f.result))
            for (const double r : f.result->residuals)
                largest = std::max(largest, std::abs(r));
    if (!(largest > 0))
        return std::nullopt;
    const QRectF area = viewport.area();
    // In an area of 800 by 600 pixels the largest whisker may take 60. A residual of 0.01 at 50
    // pixels a unit is half a pixel long, so 120 is wanted and the factor becomes 100.
    const double wanted =
        whiskerShare * std::min(area.width(), area.height()) / (largest * viewport.scaleX());
    // The step of 1, 2 or 5 at or below the factor wanted.
    double factor = niceStep(wanted);
    if (factor > wanted * (1 + 1e-9)) {
        // One step down: 50 has power 10 and mantissa 5 and becomes 20, 20 becomes 10 and 10
        // becomes 5. The 1e-9 keeps a logarithm a hair below a whole number from falling into the
        // decade beneath.
        const double power = std::pow(10.0, std::floor(std::log10(factor) + 1e-9));
        const double mantissa = std::round(factor / power);
        factor = mantissa == 1 ? 0.5 * power : mantissa == 2 ? power : 2 * power;
    }
    // Residuals large enough to need shrinking are drawn at their true size and may take more than
    // the share.
    return std::max(1.0, factor);
}

void drawFeatures(QPainter& painter, const PlotViewport& viewport,
                  std::span<const OverlayFeature> features, std::optional<double> factor,
                  const PlotStyle& style, const std::optional<QRectF>& within) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(style.labelFont);
    const QFontMetricsF labels(style.labelFont);
    for (const OverlayFeature& f : features) {
        if (!hasValues(f))
            continue;
        const QColor colour = f.out ? style.featureOut : style.feature;
        const FeatureResult& r = *f.result;
        if (factor) {
            painter.setPen(QPen(colour, 1));
            drawWhiskers(painter, f.whiskers ? *f.whiskers : whiskerLines(r, viewport, *factor),
                         within);
            if (f.zone) {
                painter.setPen(QPen(colour, 1, Qt::DashLine));
                drawZone(painter, viewport, r, *factor);
            }
        }
        painter.setPen(QPen(colour, f.selected ? selectedWidth : normalWidth));
        const Shape shape = shapeOf(r, viewport);
        drawShape(painter, shape, within);
        if (shape.label &&
            (!within || labels.boundingRect(f.name).translated(*shape.label).intersects(*within)))
            painter.drawText(*shape.label, f.name);
    }
    painter.restore();
}

QRectF drawnBounds(const OverlayFeature& feature, const PlotViewport& viewport,
                   std::optional<double> factor, const PlotStyle& style) {
    if (!hasValues(feature))
        return {};
    const FeatureResult& r = *feature.result;
    const Shape shape = shapeOf(r, viewport);
    constexpr qreal none = std::numeric_limits<qreal>::infinity();
    // Turned inside out, so the first point included sets both corners; if none is, low stays
    // right of high and the result is empty.
    QPointF low(none, none);
    QPointF high(-none, -none);
    const auto includePoint = [&](QPointF p) {
        low = QPointF(std::min(low.x(), p.x()), std::min(low.y(), p.y()));
        high = QPointF(std::max(high.x(), p.x()), std::max(high.y(), p.y()));
    };
    const auto include = [&](const QRectF& rect) {
        includePoint(rect.topLeft());
        includePoint(rect.bottomRight());
    };
    for (const QLineF& line : shape.lines) {
        includePoint(line.p1());
        includePoint(line.p2());
    }
    for (const Circle& c : shape.circles)
        include(circleBox(c.centre, c.radius));
    if (shape.arc)
        include(circleBox(shape.arc->centre, arcRadius));
    if (shape.cross)
        include(circleBox(*shape.cross, crossReach));
    if (factor && hasWhiskers(r)) {
        // A zone's bounds lie as far off the form as its longest whisker.
        if (feature.zone) {
            // Added while only the feature's form is included, so the whiskers and the name are
            // not widened by it. hasWhiskers has made sure of a line or circle, so the corners are
            // finite by now.
            double reach = 0;
            for (const double residual : r.residuals)
                reach = std::max(reach, std::abs(residual) * *factor * viewport.scaleX());
            low -= QPointF(reach, reach);
            high += QPointF(reach, reach);
        }
        const QList<QLineF> own =
            feature.whiskers ? QList<QLineF>() : whiskerLines(r, viewport, *factor);
        for (const QLineF& whisker : feature.whiskers ? *feature.whiskers : own) {
            includePoint(whisker.p1());
            includePoint(whisker.p2());
        }
    }
    if (shape.label)
        include(QFontMetricsF(style.labelFont).boundingRect(feature.name).translated(*shape.label));
    if (low.x() > high.x())
        return {};
    // Room for the widest pen and its antialiasing.
    const QPointF pen(selectedWidth + 2, selectedWidth + 2);
    return QRectF(low - pen, high + pen);
}

std::optional<qsizetype> featureNear(std::span<const OverlayFeature> features,
                                     const PlotViewport& viewport, QPointF pixel, qreal reach) {
    std::optional<qsizetype> nearest;
    // The limit shrinks to the nearest distance found. Because an equal distance replaces it, of
    // two features equally near the later one wins, which is drawn on top.
    qreal best = reach;
    for (size_t i = 0; i < features.size(); ++i) {
        if (!hasValues(features[i]))
            continue;
        const qreal d = distanceToShape(shapeOf(*features[i].result, viewport), pixel);
        if (d <= best) {
            best = d;
            nearest = qsizetype(i);
        }
    }
    return nearest;
}
