#pragma once

#include "core/record/pointlist.h"
#include "gui/listview/pointlistlayout.h"

#include <QWidget>

class QScrollBar;

// The central widget: the area left of the readout bar where the numbered
// point rows are drawn, with the list's vertical scroll bar at its right
// edge. The frame lays the rows out; the view paints the visible ones.
class CKelvotView : public QWidget {
    Q_OBJECT
public:
    explicit CKelvotView(QWidget* parent = nullptr);

    // The size left for the rows beside the scroll bar.
    QSize listAreaSize() const;
    // Shows `points` from point `topRow` on in `layout`, at the next paint.
    void showPoints(const PointList& points, int topRow, const PointListLayout& layout);
    const PointListLayout& layout() const { return m_layout; }

    // The texts of a row: the number cell and one cell per axis; empty when
    // the row shows no point.
    QStringList rowTexts(int row) const;
    // The cell of a row: 0 is the number, 1 to 4 the axes in order.
    QRect cellRect(int row, int cell) const;

    QScrollBar* scrollBar() const { return m_scrollBar; }

signals:
    // A request of the scroll bar: a QAbstractSlider::SliderAction and the
    // position the slider shows.
    void scrollRequested(int action, int position);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollBar* m_scrollBar;
    const PointList* m_points = nullptr;
    int m_topRow = 0;
    PointListLayout m_layout;
};
