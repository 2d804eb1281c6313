/*
 * Turns the user's input on the plot into changes of the view and into signals. Wheel, keys and
 * dragging move or zoom m_viewport, clear m_followsFit so that the view stays where the user put
 * it, and end in invalidate(), which has the picture drawn anew. Clicks and tool tips go the other
 * way: pointAt() looks a pixel up in the drawn layer and gives a point's index. Press, move and
 * release share m_pressed and m_dragging to tell a click from a drag.
 */
#include "core/common/texts.h"
#include "core/common/words.h"
#include "gui/common/windows1252.h"
#include "gui/plot/plotview.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <optional>

namespace {

// One notch of the wheel, or one key press, zooms by this factor.
constexpr double zoomStep = 1.25;
// One arrow key press moves the view by this share of the plot area.
constexpr double panStep = 0.1;

// The direction an arrow key moves the view in, in pixels; none for other keys.
std::optional<QPointF> arrowDirection(int key) {
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-1, 0);
    case Qt::Key_Right:
        return QPointF(1, 0);
    case Qt::Key_Up:
        return QPointF(0, -1);
    case Qt::Key_Down:
        return QPointF(0, 1);
    default:
        return std::nullopt;
    }
}

} // namespace

bool PlotView::event(QEvent* event) {
    // The arrow keys pan the plot that has the focus, before the window's
    // keys that scroll the list can take them.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the key on as an ordinary key press, which
        // keyPressEvent() turns into a pan. An arrow with a modifier such as Shift is offered to
        // the shortcuts first.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && arrowDirection(key->key())) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const qsizetype index = pointAt(help->pos());
    if (index >= 0)
        QToolTip::showText(help->globalPos(), toolTipFor(index), this);
    else
        QToolTip::hideText();
    return true;
}

void PlotView::wheelEvent(QWheelEvent* event) {
    // Qt counts 120 for one notch, and fine wheels or touchpads send less. Two notches zoom by
    // 1.25 * 1.25 = 1.5625, half a notch by about 1.118 and one notch back by 0.8, so turning back
    // undoes the zoom.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAbout(event->position(), std::pow(zoomStep, notches));
    event->accept();
}

void PlotView::keyPressEvent(QKeyEvent* event) {
    const QPointF centre = m_viewport.area().center();
    switch (event->key()) {
    case Qt::Key_Plus:
        zoomAbout(centre, zoomStep);
        break;
    case Qt::Key_Minus:
        zoomAbout(centre, 1 / zoomStep);
        break;
    default:
        if (const std::optional<QPointF> direction = arrowDirection(event->key())) {
            panByKey(*direction);
            break;
        }
        QWidget::keyPressEvent(event);
    }
}

// The view moves the arrow's way, so the picture moves the other.
void PlotView::panByKey(QPointF direction) {
    const QSizeF area = m_viewport.area().size();
    // With an area 400 pixels wide, the right arrow gives a pan of (-40, 0): pan() takes the shift
    // of the picture, as it does when dragging.
    m_viewport.pan(QPointF(-direction.x() * area.width(), -direction.y() * area.height()) *
                   panStep);
    m_followsFit = false;
    invalidate();
}

void PlotView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PlotView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_lastPos = event->position();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    // With a start distance of 10, a move by 6 and 3 pixels adds up to 9 and still counts as a
    // click. m_lastPos stays at the press until the threshold is passed, so the first pan covers
    // the whole way and the picture does not lag behind the pointer.
    if (!m_dragging &&
        (pos.toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging)
        setCursor(Qt::ClosedHandCursor);
    m_dragging = true;
    m_viewport.pan(pos - m_lastPos);
    m_lastPos = pos;
    m_followsFit = false;
    invalidate();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const bool click = !m_dragging;
    m_pressed = false;
    m_dragging = false;
    unsetCursor();
    if (!click)
        return;
    // A marker keeps the click; the features drawn over the markers take
    // only what misses them.
    const qsizetype index = pointAt(event->position());
    if (index >= 0) {
        emit pointClicked(int(index));
    } else if (const std::optional<qsizetype> feature = featureAt(event->position())) {
        setSelectedFeature(feature);
        emit featureClicked(*feature);
    }
}

// Qt sends the second press of a double click here instead of to mousePressEvent(), so m_pressed
// stays false and the second release emits no further click.
void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        zoomToFit();
}

void PlotView::contextMenuEvent(QContextMenuEvent* event) {
    buildMenu();
    m_menu->popup(event->globalPos());
}

qsizetype PlotView::pointAt(QPointF pos) {
    if (!m_viewport.area().contains(pos))
        return -1;
    // Panning and zooming only mark the layer as invalid, so it must be brought up to date before
    // the lookup, or the hit would refer to the old picture.
    ensureLayer();
    return m_layer.raster().pointNear(pos, hitRadius);
}

QString PlotView::toolTipFor(qsizetype index) const {
    QString text = PlotText::pointTip.in(m_language).arg(index + 1);
    const PointList* points = m_model.points();
    // The list belongs to its owner and may have become shorter than what was last read, so the
    // index is checked against it again.
    if (!points || index >= points->size())
        return text;
    const int axes = m_model.axisCount();
    const Words words = splitWords(points->at(index), axes, shownWordMax);
    for (int axis = 0; axis < axes; ++axis) {
        text += axis == 0 ? QStringLiteral("\n") : QStringLiteral("   ");
        text += axisName(axis, m_language) + ' ';
        text += axis < words.count ? decodeWindows1252(words.words[axis]) : QStringLiteral("0");
    }
    return text;
}

void PlotView::buildMenu() {
    // clear() deletes the menu's own actions but not the groups, which are children of the menu
    // and would pile up with each opening.
    qDeleteAll(m_menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    m_menu->clear();
    auto* pairs = new QActionGroup(m_menu);
    for (const AxisPair pair : m_model.pairs()) {
        QAction* action = m_menu->addAction(pairName(pair, m_language));
        action->setCheckable(true);
        action->setChecked(pair == m_model.pair());
        pairs->addAction(action);
        connect(action, &QAction::triggered, this, [this, pair] { setAxisPair(pair); });
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(PlotText::zoomToFit.in(m_language)), &QAction::triggered, this,
            &PlotView::zoomToFit);
    m_menu->addSeparator();
    connect(m_menu->addAction(PlotText::saveAsPng.in(m_language)), &QAction::triggered, this,
            [this] { emit saveImageRequested(QStringLiteral("png")); });
    connect(m_menu->addAction(PlotText::saveAsSvg.in(m_language)), &QAction::triggered, this,
            [this] { emit saveImageRequested(QStringLiteral("svg")); });
}
