#pragma once

#include "core/common/axes.h"
#include "core/record/pointlist.h"
#include "gui/listview/cellpainter.h"
#include "gui/listview/listscrollbar.h"
#include "gui/listview/pointlistlayout.h"
#include "gui/listview/pointselection.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Settings;

// A move of the list's keys: Down, Up, Page Down, Page Up, Home and End.
enum class ListStep { LineDown, LineUp, PageDown, PageUp, First, Last };

// The central widget: the numbered point rows left of the readout bar, with
// the list's vertical scroll bar at its right edge. It holds the scroll
// state (the first row shown, the page, the point count of the last
// drawing) and the points chosen, and paints only the rows on the page.
// A click chooses a point, Shift+click the points from the anchor to it,
// Ctrl+click adds or removes one; the Shift keys arrive as commands.
class PointListView : public QWidget {
    Q_OBJECT
  public:
    PointListView(const PointList& points, const Settings& settings, QWidget* parent = nullptr);

    // Lays the rows out for the list as it is and repaints them.
    void relayoutRows();
    // Keeps the first row within 0 and the point count, moves the thumb and draws.
    void redraw();
    // Scrolls a row or a page down or up; the first and the last move nothing.
    void navigate(ListStep step);
    // Redraws after a window event, when the last drawing had points.
    void redrawIfPoints();

    // A point was appended to `countBefore` points: it goes to the lowest row
    // once the list is longer than a page.
    void showNewPoint(int countBefore);
    // The last point was deleted: the new last one goes to the second-lowest row.
    void showAfterDelete();
    // The list was replaced: shown from its first point.
    void showFromTop();
    // Scrolls as little as needed to show the point at `index`.
    void scrollToPoint(int index);

    int topRow() const { return m_topRow; }
    int pageSpan() const { return m_layout.pageSpan; }
    const PointListLayout& layout() const { return m_layout; }
    // The texts of a row: the number cell and one cell per axis; empty when
    // the row shows no point.
    QStringList rowTexts(int row) const;
    // The cell of a row: 0 is the number, 1 to 4 the axes in order.
    QRect cellRect(int row, int cell) const;
    QScrollBar* scrollBar() const { return m_scrollBar; }

    // The points chosen, 0-based and sorted.
    std::vector<qsizetype> selectedPoints() const { return m_selection.points(); }
    void clearSelection();
    // Shift with Down, Up, Page Down, Page Up, Home or End: the points from
    // the anchor to the one the key moves to. Without an anchor it starts at
    // the last point, the one just taken.
    void extendSelection(ListStep step);
    // The chosen rows to the clipboard, one line a row: the number and the
    // fields as the list shows them, separated by tabs. Nothing chosen
    // leaves the clipboard as it is.
    void copySelection() const;
    QString selectionText() const;

    // A short text beside each point, such as the features it belongs to;
    // the column is there while notes are set. notesChanged() draws them again.
    void setPointNotes(std::function<QString(qsizetype)> notes);
    void notesChanged();
    // The note of a point, as its row shows it.
    QString note(qsizetype point) const { return m_notes ? m_notes(point) : QString(); }
    // The note cell of a row.
    QRect noteRect(int row) const;

  signals:
    // The number of points at each drawing, for the counter.
    void counted(int count);
    void selectionChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // The bytes of a row's cells: the number cell and one per axis.
    struct RowCells {
        QByteArray number;
        std::array<QByteArrayView, AxisCount> axes;
        int columns = 0;
    };
    std::optional<RowCells> rowCells(int row) const;
    RowCells pointCells(qsizetype index, int columns) const;
    void paintRowBackground(QPainter& painter, int row);
    void paintNote(QPainter& painter, const CellPainter& cells, int row);
    // The point shown in the row at `y`; -1 below the last.
    qsizetype pointAtY(int y) const;
    const CellPainter& cellPainter();
    void scrollByAction(int action);
    void scrollTo(int row);

    const PointList& m_points;
    const Settings& m_settings;
    ListScrollBar* m_scrollBar;
    std::optional<CellPainter> m_cellPainter;
    PointSelection m_selection;
    std::function<QString(qsizetype)> m_notes;
    int m_topRow = 0;
    int m_cachedCount = 0;
    PointListLayout m_layout;
};
