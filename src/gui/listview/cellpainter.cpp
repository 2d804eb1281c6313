#include "gui/listview/cellpainter.h"

#include "gui/common/windows1252.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

CellPainter::CellPainter(const QFont& font) : m_font(font), m_rawFont(QRawFont::fromFont(font)) {
    QByteArray bytes(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    const QString chars = decodeWindows1252(bytes);
    const QList<quint32> indexes = m_rawFont.glyphIndexesForString(chars);
    const QList<QPointF> advances = m_rawFont.advancesForGlyphIndexes(indexes);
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

void CellPainter::draw(QPainter& painter, const QRect& cell, QByteArrayView text) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal width = 0;
    for (const char c : text) {
        const Glyph& glyph = m_glyphs[uchar(c)];
        if (glyph.index == 0) {
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             decodeWindows1252(text));
            return;
        }
        indexes.append(glyph.index);
        positions.append(QPointF(width, 0));
        width += glyph.advance;
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const QPointF baseline(qRound(cell.x() + cell.width() - width),
                           cell.y() + (cell.height() - m_lineHeight) / 2 + m_leading + m_ascent);
    const bool overflows = width > cell.width();
    if (overflows) {
        painter.save();
        painter.setClipRect(cell);
    }
    painter.drawGlyphRun(baseline, run);
    if (overflows)
        painter.restore();
}
