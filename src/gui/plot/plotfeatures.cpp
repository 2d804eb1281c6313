/*
 * Lays the features of an inspection over the plot and keeps the picture of them between
 * paintings. The overlay image, m_drawn and m_overlayFactor belong together: ensureOverlay fills
 * them in one go, and redrawChangedFeatures mends them for the features noted in
 * m_changedFeatures. The setters only note what has changed and ask for a paint; the work is done
 * when paintFeatures next needs the image. Nothing here compares the viewport or the style with
 * those last drawn, so a change of either has to go through invalidateFeatures().
 */
#include "core/common/texts.h"
#include "core/inspection/inspection.h"
#include "gui/plot/plotview.h"

#include <QPainter>

void PlotView::setInspection(const Inspection* inspection) {
    m_inspection = inspection;
    m_selectedFeature.reset();
    invalidateFeatures();
}

void PlotView::featuresChanged() {
    // A feature chosen may have gone with others.
    if (m_selectedFeature && (!m_inspection || *m_selectedFeature >= m_inspection->count()))
        m_selectedFeature.reset();
    invalidateFeatures();
}

void PlotView::featureChanged(qsizetype index) {
    m_changedFeatures.insert(index);
    update();
}

void PlotView::setSelectedFeature(std::optional<qsizetype> index) {
    // The feature chosen before and the new one both change the width of their strokes, so both
    // are noted.
    if (m_selectedFeature)
        m_changedFeatures.insert(*m_selectedFeature);
    m_selectedFeature = index;
    if (index)
        m_changedFeatures.insert(*index);
    update();
}

void PlotView::invalidateFeatures() {
    m_overlayValid = false;
    update();
}

