#pragma once

#include <QRect>
#include <QScrollBar>

// The list's vertical scroll bar. In a long list a page or a new point moves
// the thumb by less than a pixel; the bar is drawn again only when what it
// shows changes.
class ListScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    explicit ListScrollBar(QWidget* parent = nullptr);

  protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Look {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    Look m_drawn; // as of the last paint
};
