#pragma once

#include "core/device/acquisitionstate.h"

#include <QByteArray>
#include <QFont>
#include <QWidget>

#include <array>

// The axes' values in digits readable from across the shop, one row per
// axis in use, each as large as the window allows. It shows the same
// readout texts as the readout bar. While it is shown, Escape anywhere in
// the window asks to return to the list.
class LargeReadout : public QWidget {
    Q_OBJECT
  public:
    explicit LargeReadout(QWidget* parent = nullptr);

    void setAxisText(int axis, const QByteArray& text);
    QByteArray axisText(int axis) const { return m_texts[axis]; }
    void setAxisCount(int axisCount);
    // The font the rows are drawn in at the present size.
    QFont digitFont() const;
    // Where the row of an axis is drawn.
    QRect rowRect(int axis) const;

  signals:
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString valueText(int axis) const;

    std::array<QByteArray, AxisCount> m_texts;
    int m_axisCount = AxisCount;
};
