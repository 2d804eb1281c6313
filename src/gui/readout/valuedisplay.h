#pragma once

#include <QByteArray>
#include <QFrame>

// A sunken field that shows an axis' readout text right-aligned in a large
// bold fixed-pitch font. A text too wide for that font is drawn smaller
// rather than cut, so that a sign or a leading digit is never lost.
class ValueDisplay : public QFrame {
    Q_OBJECT
  public:
    explicit ValueDisplay(QWidget* parent = nullptr);

    void setText(const QByteArray& text);
    const QByteArray& text() const { return m_text; }
    // The font the current text is drawn in.
    const QFont& textFont() const { return m_textFont; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitFont();

    QByteArray m_text;
    QString m_shown;
    QFont m_textFont;
    int m_nominalPixelSize = 0;
};
