/*
 * Checks splitWords() with a table of texts, each with a word limit, a length limit and the words
 * expected. The rows cover white space, the cap on the number of words and the lengths just at and
 * just above each caller's limit. A separate test passes a view that ends before its buffer does.
 */
#include "core/common/words.h"

#include <QTest>

// One splitter serves replies (words of at most 63 bytes), point files (31)
// and the list (39).
class TestWords : public QObject {
    Q_OBJECT
  private slots:
    void splits_data();
    void splits();
    void staysInsideTheText();
};

void TestWords::splits_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxWords");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QByteArrayList>("words");

    // Each pair holds a word of exactly the permitted length and one a byte too long.
    const QByteArray w31(31, 'a'), w32(32, 'b'), w39(39, '9'), w40(40, '4');
    const QByteArray w63(63, 'c'), w64(64, 'd');
    QTest::newRow("empty") << QByteArray() << 4 << 39 << QByteArrayList{};
    QTest::newRow("white space only") << QByteArray(" \t  ") << 4 << 39 << QByteArrayList{};
    QTest::newRow("single blanks")
        << QByteArray("1 2 3 4") << 4 << 39 << QByteArrayList{"1", "2", "3", "4"};
    QTest::newRow("any white space")
        << QByteArray("\t1 \t2\r\n3\v\f4 ") << 4 << 39 << QByteArrayList{"1", "2", "3", "4"};
    QTest::newRow("at most maxWords")
        << QByteArray("1 2 3 4 5 6") << 3 << 63 << QByteArrayList{"1", "2", "3"};
    // Six words are asked for, yet four is the most a split gives.
    QTest::newRow("never more than four")
        << QByteArray("1 2 3 4 5 6") << 6 << 63 << QByteArrayList{"1", "2", "3", "4"};
    // These bytes are negative where char is signed, and some locales class them as space; here
    // they must stay part of a word.
    QTest::newRow("bytes above 127 are not space")
        << QByteArray("\xa0\x85 1") << 4 << 39 << QByteArrayList{"\xa0\x85", "1"};
    // The explicit size of 4 is needed, as the text would otherwise end at the NUL.
    QTest::newRow("NUL is not space")
        << QByteArray("1\0 2", 4) << 4 << 39 << QByteArrayList{QByteArray("1\0", 2), "2"};
    // The last word starts at offset 305, so a position kept in one byte would miss it.
    QTest::newRow("word after 255 bytes") << QByteArray("1 2 3" + QByteArray(300, ' ') + "4") << 4
                                          << 39 << QByteArrayList{"1", "2", "3", "4"};

    QTest::newRow("file: 31 is a word") << "1 " + w31 << 4 << 31 << QByteArrayList{"1", w31};
    // An overlong word is neither shortened nor skipped: the split stops before it, so the 3
    // behind it is lost as well.
    QTest::newRow("file: 32 ends the split") << "1 " + w32 + " 3" << 4 << 31 << QByteArrayList{"1"};
    QTest::newRow("list: 39 is a word") << "1 " + w39 << 4 << 39 << QByteArrayList{"1", w39};
    QTest::newRow("list: 40 ends the split") << "1 " + w40 + " 3" << 4 << 39 << QByteArrayList{"1"};
    // The same rule at the first word leaves nothing, although a short word follows.
    QTest::newRow("list: long first word, none") << w40 + " 2" << 4 << 39 << QByteArrayList{};
    QTest::newRow("reply: 63 is a word") << "X " + w63 << 4 << 63 << QByteArrayList{"X", w63};
    QTest::newRow("reply: 64 ends the split")
        << "X " + w64 + " c" << 4 << 63 << QByteArrayList{"X"};
    QTest::newRow("reply: long third word")
        << "X 1.5 " + w64 << 4 << 63 << QByteArrayList{"X", "1.5"};
}

void TestWords::splits() {
    QFETCH(QByteArray, text);
    QFETCH(int, maxWords);
    QFETCH(int, maxLength);
    QFETCH(QByteArrayList, words);
    const Words found = splitWords(text, maxWords, maxLength);
    QByteArrayList split;
    // Only the first count entries belong to the result.
    for (int i = 0; i < found.count; ++i)
        split << found.words[i].toByteArray();
    QCOMPARE(split, words);
}

void TestWords::staysInsideTheText() {
    // The text is a view into a longer buffer: the split ends where the text
    // ends, not where the buffer does.
    const QByteArray buffer("1 2XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX 3");
    // The view covers just "1 2"; reading on into the buffer would join the 2 to the X that
    // follows it.
    const Words found = splitWords(QByteArrayView(buffer).first(3), 4, 39);
    QCOMPARE(found.count, 2);
    QCOMPARE(found.words[1], QByteArrayView("2"));
}

QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
