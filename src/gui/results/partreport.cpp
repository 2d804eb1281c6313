/*
 * Turns a part record into a PDF report: heading fields, the table of characteristics with
 * tolerance bars, a plot of the points and lines to sign on. partReportPdf sets up the writer and
 * runs the same layout twice, first without a painter to count the pages and then with one to draw
 * them. The sections share a vertical position, m_y, which each moves down by what it used, and
 * need starts a new page when a block does not fit. Both runs must therefore advance m_y and the
 * page number alike, whether or not something is drawn.
 */
#include "gui/results/partreport.h"

#include "core/common/axes.h"
#include "core/common/texts.h"
#include "core/inspection/inspection.h"
#include "core/inspection/planfile.h"
#include "core/record/pointlist.h"
#include "core/results/partrecord.h"
#include "gui/plot/axispair.h"
#include "gui/plot/featureoverlay.h"
#include "gui/plot/plotmodel.h"
#include "gui/plot/plotpainting.h"
#include "gui/plot/pointlayer.h"
#include "gui/results/characteristicmodel.h"
#include "gui/results/resultstexts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>

namespace {

// The page in units of 1/96 inch, as the plot draws on the screen.
constexpr int resolution = 96;
constexpr qreal margin = 48;
constexpr qreal rowHeight = 17;
constexpr qreal plotHeight = 420;
// More than signatures uses: it moves down by four rows, 68 units, so the block stays clear of the
// footer.
constexpr qreal signatureHeight = 90;
constexpr qreal barWidth = 70;

const QColor inColour(0, 140, 60);
const QColor outColour(200, 0, 0);

// Lays the report out page by page. It runs twice: once to count the pages,
// once to draw them with "Page 1 of N".
class ReportPages {
  public:
    // Takes the page size from the writer once, so resolution, page size and margins must be set
    // on it before. A4 at 96 units per inch is about 794 by 1123, which leaves about 698 by 1027
    // inside the margins.
    ReportPages(const PartRecord& part, Language language, QPdfWriter& writer)
        : m_part(part), m_language(language), m_writer(writer),
          m_page(QRectF(0, 0, writer.width(), writer.height())
                     .adjusted(margin, margin, -margin, -margin)) {
        m_font.setPointSizeF(9);
        // No ligatures: a serial or a UUID copied from the report must read as typed
        // ("ff", not one glyph for both letters).
        m_font.setStyleStrategy(QFont::PreferNoShaping);
        m_bold = m_font;
        m_bold.setBold(true);
        m_small = m_font;
        m_small.setPointSizeF(7.5);
        m_title = m_bold;
        m_title.setPointSizeF(15);
    }

    // Lays out every page; draws them when a painter is given.
    int run(QPainter* painter, int pageCount) {
        // Starts from the same state in each run; a position or page number left over from the
        // counting run would shift the drawn pages.
        m_painter = painter;
        m_pageCount = pageCount;
        m_pageNumber = 1;
        m_y = m_page.top();
        header();
        table();
        plot();
        signatures();
        footer();
        return m_pageNumber;
    }

  private:
    // Keeps one and a half rows free at the foot of the page: one for the footer line and half a
    // row as a gap above it.
    qreal bottom() const { return m_page.bottom() - rowHeight * 1.5; }

    // Room for `height` more on this page, or the next one.
    void need(qreal height) {
        if (m_y + height <= bottom())
            return;
        // The footer belongs to the page being left, so it is drawn before the page changes and
        // before the number goes up.
        footer();
        if (m_painter)
            m_writer.newPage();
        // Counted without a painter too: this is how the first run finds the number of pages.
        ++m_pageNumber;
        m_y = m_page.top();
    }

