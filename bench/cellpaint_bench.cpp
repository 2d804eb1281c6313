// What the list view's glyph cache buys: a page of point rows (a number and
// four axis values a row) drawn into an image of the window's size, once by
// the cell painter from its glyphs and once by QPainter::drawText with the
// same alignment, in the same run; and what making the cell painter costs,
// which the first paint of a list pays. Then the list view itself at the end
// of 1,000,000 points: a page with no point chosen, with all chosen and with
// a note beside each. Each figure is the median of many pages.

#include "core/settings/settings.h"
#include "gui/common/windows1252.h"
#include "gui/listview/cellpainter.h"
#include "gui/listview/pointlistview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rows = 40;
constexpr int pages = 300;
constexpr int columnWidth = 120;
constexpr int numberWidth = 80;
constexpr int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

struct Page {
    std::vector<QByteArray> texts; // a row's number, then its four values
    std::vector<QRect> cells;
};

Page makePage(int firstRow, int rowHeight) {
    Page page;
    for (int row = 0; row < rows; ++row) {
        const int n = firstRow + row;
        const int y = row * rowHeight;
        page.texts.push_back(QByteArray::number(n + 1) + ": ");
        page.cells.emplace_back(0, y, numberWidth, rowHeight);
        const double values[] = {n * 0.001 - 500.0, n % 997 * 0.25, -n % 1013 * 0.125,
                                 double(n % 360)};
        for (int k = 0; k < 4; ++k) {
            page.texts.push_back(QByteArray::number(values[k], 'f', 3));
            page.cells.emplace_back(numberWidth + k * columnWidth, y, columnWidth, rowHeight);
        }
    }
    return page;
}

// The median time of drawing a page in microseconds, each on a cleared image.
double medianPageUs(QImage& image, const Page& page,
                    const std::function<void(QPainter&, const QRect&, const QByteArray&)>& draw) {
    std::vector<double> us;
    QElapsedTimer clock;
    for (int i = 0; i < pages; ++i) {
        image.fill(Qt::white);
        clock.start();
        QPainter painter(&image);
        for (size_t c = 0; c < page.texts.size(); ++c)
            draw(painter, page.cells[c], page.texts[c]);
        painter.end();
        us.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

// The median time of painting the view's page in microseconds.
double medianViewUs(PointListView& view) {
    std::vector<double> us;
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    for (int i = 0; i < pages; ++i) {
        clock.start();
        view.render(&image);
        us.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

void timeListView() {
    PointList points;
    for (int n = 0; n < 1'000'000; ++n)
        points.append(QByteArray::number(n * 0.001 - 500.0, 'f', 3) + ' ' +
                      QByteArray::number(n % 997 * 0.25, 'f', 3) + " 0.000 1.000");
    Settings settings;
    settings.axisCount = 4;
    PointListView view(points, settings);
    view.resize(numberWidth + 4 * columnWidth + 40, rows * QFontMetrics(view.font()).height());
    view.show();
    QCoreApplication::processEvents();
    view.showNewPoint(int(points.size()) - 1);
    const double plainUs = medianViewUs(view);
    view.extendSelection(ListStep::First);
    const double chosenUs = medianViewUs(view);
    view.clearSelection();
    view.setPointNotes([](qsizetype p) { return p % 3 ? QStringLiteral("L1, C2") : QString(); });
    const double notesUs = medianViewUs(view);
    std::printf("the list view at the end of %lld points, %d rows a page\n",
                qlonglong(points.size()), view.pageSpan() + 1);
    std::printf("  nothing chosen               %7.1f us\n", plainUs);
    std::printf("  all chosen (highlighted)     %7.1f us = %.2fx (bound 1.5x)\n", chosenUs,
                chosenUs / plainUs);
    std::printf("  notes beside the points      %7.1f us = %.2fx\n", notesUs, notesUs / plainUs);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int rowHeight = metrics.height() + metrics.leading();
    QImage image(numberWidth + 4 * columnWidth, rows * rowHeight,
                 QImage::Format_ARGB32_Premultiplied);
    const Page page = makePage(999'000, rowHeight);

    QElapsedTimer clock;
    clock.start();
    const CellPainter cells(font);
    const double makeUs = double(clock.nsecsElapsed()) / 1e3;

    const double glyphsUs =
        medianPageUs(image, page, [&](QPainter& p, const QRect& r, const QByteArray& t) {
            cells.draw(p, r, t);
        });
    const double drawTextUs =
        medianPageUs(image, page, [](QPainter& p, const QRect& r, const QByteArray& t) {
            p.drawText(r, flags, decodeWindows1252(t));
        });
    std::printf("a page of %d rows, 5 cells a row, font %s %gpt (medians of %d pages)\n", rows,
                qPrintable(font.family()), font.pointSizeF(), pages);
    std::printf("  cell painter from its glyphs %7.1f us\n", glyphsUs);
    std::printf("  QPainter::drawText           %7.1f us = %.1fx the cell painter\n", drawTextUs,
                drawTextUs / glyphsUs);
    std::printf("  making the cell painter      %7.1f us, once per font\n", makeUs);
    timeListView();
    return 0;
}
