/*
 * Keeps the view of the points and paints it. The model holds the values, m_viewport maps them to
 * pixels and m_layer holds the drawn markers; a change of view only marks the layer invalid, and
 * ensureLayer() rebuilds it at the next paint or lookup. m_followsFit decides what a change does
 * to the view: while it is set, new points and sizes are fitted in, and panning or zooming clears
 * it. What changes often, such as the cross hair, is painted over the layer.
 */
#include "gui/plot/plotview.h"

#include "core/common/texts.h"
#include "core/inspection/inspection.h"
#include "core/record/pointvalue.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>
#include <limits>
#include <utility>

PlotView::PlotView(QWidget* parent)
    : QWidget(parent), m_style(PlotStyle::of(palette(), font())), m_menu(new QMenu(this)) {
    m_live.fill(std::numeric_limits<double>::quiet_NaN());
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintPlot() must fill the whole widget, which it
    // does first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    layOut();
    zoomToFit();
}

void PlotView::setPoints(const PointList* points) {
    m_model.setPoints(points);
    zoomToFit();
}

void PlotView::setAxisCount(int axisCount) {
    const AxisPair before = m_model.pair();
    m_model.setAxisCount(axisCount);
    if (m_model.pair() != before)
        zoomToFit();
}

void PlotView::pointsReplaced() {
    if (deferredWhileHidden()) {
        m_followsFit = true; // a new list is fitted in
        return;
    }
    m_model.reread();
    zoomToFit();
}

void PlotView::pointAdded() {
    if (deferredWhileHidden())
        return;
    const qsizetype first = m_model.size();
    m_model.readAdded();
    if (m_model.size() < first) { // not an append after all: the list was read anew
        zoomToFit();
        return;
    }
    // While all points are shown, a point whose marker would not show whole
    // widens the view. The margin left by fitting takes many points before
    // that happens, so a long list is seldom drawn anew.
    const qreal reach = markerRadius + 1;
    // The reach is 2.3 + 1 = 3.3 pixels, so a marker centred 3 pixels from the edge counts as
    // outside.
    const QRectF shown = m_viewport.area().adjusted(reach, reach, -reach, -reach);
    bool outside = m_fitBounds.empty; // nothing fitted yet: the first points are fitted in
    for (qsizetype i = first; i < m_model.size(); ++i) {
        if (const std::optional<QPointF> p = m_model.position(i)) {
            m_fitBounds.include(p->x(), p->y());
            outside = outside || !shown.contains(m_viewport.toPixel(*p));
        }
    }
    if (m_followsFit && outside) {
        m_viewport.fit(m_fitBounds);
        invalidate();
        return;
    }
    // An invalid layer is rebuilt from the model at the next paint and gets the new points then.
    if (m_layerValid)
        for (qsizetype i = first; i < m_model.size(); ++i)
            m_layer.add(m_model, i);
    update();
}

void PlotView::lastPointRemoved() {
    if (deferredWhileHidden())
        return;
    m_model.dropRemoved();
    if (m_followsFit)
        zoomToFit();
    else
        invalidate();
}

// A hidden plot reads nothing: reading a long list takes longer than the
// change itself. It reads the list once, when it is shown again.
bool PlotView::deferredWhileHidden() {
    if (isVisible())
        return false;
    m_stale = true;
    return true;
}

void PlotView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes the flag and clears it in one step; a plot that missed nothing keeps its values and
    // its view.
    if (!std::exchange(m_stale, false))
        return;
    m_model.reread();
    if (m_followsFit)
        zoomToFit();
    else
        invalidate();
}

void PlotView::setReadout(int axis, const QByteArray& displayText) {
    if (axis < 0 || axis >= AxisCount)
        return;
    const double value =
        readoutValue(displayText).value_or(std::numeric_limits<double>::quiet_NaN());
    // NaN equals nothing, itself included, so the second test is what keeps repeated unreadable
    // texts from repainting.
    if (value == m_live[axis] || (std::isnan(value) && std::isnan(m_live[axis])))
        return;
    m_live[axis] = value;
    update();
}

void PlotView::setLanguage(Language language) {
    m_language = language;
    // The names and notes are painted over the layer, so it stays valid.
    update();
}

bool PlotView::setAxisPair(AxisPair pair) {
    if (!m_model.setPair(pair))
        return false;
    zoomToFit();
    return true;
}

void PlotView::zoomToFit() {
    m_fitBounds = m_model.bounds();
    // Set before fitting, so that fit() works with the scale rule of the chosen pair.
    m_viewport.setEqualScale(m_model.pair().equalScale());
    m_viewport.fit(m_fitBounds);
    m_followsFit = true;
    invalidate();
}

