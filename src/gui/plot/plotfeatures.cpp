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

void PlotView::featureChanged(qsizetype) {
    invalidateFeatures();
}

void PlotView::setSelectedFeature(std::optional<qsizetype> index) {
    m_selectedFeature = index;
    invalidateFeatures();
}

void PlotView::invalidateFeatures() {
    m_overlayValid = false;
    update();
}

void PlotView::ensureOverlay() {
    const qreal ratio = devicePixelRatioF();
    if (m_overlayValid && m_overlay.devicePixelRatio() == ratio)
        return;
    const QRectF area = m_viewport.area();
    m_overlay = QImage((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_overlay.setDevicePixelRatio(ratio);
    m_overlay.fill(Qt::transparent);
    const std::vector<OverlayFeature> features = overlayFeatures();
    if (!features.empty()) {
        QPainter painter(&m_overlay);
        painter.translate(-area.topLeft());
        drawFeatures(painter, m_viewport, features, ::residualFactor(features, m_viewport),
                     m_style);
    }
    m_overlayValid = true;
}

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
    const std::vector<OverlayFeature> features = overlayFeatures();
    if (features.empty())
        return;
    const std::optional<double> factor = ::residualFactor(features, m_viewport);
    if (vectors) {
        drawFeatures(painter, m_viewport, features, factor, m_style);
    } else {
        ensureOverlay();
        painter.drawImage(m_viewport.area().topLeft(), m_overlay);
    }
    if (!factor)
        return;
    const QFontMetricsF metrics(m_style.labelFont);
    const QRectF area = m_viewport.area();
    painter.setFont(m_style.labelFont);
    painter.setPen(m_style.feature);
    painter.drawText(QPointF(area.left() + 4, area.bottom() - metrics.descent() - 3),
                     PlotText::residuals.in(m_language).arg(*factor, 0, 'f', 0));
}

std::optional<qsizetype> PlotView::featureAt(QPointF pos) const {
    if (!m_viewport.area().contains(pos))
        return std::nullopt;
    return featureNear(overlayFeatures(), m_viewport, pos, hitRadius + 1);
}
