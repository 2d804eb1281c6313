#include "core/common/texts.h"
#include "core/measure/inspection.h"
#include "gui/plot/plotview.h"

#include <QPainter>

void PlotView::setInspection(const Inspection* inspection) {
    m_inspection = inspection;
    m_selectedFeature.reset();
    update();
}

void PlotView::featuresChanged() {
    update();
}

void PlotView::featureChanged(qsizetype) {
    update();
}

void PlotView::setSelectedFeature(std::optional<qsizetype> index) {
    m_selectedFeature = index;
    update();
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
// clipped to the plot area by the caller.
void PlotView::paintFeatures(QPainter& painter) {
    const std::vector<OverlayFeature> features = overlayFeatures();
    if (features.empty())
        return;
    const std::optional<double> factor = ::residualFactor(features, m_viewport);
    drawFeatures(painter, m_viewport, features, factor, m_style);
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