std::optional<QPointF> PlotView::pointPosition(qsizetype index) const {
    const std::optional<QPointF> value = m_model.position(index);
    if (!value)
        return std::nullopt;
    return m_viewport.toPixel(*value);
}

void PlotView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // The margins come from the font's metrics, so a new font changes the plot area as well.
        m_style = PlotStyle::of(palette(), font());
        layOut();
        invalidate();
    }
}

void PlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
    invalidate();
}

void PlotView::paintEvent(QPaintEvent*) {
    ensureLayer();
    QPainter painter(this);
    paintPlot(painter, false, true);
    if (hasFocus())
        paintFocusFrame(painter);
}

// A frame in the highlight colour around the whole plot, whichever way the
// focus came (styles draw theirs only after a key moved it); it is not part
// of a saved picture.
void PlotView::paintFocusFrame(QPainter& painter) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void PlotView::layOut() {
    const QRectF area = QRectF(rect()).marginsRemoved(plotMargins(QFontMetricsF(m_style.font)));
    // A widget smaller than its margins leaves no valid area: 60 pixels less 65 and 31 is
    // negative. The one pixel square keeps the size above zero for the scale.
    m_viewport.setArea(area.isValid() ? area : QRectF(area.topLeft(), QSizeF(1, 1)));
    if (m_followsFit)
        m_viewport.fit(m_fitBounds);
}

void PlotView::zoomAbout(QPointF pixel, double factor) {
    m_viewport.zoomAbout(pixel, factor);
    m_followsFit = false;
    invalidate();
}

// update() merges repeated calls, so several changes before the next paint cost one rebuild.
void PlotView::invalidate() {
    m_layerValid = false;
    m_overlayValid = false;
    update();
}

void PlotView::ensureLayer() {
    // The pixel ratio can change when the window moves to another screen, and the image would then
    // have the wrong resolution.
    if (m_layerValid && m_layer.raster().ratio() == devicePixelRatioF())
        return;
    m_ticks = plotTicks(m_viewport, QFontMetricsF(m_style.font), !m_model.pair().equalScale());
    m_layer.rebuild(m_model, m_viewport, m_ticks, m_style, devicePixelRatioF());
    m_layerValid = true;
}

// The layer and m_ticks must be current, so ensureLayer() has to run first, as in paintEvent().
void PlotView::paintPlot(QPainter& painter, bool vectors, bool live) {
    const QRectF area = m_viewport.area();
    painter.fillRect(rect(), m_style.background);
    if (vectors)
        m_layer.paintVectors(painter);
    else
        painter.drawImage(area.topLeft(), m_layer.image());
    const AxisPair pair = m_model.pair();
    drawAxes(painter, m_viewport, m_ticks, axisName(pair.horizontal, m_language),
             axisName(pair.vertical, m_language), m_style);

    painter.save();
    // Keeps rings and cross hair off the tick values; restore() lifts the clip before the note,
    // which lies above the area.
    painter.setClipRect(area);
    paintFeatures(painter, vectors);
    paintNextPoint(painter);
    // With an empty list the index is -1, for which position() gives nothing. A newest point
    // without a number is not replaced by an earlier one.
    if (const std::optional<QPointF> newest = pointPosition(m_model.size() - 1)) {
        painter.setRenderHint(QPainter::Antialiasing);
        drawNewest(painter, *newest, m_style);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const std::optional<QPointF> position = livePosition(); live && position)
        drawCrossHair(painter, area, *position, m_style);
    painter.restore();

    const QString note = noteText();
    if (!note.isEmpty())
        drawNote(painter, area, note, m_style);
}

std::optional<QPointF> PlotView::livePosition() const {
    const AxisPair pair = m_model.pair();
    // The live position belongs to the point yet to be taken: with 7 points it stands at number 8.
    const double x =
        pair.horizontal == PointNumberAxis ? double(m_model.size() + 1) : m_live[pair.horizontal];
    const double y = m_live[pair.vertical];
    if (std::isnan(x) || std::isnan(y))
        return std::nullopt;
    return m_viewport.toPixel(QPointF(x, y));
}

QString PlotView::noteText() const {
    QStringList notes;
    const qsizetype count = m_model.leftOut();
    if (count == 1)
        notes << PlotText::oneLeftOut.in(m_language);
    else if (count > 1)
        notes << PlotText::leftOut.in(m_language).arg(count);
    // Names the pair of axes the features belong to when the chosen pair is another; it can stand
    // beside the count of points left out.
    if (m_inspection && m_inspection->count() > 0 && !showsFeaturePlane()) {
        const AxisPlane plane = m_inspection->plane();
        notes << PlotText::otherPlane.in(m_language)
                     .arg(pairName({plane.first, plane.second}, m_language));
    }
    return notes.join(QStringLiteral("; "));
}
