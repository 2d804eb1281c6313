/*
 * Checks how one reply line is judged and taken apart, and which bytes the commands consist of.
 * Each table function fills the rows for the test of the same name, and QTest calls that test once
 * per row, where QFETCH picks the values by column name. The tests build up from the bare axis
 * letter, to lines accepted with their value, readout text and report flag, to lines that must be
 * refused. No state passes from one row to the next.
 */
#include "core/device/replyline.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestReplyLine : public QObject {
    Q_OBJECT
  private slots:
    void judgesLines_data();
    void judgesLines();
    void acceptsLines_data();
    void acceptsLines();
    void rejectsLines_data();
    void rejectsLines();
    void buildsCommands_data();
    void buildsCommands();
};

void TestReplyLine::judgesLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("axis");

    QTest::newRow("blank marker, X") << " X   12.5"_ba << 'X';
    QTest::newRow("report marker, W") << ">W 1"_ba << 'W';
    QTest::newRow("letter alone after marker") << "+Y"_ba << 'Y';
    QTest::newRow("Z") << " Z 0"_ba << 'Z';
    // A result of '\0' means no axis. The X is in its place here, so it is the '?' in column 0
    // that refuses the line.
    QTest::newRow("error reply") << "?X 12.5"_ba << '\0';
    QTest::newRow("empty") << ""_ba << '\0';
    QTest::newRow("one byte") << "X"_ba << '\0';
    QTest::newRow("letter in column 0") << "X 12.5"_ba << '\0';
    QTest::newRow("lower-case letter") << " x 1"_ba << '\0';
    // W to Z are the bytes 0x57 to 0x5A. V (0x56) and [ (0x5B) lie just outside, so this row and
    // the next pin both ends of the range.
    QTest::newRow("V, below W") << " V 1"_ba << '\0';
    QTest::newRow("[, above Z") << " [ 1"_ba << '\0';
    QTest::newRow("high byte") << " \xD8 1"_ba << '\0';
    // 0xD8 is X (0x58) with the top bit set; a check of the low seven bits alone would take it for
    // X.
    QTest::newRow("high byte with the bit of X") << " \xD8"_ba << '\0';
    // The length is given because QByteArray would otherwise stop at the first NUL and hold an
    // empty line.
    QTest::newRow("NUL in column 0 still judged by column 1") << QByteArray("\0X 1", 4) << 'X';
    QTest::newRow("NUL in column 1") << QByteArray(" \0 1", 4) << '\0';
}

void TestReplyLine::judgesLines() {
    QFETCH(QByteArray, line);
    QFETCH(char, axis);
    QCOMPARE(replyLineAxis(line), axis);
}

void TestReplyLine::acceptsLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<ReplyRole>("role");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QByteArray>("valueText");
    QTest::addColumn<QByteArray>("readoutText");
    QTest::addColumn<bool>("opensReport");

    const auto first = ReplyRole::FirstLine;
    const auto report = ReplyRole::ReportLine;
    // The readout keeps its columns: the letter becomes a blank and nothing moves, so marker,
    // letter and four blanks turn into six blanks before -12.345.
    QTest::newRow("ordinary reply") << " X    -12.345"_ba << first << 0 << "-12.345"_ba
                                    << "      -12.345"_ba << false;
    QTest::newRow("'+' marker stays") << "+Y 3,5"_ba << first << 1 << "3,5"_ba
                                      << "+  3,5"_ba << false;
    // The value ends at the next blank and leaves out the unit, while the readout keeps it.
    QTest::newRow("'>' opens a report") << ">Z 7.0 mm"_ba << first << 2 << "7.0"_ba
                                        << "   7.0 mm"_ba << true;
    QTest::newRow("report line: both columns blanked") << "+W 9"_ba << report << 3 << "9"_ba
                                                       << "   9"_ba << false;
    QTest::newRow("'>' inside a report opens nothing") << ">X 1"_ba << report << 0 << "1"_ba
                                                       << "   1"_ba << false;
    QTest::newRow("value byte for byte")
        << " X +0001,250\xB5m"_ba << first << 0 << "+0001,250\xB5m"_ba
        << "   +0001,250\xB5m"_ba << false;
    QTest::newRow("letters as value") << " Y OVERRANGE"_ba << first << 1 << "OVERRANGE"_ba
                                      << "   OVERRANGE"_ba << false;
    // 63 bytes still pass; the 64-byte row in rejectsLines_data() shows the other side of the
    // limit.
    QTest::newRow("63-byte value") << " X " + QByteArray(63, '9') << first << 0
                                   << QByteArray(63, '9') << "   " + QByteArray(63, '9') << false;
    // Length 12 carries the NUL and the junk into the line; both texts then stop after 1.5.
    QTest::newRow("text ends at a NUL") << QByteArray(" X 1.5\0 junk", 12) << first << 0 << "1.5"_ba
                                        << "   1.5"_ba << false;
    QTest::newRow("tab after the letter") << " Z\t4"_ba << first << 2 << "4"_ba
                                          << "  \t4"_ba << false;
}

