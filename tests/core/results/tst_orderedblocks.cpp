#include "core/results/orderedblocks.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

// Blocks made on several threads reach the taker whole and in their order,
// with the workers never more than a few blocks ahead; the first reason of a
// maker or of the taker stops the work and is returned.
class TestOrderedBlocks : public QObject {
    Q_OBJECT
  private slots:
    void inOrderAndFewAhead_data();
    void inOrderAndFewAhead();
    void theFirstReasonStops_data();
    void theFirstReasonStops();
};

namespace {

std::string textOf(std::size_t index) {
    // Blocks of different lengths, so that a text left over from an earlier block shows.
    return std::to_string(index) + std::string(index % 7 * 1000, 'x');
}

// Makes each block's text after some work of its own length, so that the
// workers finish out of order; fails at block `failAt`.
class CountingMaker : public BlockMaker {
  public:
    CountingMaker(const std::atomic<std::size_t>& taken, std::atomic<std::size_t>& ahead,
                  std::size_t failAt)
        : m_taken(taken), m_ahead(ahead), m_failAt(failAt) {}

    std::optional<QString> make(std::size_t index, std::string& text) override {
        std::size_t lead = index - std::min(index, m_taken.load());
        std::size_t seen = m_ahead.load();
        while (lead > seen && !m_ahead.compare_exchange_weak(seen, lead)) {
        }
        if (index == m_failAt)
            return QString("block %1 failed").arg(index);
        volatile std::size_t work = 0;
        for (std::size_t i = 0; i < index * 7919 % 20000; ++i)
            work = work + i;
        text.append(textOf(index));
        return std::nullopt;
    }

  private:
    const std::atomic<std::size_t>& m_taken;
    std::atomic<std::size_t>& m_ahead;
    std::size_t m_failAt;
};

constexpr std::size_t never = std::size_t(-1);

struct Run {
    std::optional<QString> problem;
    std::vector<std::size_t> takenBlocks; // the index each taken text names
    bool textsWhole = true;
    std::size_t ahead = 0;
    int makers = 0;
};

Run run(std::size_t count, int workers, std::size_t makerFailsAt, std::size_t takeFailsAt) {
    Run result;
    std::atomic<std::size_t> taken = 0;
    std::atomic<std::size_t> ahead = 0;
    std::atomic<int> makers = 0;
    result.problem = makeBlocksInOrder(
        count, workers,
        [&] {
            ++makers;
            return std::make_unique<CountingMaker>(taken, ahead, makerFailsAt);
        },
        [&](const std::string& text) -> std::optional<QString> {
            const std::size_t index = std::stoul(text);
            result.takenBlocks.push_back(index);
            result.textsWhole = result.textsWhole && text == textOf(index);
            ++taken;
            if (index == takeFailsAt)
                return QString("taking %1 failed").arg(index);
            return std::nullopt;
        });
    result.ahead = ahead;
    result.makers = makers;
    return result;
}

std::vector<std::size_t> firstBlocks(std::size_t count) {
    std::vector<std::size_t> blocks(count);
    for (std::size_t i = 0; i < count; ++i)
        blocks[i] = i;
    return blocks;
}

} // namespace

void TestOrderedBlocks::inOrderAndFewAhead_data() {
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("count");
    QTest::newRow("one worker") << 1 << 300;
    QTest::newRow("two workers") << 2 << 300;
    QTest::newRow("more workers than blocks") << 8 << 3;
    QTest::newRow("eight workers") << 8 << 500;
    QTest::newRow("no blocks") << 4 << 0;
}

void TestOrderedBlocks::inOrderAndFewAhead() {
    QFETCH(int, workers);
    QFETCH(int, count);
    const Run result = run(std::size_t(count), workers, never, never);
    QCOMPARE(result.problem, std::nullopt);
    QCOMPARE(result.takenBlocks, firstBlocks(std::size_t(count)));
    QVERIFY(result.textsWhole);
    QCOMPARE(result.makers, workers);
    // At most two blocks a worker wait for the taker: the text never piles up.
    QVERIFY2(result.ahead < 2 * std::size_t(workers), qPrintable(QString::number(result.ahead)));
}

void TestOrderedBlocks::theFirstReasonStops_data() {
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("makerFailsAt");
    QTest::addColumn<int>("takeFailsAt");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a maker, one worker") << 1 << 37 << -1 << "block 37 failed";
    QTest::newRow("a maker, four workers") << 4 << 37 << -1 << "block 37 failed";
    QTest::newRow("the first block's maker") << 4 << 0 << -1 << "block 0 failed";
    QTest::newRow("the taker, one worker") << 1 << -1 << 5 << "taking 5 failed";
    QTest::newRow("the taker, four workers") << 4 << -1 << 5 << "taking 5 failed";
}

void TestOrderedBlocks::theFirstReasonStops() {
    QFETCH(int, workers);
    QFETCH(int, makerFailsAt);
    QFETCH(int, takeFailsAt);
    QFETCH(QString, reason);
    const auto at = [](int index) { return index < 0 ? never : std::size_t(index); };
    const Run result = run(200, workers, at(makerFailsAt), at(takeFailsAt));
    QCOMPARE(result.problem, reason);
    if (takeFailsAt >= 0) {
        // Nothing is taken after the taker failed.
        QCOMPARE(result.takenBlocks, firstBlocks(std::size_t(takeFailsAt) + 1));
    } else {
        // What was taken came in order and stopped before the failed block.
        QCOMPARE(result.takenBlocks, firstBlocks(result.takenBlocks.size()));
        QVERIFY(result.takenBlocks.size() <= std::size_t(makerFailsAt));
    }
}

QTEST_GUILESS_MAIN(TestOrderedBlocks)
#include "tst_orderedblocks.moc"
