#pragma once

#include <QWidget>

// One line of text that changes often, as what to probe next does at every
// take. Unlike a label, a new text only repaints the line: its size stays
// one line of its font, so the window's layout is not worked out again.
// A text wider than the line is elided.
class PromptLine : public QWidget {
    Q_OBJECT
  public:
    explicit PromptLine(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
};