void TestReplyLine::acceptsLines() {
    QFETCH(QByteArray, line);
    QFETCH(ReplyRole, role);

    const std::optional<ReplyLine> reply = acceptReplyLine(line, role);
    // QVERIFY leaves the function when there is no reply, so the lines below may read through the
    // optional.
    QVERIFY(reply);
    QTEST(reply->axis, "axis");
    QTEST(reply->valueText, "valueText");
    QTEST(reply->readoutText, "readoutText");
    QTEST(reply->opensReport, "opensReport");
}

void TestReplyLine::rejectsLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<ReplyRole>("role");

    QTest::newRow("error reply") << "?X 1.5"_ba << ReplyRole::FirstLine;
    QTest::newRow("no axis letter") << " Q 1.5"_ba << ReplyRole::FirstLine;
    QTest::newRow("value joined to the letter") << " X1.5"_ba << ReplyRole::FirstLine;
    QTest::newRow("letter alone") << ">X"_ba << ReplyRole::FirstLine;
    QTest::newRow("report line of one word") << " Y-2"_ba << ReplyRole::ReportLine;
    QTest::newRow("64-byte value") << " X " + QByteArray(64, '1') << ReplyRole::FirstLine;
    // Marker, letter and 62 digits make a first word of 64 bytes. The value after it is a single
    // digit, so its length cannot be the reason for the refusal.
    QTest::newRow("64-byte first word")
        << ">X" + QByteArray(62, '1') + " 1" << ReplyRole::FirstLine;
    // The text ends at the NUL here too, which leaves the letter without a value.
    QTest::newRow("NUL before the value") << QByteArray(" X\0 1.5", 7) << ReplyRole::FirstLine;
}

void TestReplyLine::rejectsLines() {
    QFETCH(QByteArray, line);
    QFETCH(ReplyRole, role);
    QCOMPARE(acceptReplyLine(line, role).has_value(), false);
}

void TestReplyLine::buildsCommands_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("bytes");

    // The letter is followed by CR (0x0D). Axis 3 is W, which stands before X in ASCII, so adding
    // the index to 'X' would give '[' instead.
    QTest::newRow("query X") << queryCommand(0) << "\x58\x0D"_ba;
    QTest::newRow("query Y") << queryCommand(1) << "\x59\x0D"_ba;
    QTest::newRow("query Z") << queryCommand(2) << "\x5A\x0D"_ba;
    QTest::newRow("query W") << queryCommand(3) << "\x57\x0D"_ba;
    QTest::newRow("zero X") << zeroCommand(0) << "\x4D\x58\x30\x0D"_ba;
    QTest::newRow("zero Y") << zeroCommand(1) << "\x4D\x59\x30\x0D"_ba;
    QTest::newRow("zero Z") << zeroCommand(2) << "\x4D\x5A\x30\x0D"_ba;
    QTest::newRow("zero W") << zeroCommand(3) << "\x4D\x57\x30\x0D"_ba;
    // Selector 4 puts '*' (0x2A) where the axis letter goes.
    QTest::newRow("zero all") << zeroCommand(4) << "\x4D\x2A\x30\x0D"_ba;
    // Selectors outside 0 to 4 give an empty command. QByteArray treats null and empty as equal,
    // so either would match.
    QTest::newRow("selector 5") << zeroCommand(5) << QByteArray();
    QTest::newRow("selector -1") << zeroCommand(-1) << QByteArray();
}

void TestReplyLine::buildsCommands() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, bytes);
    QCOMPARE(command, bytes);
}

QTEST_GUILESS_MAIN(TestReplyLine)
#include "tst_replyline.moc"
