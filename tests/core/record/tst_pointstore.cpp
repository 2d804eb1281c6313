#include "core/record/pointlist.h"

#include <QTest>

#include <vector>

// The point list's store: the lines laid end to end with an offset each.
class TestPointStore : public QObject {
    Q_OBJECT

    // The lines one by one, as their owner sees them.
    static QByteArrayList linesOf(const PointList& points) {
        QByteArrayList lines;
        for (QByteArrayView line : points)
            lines.append(line.toByteArray());
        return lines;
    }

  private slots:
    // Lines come back byte for byte, empty ones and NUL bytes included, and
    // removing the last one leaves the others as they were.
    void appendAndRemoveLast() {
        const QByteArrayList lines{"1.5 -2", "", QByteArray("7\0 8", 4), "\xB5 \xFF", "", "9"};
        PointList points;
        QVERIFY(points.isEmpty());
        for (const QByteArray& line : lines)
            points.append(line);
        QCOMPARE(points.size(), lines.size());
        QCOMPARE(linesOf(points), lines);
        QCOMPARE(points.at(2), QByteArrayView(lines[2]));
        QCOMPARE(points.last(), QByteArrayView("9"));

        for (qsizetype n = lines.size(); n > 0; --n) {
            QCOMPARE(linesOf(points), lines.first(n));
            points.removeLast();
        }
        QVERIFY(points.isEmpty());
        points.append("after");
        QCOMPARE(linesOf(points), QByteArrayList{"after"});
    }

    // Equal lists have the same lines in the same order; where one line ends
    // matters, not only the bytes.
    void equality_data() {
        QTest::addColumn<PointList>("a");
        QTest::addColumn<PointList>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << PointList{"1 2", "3"} << PointList{"1 2", "3"} << true;
        QTest::newRow("both empty") << PointList{} << PointList{} << true;
        QTest::newRow("empty line against none") << PointList{""} << PointList{} << false;
        QTest::newRow("same bytes, other split")
            << PointList{"12", "3"} << PointList{"1", "23"} << false;
        QTest::newRow("other order") << PointList{"1", "2"} << PointList{"2", "1"} << false;
        QTest::newRow("one more line") << PointList{"1", "2"} << PointList{"1", "2", "3"} << false;
    }

    void equality() {
        QFETCH(PointList, a);
        QFETCH(PointList, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
    }

    // A long list grows in steps; every line stays where it was.
    void growsKeepingEveryLine() {
        PointList points;
        std::vector<QByteArray> expected;
        for (int n = 0; n < 200'000; ++n) {
            expected.push_back(QByteArray::number(n) + " -" + QByteArray(n % 40, '5'));
            points.append(expected.back());
        }
        QCOMPARE(points.size(), qsizetype(expected.size()));
        for (qsizetype i = 0; i < points.size(); ++i)
            QCOMPARE(points.at(i), QByteArrayView(expected[size_t(i)]));
    }

    // A line of the list itself appended again, also when the store moves
    // to grow: the line is taken before the move.
    void appendsItsOwnLines() {
        PointList points{"12345678"};
        for (qsizetype i = 0; i < 1000; ++i)
            points.append(points.at(i));
        QCOMPARE(points.size(), 1001);
        for (QByteArrayView line : points)
            QCOMPARE(line, QByteArrayView("12345678"));
    }

    // Reserving and giving back room change no line; clearing empties the list.
    void reserveSqueezeAndClear() {
        PointList points{"1 2", "3 4"};
        points.reserve(1000, 100'000);
        points.append("5 6");
        points.squeeze();
        QCOMPARE(points, (PointList{"1 2", "3 4", "5 6"}));
        points.clear();
        QVERIFY(points.isEmpty());
        QCOMPARE(points, PointList{});
        points.append("7");
        QCOMPARE(points, PointList{"7"});
    }
};

QTEST_GUILESS_MAIN(TestPointStore)
#include "tst_pointstore.moc"
