#include "gui/common/windows1252.h"
#include "gui/listview/cellpainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

// The cells of the point rows, drawn from glyphs looked up once, against the
// same texts laid out and drawn by Qt.
class TestCellPainter : public QObject {
    Q_OBJECT

    static constexpr QRect cell{30, 10, 120, 24};
    static constexpr Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;

    static QImage drawn(const std::function<void(QPainter&)>& draw) {
        QImage image(200, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        draw(painter);
        return image;
    }

    static QImage byCellPainter(QByteArrayView text, QRect where = cell) {
        return drawn([&](QPainter& p) { CellPainter(p.font()).draw(p, where, text); });
    }

    static QImage byQt(QByteArrayView text) {
        return drawn([&](QPainter& p) {
            p.drawText(cell, alignment | Qt::TextSingleLine, decodeWindows1252(text));
        });
    }

    // A note as the list draws it, and as Qt lays it out: left-aligned,
    // elided where it is wider than `where`.
    static QImage noteByCellPainter(const QString& note, QRect where) {
        return drawn([&](QPainter& p) { CellPainter(p.font()).drawElided(p, where, note); });
    }

    static QImage noteByQt(const QString& note, QRect where) {
        return drawn([&](QPainter& p) {
            p.drawText(where, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(note, Qt::ElideRight, where.width()));
        });
    }

    static QString inkText(const QRect& r) {
        return QString("(%1, %2, %3, %4)")
            .arg(r.left())
            .arg(r.top())
            .arg(r.right())
            .arg(r.bottom());
    }

    // The smallest rectangle around every pixel that is not white.
    static QRect ink(const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

  private slots:
    // Right-aligned and centred as Qt places a single line: the ink ends at
    // the same column and spans the same rows, give or take a pixel.
    void placedAsQtPlacesText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("point number") << QByteArray("1000000: ");
        QTest::newRow("decimal point") << QByteArray("-12.345");
        QTest::newRow("decimal comma") << QByteArray("0,5");
        QTest::newRow("zero") << QByteArray("0");
        QTest::newRow("bytes drawn as 1252") << QByteArray("12\xB5m\x80");
    }

    void placedAsQtPlacesText() {
        QFETCH(QByteArray, text);
        const QRect ours = ink(byCellPainter(text));
        const QRect qt = ink(byQt(text));
        QVERIFY(!qt.isEmpty());
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        QVERIFY2(near(ours.right(), qt.right()) && near(ours.left(), qt.left()) &&
                     near(ours.top(), qt.top()) && near(ours.bottom(), qt.bottom()),
                 qPrintable(QString("ink at (%1, %2, %3, %4), Qt's at (%5, %6, %7, %8)")
                                .arg(ours.left())
                                .arg(ours.top())
                                .arg(ours.right())
                                .arg(ours.bottom())
                                .arg(qt.left())
                                .arg(qt.top())
                                .arg(qt.right())
                                .arg(qt.bottom())));
    }

    // Bytes without a printed glyph of their own are left to Qt's layout,
    // which draws them as it always has.
    void controlBytesDrawnByQt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("control byte") << QByteArray("1\x01"
                                                    "2");
        QTest::newRow("NUL byte") << QByteArray("3\0"
                                                "4",
                                                3);
        QTest::newRow("soft hyphen") << QByteArray("5\xAD"
                                                   "6");
    }

    void controlBytesDrawnByQt() {
        QFETCH(QByteArray, text);
        QCOMPARE(byCellPainter(text), byQt(text));
    }

    // Notes beside the points: placed as Qt places them, and cut short with
    // an ellipsis inside the cell as Qt elides them, give or take a pixel.
    void notesPlacedAndElidedAsQtDoes_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("width");
        QTest::newRow("fits") << QString("L1, C1") << 120;
        QTest::newRow("stray mark elided") << QString("C1 (5.000 mm off)") << 60;
        QTest::newRow("German, Latin-1 letters")
            << QStringLiteral("C1 (5,000 mm daneben) \u00e4\u00df") << 70;
    }

    void notesPlacedAndElidedAsQtDoes() {
        QFETCH(QString, note);
        QFETCH(int, width);
        const QRect where(30, 10, width, 24);
        const QRect ours = ink(noteByCellPainter(note, where));
        const QRect qt = ink(noteByQt(note, where));
        QVERIFY(!qt.isEmpty());
        QVERIFY2(where.contains(ours), qPrintable("ink outside the cell: " + inkText(ours)));
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        QVERIFY2(near(ours.left(), qt.left()) && near(ours.right(), qt.right()) &&
                     near(ours.top(), qt.top()) && near(ours.bottom(), qt.bottom()),
                 qPrintable(QString("ink at %1, Qt's at %2").arg(inkText(ours), inkText(qt))));
    }

    // A character outside Latin-1 leaves the whole note to Qt.
    void notesBeyondLatin1DrawnByQt() {
        const QString note = QString("C1 ") + QChar(0x2300) + QString(" 10.000 mm");
        for (const int width : {200, 50}) {
            const QRect where(30, 10, width, 24);
            QCOMPARE(noteByCellPainter(note, where), noteByQt(note, where));
        }
    }

    // A text wider than its cell is cut at the cell's edges.
    void clippedToTheCell() {
        const QRect narrow(60, 10, 40, 24);
        const QImage image = byCellPainter(QByteArray(39, '8'), narrow);
        const QRect drawn = ink(image);
        QVERIFY(!drawn.isEmpty());
        QVERIFY2(narrow.contains(drawn), "no ink outside the cell");
        QVERIFY2(drawn.left() <= narrow.left() + 1, "the cell is filled to its left edge");
    }
};

QTEST_MAIN(TestCellPainter)
#include "tst_cellpainter.moc"
