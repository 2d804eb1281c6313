#pragma once

#include "gui/measure/featurespane.h"
#include "gui/measure/featuretablemodel.h"
#include "gui/measure/featuretableview.h"
#include "heldframe.h"
#include "windowcontrols.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QStatusBar>

#include <cmath>
#include <numbers>

// The measuring side of a started window, driven by its keys: the readout
// set as the controller would show it, Enter to take, F5 to F8 to probe.

inline void setReadout(MainFrame& frame, double x, double y) {
    AcquisitionState& acq = AcquisitionTestAccess::state(frame.acquisition());
    acq.setValueText(AxisX, QByteArray::number(x, 'f', 4));
    acq.setValueText(AxisY, QByteArray::number(y, 'f', 4));
    acq.portHandle = PortHandleState::Valid;
    acq.portStatus = PortStatus();
}

inline void take(FrameFixture& f, double x, double y) {
    setReadout(*f.frame, x, y);
    pressKey(f.frame.get(), Qt::Key_Return);
}

// Text typed key by key into whatever has the keyboard focus.
inline void typeKeys(const QString& text) {
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

struct PlanePoint {
    double x;
    double y;
};

// Probes a feature with its key, its points taken with Enter, and F8.
inline void probe(FrameFixture& f, Qt::Key key, const std::vector<PlanePoint>& points) {
    pressKey(f.frame.get(), key);
    for (const PlanePoint& p : points)
        take(f, p.x, p.y);
    pressKey(f.frame.get(), Qt::Key_F8);
}

// `count` points on a circle, the first at `startDegrees`.
inline std::vector<PlanePoint> circlePoints(double cx, double cy, double r, int count = 4,
                                            double startDegrees = 0) {
    std::vector<PlanePoint> points;
    for (int i = 0; i < count; ++i) {
        const double a = (startDegrees + 360.0 * i / count) * std::numbers::pi / 180.0;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

inline FeatureTableView* table(FrameFixture& f) {
    return f.frame->features()->table();
}

inline FeatureTableModel* model(FrameFixture& f) {
    return f.frame->features()->model();
}

// A cell of a feature's table rows: `row` counts from its first.
inline QString cell(FrameFixture& f, const QString& name, int row, int column) {
    const qsizetype feature = f.frame->inspection().indexOf(name);
    const int first = model(f)->firstRowOf(feature);
    return model(f)->index(first + row, column).data().toString();
}

// Ctrl+click on each feature's first row, in order, as the operator adds to a selection.
inline void ctrlClickFeatures(FrameFixture& f, const QStringList& names) {
    table(f)->clearSelection();
    for (const QString& name : names) {
        const int row = model(f)->firstRowOf(f.frame->inspection().indexOf(name));
        const QModelIndex index = model(f)->index(row, FeatureTableModel::Name);
        table(f)->scrollTo(index);
        QTest::mouseClick(table(f)->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          table(f)->visualRect(index).center());
    }
}

inline QString statusText(FrameFixture& f) {
    return f.frame->statusBar()->currentMessage();
}