    void footer() {
        // The counting run passes a page count of 0, which is never printed because of this
        // return.
        if (!m_painter)
            return;
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
        const QRectF line(m_page.left(), m_page.bottom() - rowHeight, m_page.width(), rowHeight);
        m_painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                            ResultsText::page.in(m_language).arg(m_pageNumber).arg(m_pageCount));
        m_painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                            m_part.plan.name + " / " + m_part.serial);
    }

    void text(const QRectF& rect, const QString& text, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, const QColor& colour = Qt::black) {
        // Callers need not ask whether this is the counting run; they call this in both runs and
        // advance m_y themselves.
        if (!m_painter)
            return;
        m_painter->setFont(font);
        m_painter->setPen(colour);
        m_painter->drawText(rect, flags, text);
    }

    void header() {
        // Measured against the writer and not the screen, so the height is in the page's units: 15
        // points are 20 of them before line spacing.
        const qreal titleHeight = QFontMetricsF(m_title, &m_writer).height() + 8;
        text(QRectF(m_page.left(), m_y, m_page.width(), titleHeight),
             ResultsText::reportHeading.in(m_language), m_title);
        m_y += titleHeight + 4;
        const PartVerdict verdict = m_part.verdict();
        const QString overall =
            partVerdictText(verdict, m_language) +
            (m_part.outCount() > 0 ? QString(" (%1 %2)")
                                         .arg(m_part.outCount())
                                         .arg(ResultsText::outCount.in(m_language))
                                   : QString());
        // The labels are held by pointer, the values as finished texts. Each entry takes one row
        // in the order given here, so a field is added by adding an entry.
        const std::pair<const Bilingual*, QString> fields[] = {
            {&ResultsText::planName,
             m_part.plan.name + "   SHA-256 " + QString::fromLatin1(m_part.plan.sha256.left(16))},
            {&ResultsText::serial, m_part.serial},
            {&ResultsText::station, m_part.station},
            {&ResultsText::operatorName, m_part.operatorName},
            {&ResultsText::started, recordTimeText(m_part.started)},
            {&ResultsText::finishedAt, recordTimeText(m_part.finished)},
            {&ResultsText::partId, m_part.uuid.toString(QUuid::WithoutBraces)},
        };
        const qreal labelWidth = 120;
        for (const auto& [label, value] : fields) {
            text(QRectF(m_page.left(), m_y, labelWidth, rowHeight), label->in(m_language), m_bold);
            text(QRectF(m_page.left() + labelWidth, m_y, m_page.width() - labelWidth, rowHeight),
                 value, m_font);
            m_y += rowHeight;
        }
        // Green is kept for a part that is In; a verdict that is neither In nor Out stays black,
        // so that it does not look like a pass.
        const QColor colour = verdict == PartVerdict::Out  ? outColour
                              : verdict == PartVerdict::In ? inColour
                                                           : Qt::black;
        text(QRectF(m_page.left(), m_y, labelWidth, rowHeight),
             ResultsText::partVerdict.in(m_language), m_bold);
        text(QRectF(m_page.left() + labelWidth, m_y, m_page.width() - labelWidth, rowHeight),
             overall, m_bold, Qt::AlignLeft | Qt::AlignVCenter, colour);
        m_y += rowHeight * 2;
    }

    // The columns' left edges and widths: the characteristics' texts, then the bar.
    std::vector<qreal> columnWidths() const {
        // Feature, quantity, nominal, upper, lower, measured, deviation, verdict.
        const qreal shares[] = {0.9, 1.5, 1.0, 0.9, 0.9, 1.0, 1.0, 1.6};
        qreal total = 0;
        for (qreal share : shares)
            total += share;
        std::vector<qreal> widths;
        // Sets the bar's width and its gap of 8 aside first, then divides the rest by share. On A4
        // about 620 units remain for shares that add up to 8.8, so a share of 1.0 is about 70
        // wide. There must be one share for each column of CharacteristicModel, as the table
        // indexes the widths by column.
        const qreal room = m_page.width() - barWidth - 8;
        for (qreal share : shares)
            widths.push_back(room * share / total);
        return widths;
    }

    // Draws the headings at m_y and moves below them. It does not ask for room, so the caller has
    // to call need first.
    void tableHeader(const std::vector<qreal>& widths) {
        qreal x = m_page.left();
        for (int column = 0; column < CharacteristicModel::ColumnCount; ++column) {
            text(QRectF(x + 2, m_y, widths[std::size_t(column)] - 4, rowHeight),
                 CharacteristicModel::header(column, m_language), m_bold, alignment(column));
            x += widths[std::size_t(column)];
        }
        text(QRectF(x + 8, m_y, barWidth, rowHeight), ResultsText::toleranceUsed.in(m_language),
             m_bold);
        m_y += rowHeight;
        if (m_painter) {
            m_painter->setPen(QPen(Qt::black, 0.8));
            m_painter->drawLine(QPointF(m_page.left(), m_y), QPointF(m_page.right(), m_y));
        }
    }

    // The same split as in CharacteristicModel's alignment role, so the numbers line up on paper
    // as they do in the table view.
    static int alignment(int column) {
        const bool number =
            column >= CharacteristicModel::Nominal && column <= CharacteristicModel::Deviation;
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    void table() {
        const std::vector<qreal> widths = columnWidths();
        // Room for the headings and two rows, so the headings do not stand alone at the foot of a
        // page.
        need(rowHeight * 3);
        tableHeader(widths);
        for (const Characteristic& c : m_part.characteristics) {
            if (m_y + rowHeight > bottom()) {
                // When one row does not fit, two do not either, so this call is sure to start a
                // new page. The headings are then repeated there.
                need(rowHeight * 2);
                tableHeader(widths);
            }
            qreal x = m_page.left();
            for (int column = 0; column < CharacteristicModel::ColumnCount; ++column) {
                const bool verdict = column == CharacteristicModel::VerdictColumn;
                const QColor colour = !verdict                    ? Qt::black
                                      : c.verdict == Verdict::Out ? outColour
                                      : c.verdict == Verdict::In  ? inColour
                                                                  : Qt::black;
                // A reason takes the bar's room too: a value without a bar has one.
                const bool reason = verdict && !c.reason.isEmpty();
                // The verdict is the last column, so the wider field can run to the right edge
                // without covering another text.
                const qreal width = reason ? m_page.right() - x : widths[std::size_t(column)];
                text(QRectF(x + 2, m_y, width - 4, rowHeight),
                     CharacteristicModel::text(c, column, m_language),
                     reason    ? m_small
                     : verdict ? m_bold
                               : m_font,
                     alignment(column), colour);
                // Advances by the column's own width even when a reason was given more, so the bar
                // below starts at the same place in every row.
                x += widths[std::size_t(column)];
            }
            toleranceBar(QRectF(x + 8, m_y + 4, barWidth, rowHeight - 8), c);
            m_y += rowHeight;
        }
        m_y += rowHeight;
    }

    // The tolerance zone from the lower to the upper limit, the nominal
    // marked in it, and a bar from the nominal to the deviation: green
    // within, red beyond the zone's edge.
    void toleranceBar(const QRectF& zone, const Characteristic& c) {
        // Equal limits would make the scale in `at` divide by zero, and swapped limits would turn
        // it round; neither gets a bar.
        if (!m_painter || !c.tolerance || !c.deviation || c.tolerance->upper <= c.tolerance->lower)
            return;
        const double lower = c.tolerance->lower;
        const double upper = c.tolerance->upper;
        // Maps a deviation to a position across the zone and holds it at the edges. With limits of
        // -0.1 and 0.3, the nominal lies a quarter of the way in, at 17.5 of 70 units; a deviation
        // of 0.2 lies at 52.5, and one of 0.5 stops at the right edge.
        const auto at = [&](double deviation) {
            return zone.left() +
                   zone.width() * std::clamp((deviation - lower) / (upper - lower), 0.0, 1.0);
        };
        // When both limits lie on the same side of the nominal, its mark is held at the nearer
        // edge.
        const qreal nominal = at(0.0);
        const qreal measured = at(*c.deviation);
        m_painter->setPen(Qt::NoPen);
        // The colour follows the recorded verdict, not the length of the bar: a value beyond a
        // limit is cut off at the edge and could not be told from one exactly on it.
        m_painter->setBrush(c.verdict == Verdict::Out ? outColour : inColour);
        // A negative deviation lies left of the nominal, so the two ends are sorted to give a
        // rectangle of positive width.
        m_painter->drawRect(QRectF(QPointF(std::min(nominal, measured), zone.top() + 1),
                                   QPointF(std::max(nominal, measured), zone.bottom() - 1)));
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setPen(QPen(Qt::black, 0.6));
        m_painter->drawRect(zone);
        // The mark stands out 2 units above and below the zone. As the zone is inset by 4 in its
        // row, the mark still keeps clear of the neighbouring rows.
        m_painter->drawLine(QPointF(nominal, zone.top() - 2), QPointF(nominal, zone.bottom() + 2));
    }

    void plot() {
        const qreal headingHeight = rowHeight * 1.5;
        // Asks for heading and plot together, so that a page break cannot part them.
        need(headingHeight + plotHeight);
        text(QRectF(m_page.left(), m_y, m_page.width(), rowHeight),
             ResultsText::plotHeading.in(m_language), m_bold);
        m_y += headingHeight;
        if (m_painter)
            drawPlot(QRectF(m_page.left(), m_y, m_page.width(), plotHeight));
        // The plot has a fixed height, so the counting run can skip the drawing and still move on
        // by the same amount.
        m_y += plotHeight + rowHeight;
    }

    // The points in the plan's plane with its features, evaluated again from
    // the recorded points and plan, drawn as the plot draws them.
    void drawPlot(const QRectF& rect) {
        // The inspection and the plot model are given the address of this list, so it is declared
        // before them and outlives both.
        const PointList points = recordedPoints(m_part);
        Inspection inspection;
        inspection.setPoints(&points);
        const PlanReading plan = planFromJson(m_part.plan.text);
        // If the recorded text yields no plan, none is set, and the points are still plotted.
        if (plan.plan)
            inspection.setPlan(*plan.plan);
        PlotModel model;
        model.setAxisCount(AxisCount);
        const AxisPlane plane = inspection.plane();
        model.setPair({plane.first, plane.second});
        model.setPoints(&points);

        // Fixed colours for paper: a dark theme of the program must not reach the report.
        QPalette palette;
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        QFont font = m_font;
        font.setPointSizeF(8);
        const PlotStyle style = PlotStyle::of(palette, font);
        const QFontMetricsF metrics(style.font);
        // The order matters: the area leaves room for the axes' labels, the fit needs the area,
        // the ticks need the fitted viewport, and the layer is built from all of them.
        PlotViewport viewport;
        viewport.setArea(rect.marginsRemoved(plotMargins(metrics)));
        viewport.fit(model.bounds());
        const PlotTicks ticks = plotTicks(viewport, metrics, false);
        PointLayer layer;
        layer.rebuild(model, viewport, ticks, style, 3.0);

        QPainter& painter = *m_painter;
        // Pen, font and above all the clip set below are undone by the restore at the end;
        // otherwise the signatures and the footer would be cut off.
        painter.save();
        layer.paintVectors(painter);
        drawAxes(painter, viewport, ticks, axisName(plane.first, m_language),
                 axisName(plane.second, m_language), style);
        std::vector<OverlayFeature> features;
        for (qsizetype i = 0; i < inspection.count(); ++i) {
            // The overlay entries point at the inspection's results, so the inspection must stay
            // unchanged until the features are drawn.
            const FeatureResult& result = inspection.result(i);
            features.push_back({inspection.definition(i).name, &result,
                                inspection.definition(i).method == FitMethod::MinimumZone,
                                !result.within(), false});
        }
        // Set after the axes, whose labels lie outside the area; from here on the features are
        // kept inside it.
        painter.setClipRect(viewport.area());
        // One factor serves both the drawing and the caption, so the printed number is the one the
        // residuals were enlarged by. Without a factor there is no caption.
        const std::optional<double> factor = residualFactor(features, viewport);
        drawFeatures(painter, viewport, features, factor, style);
        if (factor) {
            painter.setFont(style.labelFont);
            painter.setPen(style.feature);
            painter.drawText(
                QPointF(viewport.area().left() + 4,
                        viewport.area().bottom() - QFontMetricsF(style.labelFont).descent() - 3),
                PlotText::residuals.in(m_language).arg(*factor, 0, 'f', 0));
        }
        painter.restore();
    }

    void signatures() {
        need(signatureHeight);
        // Leaves two rows of space above the line to write in.
        m_y += rowHeight * 2;
        const qreal half = m_page.width() / 2;
        const Bilingual* const labels[] = {&ResultsText::inspector, &ResultsText::date};
        for (int i = 0; i < 2; ++i) {
            // Each line takes half the page less a gap of 40: on A4 about 309 of 349 units.
            const qreal left = m_page.left() + i * half;
            if (m_painter) {
                m_painter->setPen(QPen(Qt::black, 0.8));
                m_painter->drawLine(QPointF(left, m_y), QPointF(left + half - 40, m_y));
            }
            text(QRectF(left, m_y + 2, half - 40, rowHeight), labels[i]->in(m_language), m_font);
        }
        m_y += rowHeight * 2;
    }

    const PartRecord& m_part;
    Language m_language;
    QPdfWriter& m_writer;
    // The printable area, fixed for both runs; its top is where each page starts.
    const QRectF m_page;
    QFont m_font;
    QFont m_bold;
    QFont m_small;
    QFont m_title;
    QPainter* m_painter = nullptr;
    int m_pageNumber = 1;
    int m_pageCount = 1;
    qreal m_y = 0;
};

} // namespace

// Returns the whole PDF in memory. The buffer writes into `bytes`, so `bytes` is declared first
// and outlives it.
QByteArray partReportPdf(const PartRecord& part, Language language) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The writer's own margins are zero so that its width and height are those of the full sheet;
    // the report takes its margins off itself.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(ResultsText::reportHeading.in(language) + " " + part.plan.name + " " +
                    part.serial);
    writer.setCreator("Kelvot");
    ReportPages pages(part, language, writer);
    // Runs before the painter exists, since it needs only the page size and font metrics and must
    // not put anything into the document.
    const int count = pages.run(nullptr, 0);
    QPainter painter(&writer);
    pages.run(&painter, count);
    // Ending the painter completes the document in the buffer; before that, `bytes` would lack the
    // end of the PDF.
    painter.end();
    return bytes;
}
