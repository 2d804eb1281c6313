/*
 * Paints short texts from a table of 256 glyphs looked up once per font. Both drawing methods
 * collect glyphs and positions in a run, which drawRun() then places on the baseline and paints in
 * one call. As soon as a character has no entry in the table, they give up the run and let Qt draw
 * the whole text instead; nothing has been painted by then, so the two ways never mix within a
 * cell.
 */
#include "gui/listview/cellpainter.h"

#include "gui/common/windows1252.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

CellPainter::CellPainter(const QFont& font) : m_font(font), m_rawFont(QRawFont::fromFont(font)) {
    // Holds each byte value at its own place, so that after decoding the character at position b
    // belongs to byte b.
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    const QString chars = decodeWindows1252(bytes);
    const QList<quint32> indexes = m_rawFont.glyphIndexesForString(chars);
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(indexes);
    // Entries passed over keep index 0, which sends a text containing them to the text layout.
    for (int b = 0; b < 256 && b < indexes.size(); ++b) {
        // Characters that are not printed as they stand (the soft hyphen
        // among them) are left to the text layout.
        if (chars[b].isPrint() && chars[b] != QChar::SoftHyphen)
            m_glyphs[b] = {indexes[b], advances[b].x()};
    }
    // Placed as a single line of text is placed in its rectangle.
    const QFontMetrics metrics(font);
    m_leading = metrics.leading();
    m_ascent = metrics.ascent();
    m_lineHeight = metrics.leading() + metrics.ascent() + metrics.descent();
}

void CellPainter::Run::append(const Glyph& glyph) {
    indexes.append(glyph.index);
    // The glyph starts where the run ended so far, so the width grows only afterwards. Two glyphs
    // of advance 6 stand at 0 and 6 and leave a width of 12.
    positions.append(QPointF(width, 0));
    width += glyph.advance;
}

void CellPainter::draw(QPainter& painter, const QRect& cell, QByteArrayView text) const {
    Run run;
    run.indexes.reserve(text.size());
    run.positions.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 on are negative, and the cast keeps them within
        // the table.
        const Glyph& glyph = m_glyphs[uchar(c)];
        if (glyph.index == 0) {
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             decodeWindows1252(text));
            return;
        }
        run.append(glyph);
    }
    // Right-aligned: a run 20 wide in a cell at x 10 with width 50 starts at 40. A run wider than
    // the cell starts left of it and loses its beginning to the clipping.
    drawRun(painter, cell, cell.x() + cell.width() - run.width, run);
}

// The code page agrees with Latin-1 but for 0x80-0x9F.
const CellPainter::Glyph* CellPainter::latin1Glyph(QChar c) const {
    const char16_t u = c.unicode();
    if (u >= 0x100 || (u >= 0x80 && u < 0xA0) || m_glyphs[u].index == 0)
        return nullptr;
    return &m_glyphs[u];
}

void CellPainter::drawElided(QPainter& painter, const QRect& cell, const QString& text) const {
    // Byte 0x85 is the ellipsis in code page 1252.
    const Glyph& ellipsis = m_glyphs[0x85];
    Run run;
    qsizetype fitting = 0; // glyphs that leave room for the ellipsis
    qreal fittingWidth = 0;
    for (const QChar c : text) {
        const Glyph* glyph = latin1Glyph(c);
        if (!glyph || ellipsis.index == 0) {
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QFontMetrics(m_font).elidedText(text, Qt::ElideRight, cell.width()));
            return;
        }
        run.append(*glyph);
        // Remembers the longest beginning that still leaves room for the ellipsis. With advances
        // of 10 and a cell of 50, that is four glyphs, 40 wide.
        if (run.width + ellipsis.advance <= cell.width()) {
            fitting = run.indexes.size();
            fittingWidth = run.width;
        }
    }
    // Only now is it known whether the text fits. In that cell five glyphs fill 50 and stay whole;
    // six need 60, so four remain and the ellipsis follows at 40.
    if (run.width > cell.width()) {
        run.indexes.resize(fitting);
        run.positions.resize(fitting);
        run.width = fittingWidth;
        run.append(ellipsis);
    }
    drawRun(painter, cell, cell.x(), run);
}

void CellPainter::drawRun(QPainter& painter, const QRect& cell, qreal x, const Run& run) const {
    QGlyphRun glyphs;
    glyphs.setRawFont(m_rawFont);
    glyphs.setGlyphIndexes(run.indexes);
    glyphs.setPositions(run.positions);
    // Centres the line and goes down to its baseline. In a cell at y 100 with height 20, a line
    // height of 16, leading 1 and ascent 12 give 100 + 2 + 1 + 12 = 115.
    const QPointF baseline(qRound(x),
                           cell.y() + (cell.height() - m_lineHeight) / 2 + m_leading + m_ascent);
    const bool overflows = run.width > cell.width();
    // The clip is set, and the painter's state saved, only for a run that would leave its cell,
    // which spares the usual cell both.
    if (overflows) {
        painter.save();
        painter.setClipRect(cell);
    }
    painter.drawGlyphRun(baseline, glyphs);
    if (overflows)
        painter.restore();
}
