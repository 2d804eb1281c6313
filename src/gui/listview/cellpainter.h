#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>

class QPainter;
class QRect;

// Draws the cells of the point rows: texts of 8-bit bytes in the Windows-1252
// code page, on one line, right-aligned and vertically centred in their cell
// and clipped to it. The glyph of each byte value is looked up once for the
// font, so that a page of rows is drawn without laying out each text anew.
// A text with a byte that has no glyph of its own in the font (a control
// character, or a letter the font lacks) is drawn as text.
class CellPainter {
  public:
    explicit CellPainter(const QFont& font);

    const QFont& font() const { return m_font; }
    void draw(QPainter& painter, const QRect& cell, QByteArrayView text) const;
    // Draws `text` left-aligned in `cell`, cut short with an ellipsis where
    // it is wider. Characters outside the Latin-1 letters are drawn as text.
    void drawElided(QPainter& painter, const QRect& cell, const QString& text) const;

  private:
    struct Glyph {
        quint32 index = 0; // 0: drawn as text
        qreal advance = 0;
    };

    struct Run {
        QList<quint32> indexes;
        QList<QPointF> positions;
        qreal width = 0;
        void append(const Glyph& glyph);
    };
    const Glyph* latin1Glyph(QChar c) const;
    void drawRun(QPainter& painter, const QRect& cell, qreal x, const Run& run) const;

    QFont m_font;
    QRawFont m_rawFont;
    std::array<Glyph, 256> m_glyphs;
    int m_leading = 0;
    int m_ascent = 0;
    int m_lineHeight = 0;
};