void PlotView::ensureOverlay() {
    const qreal ratio = devicePixelRatioF();
    // The order matters: the image is mended only when it is valid and of the screen's pixel
    // ratio, and a mending that gives up leads to the full drawing below.
    if (m_overlayValid && m_overlay.devicePixelRatio() == ratio && redrawChangedFeatures())
        return;
    m_changedFeatures.clear();
    const QRectF area = m_viewport.area();
    m_overlay = QImage((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_overlay.setDevicePixelRatio(ratio);
    m_overlay.fill(Qt::transparent);
    std::vector<OverlayFeature> features = overlayFeatures();
    m_overlayFactor = ::residualFactor(features, m_viewport);
    m_drawn.clear();
    for (OverlayFeature& feature : features)
        m_drawn.push_back(drawnFeature(feature, m_overlayFactor));
    // Set only now that m_drawn has its full length: growing it could move its elements and leave
    // these pointers hanging.
    for (std::size_t i = 0; i < features.size(); ++i)
        features[i].whiskers = &m_drawn[i].whiskers;
    if (!features.empty()) {
        QPainter painter(&m_overlay);
        painter.translate(-area.topLeft());
        drawFeatures(painter, m_viewport, features, m_overlayFactor, m_style);
    }
    m_overlayValid = true;
}

// A feature's whiskers in pixels and where it is drawn, kept so that a
// change elsewhere draws it again without computing them again.
PlotView::DrawnFeature PlotView::drawnFeature(OverlayFeature& feature,
                                              std::optional<double> factor) const {
    DrawnFeature drawn;
    if (factor && feature.result)
        drawn.whiskers = whiskerLines(*feature.result, m_viewport, *factor);
    // drawnBounds reads the whiskers through this pointer. It is cleared again before returning,
    // since drawn is local to this call.
    feature.whiskers = &drawn.whiskers;
    drawn.bounds = drawnBounds(feature, m_viewport, factor, m_style);
    feature.whiskers = nullptr;
    return drawn;
}

// For each changed feature, clears where it was and is drawn now and draws
// every feature that reaches into that place again, clipped to it, in order.
// False when the whiskers' factor changed, which changes every feature.
bool PlotView::redrawChangedFeatures() {
    if (m_changedFeatures.empty())
        return true;
    std::vector<OverlayFeature> features = overlayFeatures();
    const std::optional<double> factor = ::residualFactor(features, m_viewport);
    // m_drawn is matched to the features by index, so another count means a full drawing as well.
    if (factor != m_overlayFactor || features.size() != m_drawn.size())
        return false;
    QPainter painter(&m_overlay);
    painter.translate(-m_viewport.area().topLeft());
    for (const qsizetype index : m_changedFeatures) {
        if (index < 0 || index >= std::ssize(features))
            continue;
        DrawnFeature& drawn = m_drawn[std::size_t(index)];
        const QRectF before = drawn.bounds;
        drawn = drawnFeature(features[std::size_t(index)], factor);
        // Whole widget pixels around both places: a stretch from 10.3 to 20.6 becomes 10 to 21, so
        // no half-covered pixel of the old drawing is left at the rim.
        const QRectF changed = QRectF(before.toAlignedRect()).united(drawn.bounds.toAlignedRect());
        std::vector<OverlayFeature> touched;
        for (std::size_t i = 0; i < features.size(); ++i) {
            // Changed features whose turn comes later are still listed where they were; their own
            // turn clears and draws both their places.
            if (!m_drawn[i].bounds.intersects(changed))
                continue;
            touched.push_back(features[i]);
            touched.back().whiskers = &m_drawn[i].whiskers;
        }
        painter.setClipRect(changed);
        // Laid over in the usual mode, a transparent fill would change nothing; Source replaces
        // the pixels and so clears them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(changed, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        drawFeatures(painter, m_viewport, touched, factor, m_style, changed);
    }
    m_changedFeatures.clear();
    return true;
}

// m_inspection must not be null here; the callers ask that first.
bool PlotView::showsFeaturePlane() const {
    const AxisPlane plane = m_inspection->plane();
    const AxisPair pair = m_model.pair();
    return pair.horizontal == plane.first && pair.vertical == plane.second;
}

std::vector<OverlayFeature> PlotView::overlayFeatures() const {
    std::vector<OverlayFeature> features;
    if (!m_inspection || !showsFeaturePlane())
        return features;
    features.reserve(size_t(m_inspection->count()));
    // Every feature gets an entry, even one without values, so that an index means the same here,
    // in m_drawn and in the inspection; featureAt passes it on unchanged.
    for (qsizetype i = 0; i < m_inspection->count(); ++i) {
        const FeatureDefinition& definition = m_inspection->definition(i);
        const FeatureResult& result = m_inspection->result(i);
        features.push_back({definition.name, &result, definition.method == FitMethod::MinimumZone,
                            !result.within(), m_selectedFeature == i});
    }
    return features;
}

std::optional<double> PlotView::residualFactor() const {
    return ::residualFactor(overlayFeatures(), m_viewport);
}

// Over the points, under the newest point's highlight and the cross-hair;
// clipped to the plot area by the caller. On the screen and in a PNG from
// the overlay's image, in an SVG as lines, circles and texts.
void PlotView::paintFeatures(QPainter& painter, bool vectors) {
    std::optional<double> factor;
    if (vectors) {
        const std::vector<OverlayFeature> features = overlayFeatures();
        if (features.empty())
            return;
        factor = ::residualFactor(features, m_viewport);
        drawFeatures(painter, m_viewport, features, factor, m_style);
    } else {
        ensureOverlay();
        if (m_drawn.empty())
            return;
        factor = m_overlayFactor;
        painter.drawImage(m_viewport.area().topLeft(), m_overlay);
    }
    if (!factor)
        return;
    const QFontMetricsF metrics(m_style.labelFont);
    const QRectF area = m_viewport.area();
    painter.setFont(m_style.labelFont);
    painter.setPen(m_style.feature);
    // No decimals are lost: the factor is a step of 1, 2 or 5 and at least 1, so it is whole.
    painter.drawText(QPointF(area.left() + 4, area.bottom() - metrics.descent() - 3),
                     PlotText::residuals.in(m_language).arg(*factor, 0, 'f', 0));
}

// Where the plan's first part had the point the plan expects next.
void PlotView::paintNextPoint(QPainter& painter) {
    if (!m_inspection || !showsFeaturePlane())
        return;
    const std::optional<Inspection::ExpectedPoint> next = m_inspection->nextPoint();
    if (!next || !next->place)
        return;
    // For point 3 of 8 of C1 this reads C1 3/8.
    const QString label = QStringLiteral("%1 %2/%3")
                              .arg(m_inspection->definition(next->feature).name)
                              .arg(next->number)
                              .arg(next->of);
    drawExpectedPoint(painter, m_viewport.toPixel(QPointF(next->place->x, next->place->y)), label,
                      m_style);
}

std::optional<qsizetype> PlotView::featureAt(QPointF pos) const {
    if (!m_viewport.area().contains(pos))
        return std::nullopt;
    return featureNear(overlayFeatures(), m_viewport, pos, hitRadius + 1);
}
