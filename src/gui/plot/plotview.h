#pragma once

#include "core/common/axes.h"
#include "core/common/language.h"
#include "core/common/safewrite.h"
#include "core/record/pointlist.h"
#include "gui/plot/axispair.h"
#include "gui/plot/featureoverlay.h"
#include "gui/plot/plotmodel.h"
#include "gui/plot/plotpainting.h"
#include "gui/plot/plotstyle.h"
#include "gui/plot/plotviewport.h"
#include "gui/plot/pointlayer.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <optional>
#include <set>
#include <vector>

class Inspection;
class QIODevice;
class QMenu;

// The points of the list as markers in the plane of two axes, at equal
// scale, with the newest point highlighted and the live position as a
// cross-hair. The wheel zooms about the pointer, dragging pans, a double
// click fits all points in; with the focus, which a frame shows, the arrow
// keys pan and + and - zoom. A click on a marker reports the point. The
// context menu chooses the axes, fits, and asks for the picture to be saved.
// The features of an inspection are drawn over the points while the plot
// shows their plane, a changed one drawn again alone; a click near one that
// hits no marker chooses it. A ring marks where a plan expects the next point.
class PlotView : public QWidget {
    Q_OBJECT
  public:
    explicit PlotView(QWidget* parent = nullptr);

    // The list to show; it stays valid while it is set, and the view only reads it.
    void setPoints(const PointList* points);
    void setAxisCount(int axisCount);
    // The whole list changed: read it again and fit it in.
    void pointsReplaced();
    // Points were appended at the end.
    void pointAdded();
    void lastPointRemoved();
    // The text the readout bar shows for an axis; a blank one hides the cross-hair.
    void setReadout(int axis, const QByteArray& displayText);
    void setLanguage(Language language);
    // Writes the picture as PNG or SVG, chosen by the file name's extension.
    FileWrite saveImage(const QString& path);

    // The features to draw; null draws none. It stays valid while it is set.
    void setInspection(const Inspection* inspection);
    // Features came, went or changed: they are drawn again over the same points.
    void featuresChanged();
    void featureChanged(qsizetype index);
    // The feature drawn emphasised; none for nothing.
    void setSelectedFeature(std::optional<qsizetype> index);
    std::optional<qsizetype> selectedFeature() const { return m_selectedFeature; }
    // The factor the residuals are drawn enlarged by; none without whiskers.
    std::optional<double> residualFactor() const;

    // False when `pair` is not offered with the number of axes set.
    bool setAxisPair(AxisPair pair);
    AxisPair axisPair() const { return m_model.pair(); }
    QList<AxisPair> axisPairs() const { return m_model.pairs(); }
    // Points not shown because a value of the pair is no number.
    qsizetype leftOutCount() const { return m_model.leftOut(); }
    void zoomToFit();
    const PlotViewport& viewport() const { return m_viewport; }
    // Where a point is drawn, in widget pixels; nothing when it is left out.
    std::optional<QPointF> pointPosition(qsizetype index) const;

    QSize sizeHint() const override { return QSize(400, 300); }
    QSize minimumSizeHint() const override { return QSize(200, 150); }

  signals:
    void pointClicked(int index);
    void featureClicked(qsizetype index);
    // "png" or "svg"
    void saveImageRequested(const QString& format);

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // A feature as the overlay drew it.
    struct DrawnFeature {
        QRectF bounds;
        QList<QLineF> whiskers;
    };

    bool deferredWhileHidden();
    void layOut();
    void zoomAbout(QPointF pixel, double factor);
    void panByKey(QPointF direction);
    // The points must be drawn again at the next paint.
    void invalidate();
    void ensureLayer();
    void paintPlot(QPainter& painter, bool vectors, bool live);
    void paintFocusFrame(QPainter& painter);
    std::optional<QPointF> livePosition() const;
    qsizetype pointAt(QPointF pos);
    QString toolTipFor(qsizetype index) const;
    QString noteText() const;
    // The features as they are drawn; none while the plot shows another plane.
    std::vector<OverlayFeature> overlayFeatures() const;
    bool showsFeaturePlane() const;
    // The features drawn again at the next paint, over the same points.
    void invalidateFeatures();
    void ensureOverlay();
    bool redrawChangedFeatures();
    DrawnFeature drawnFeature(OverlayFeature& feature, std::optional<double> factor) const;
    void paintFeatures(QPainter& painter, bool vectors);
    void paintNextPoint(QPainter& painter);
    std::optional<qsizetype> featureAt(QPointF pos) const;
    void buildMenu();
    bool writePng(QIODevice& device);
    bool writeSvg(QIODevice& device);

    PlotModel m_model;
    PlotViewport m_viewport;
    PointLayer m_layer;
    PlotStyle m_style;
    PlotTicks m_ticks;
    bool m_layerValid = false;
    // The features as drawn over the point layer, kept between paints like it.
    QImage m_overlay;
    bool m_overlayValid = false;
    // Where the overlay drew each feature and its whiskers, the whiskers'
    // factor it drew them with, and the features changed since: only those
    // are drawn again.
    std::vector<DrawnFeature> m_drawn;
    std::optional<double> m_overlayFactor;
    std::set<qsizetype> m_changedFeatures;
    // The list changed while the plot was hidden: it is read when shown.
    bool m_stale = false;
    // While the view shows all points, new points outside it widen it.
    bool m_followsFit = true;
    ValueBounds m_fitBounds;
    std::array<double, AxisCount> m_live;
    Language m_language = Language::English;
    QMenu* m_menu;
    const Inspection* m_inspection = nullptr;
    std::optional<qsizetype> m_selectedFeature;

    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPointF m_lastPos;
};
