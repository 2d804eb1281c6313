/*
 * Checks how point lists are written as text or CSV lines and read back, byte for byte, using
 * devices in memory. Each data row gives an input and the exact result expected. Small helpers
 * carry a list through the writer into bytes, or bytes through the reader into a reading with an
 * outcome and points. Most reading tests run both ways of reading, the whole list at once and line
 * by line through a callback, and expect the same answer from both. Further tests cut the input
 * into pieces, misstate its size or make the device fail, and the last group covers removing a
 * file extension from a path.
 */
#include "chunkeddevice.h"
#include "core/record/pointfile.h"
#include "core/settings/settings.h"
#include "failingdevice.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

// Qt Test runs the private slots and pairs each with the slot of the same name ending in _data,
// which fills its rows. The class has no fields, so no test depends on what another left behind.
// The static helpers stand outside the slots section and are not run as tests.
class TestPointFile : public QObject {
    Q_OBJECT

    static QByteArray write(const PointList& points, OutputFormat format, int axisCount) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The marker text takes the place of the bytes, so a failed write shows up by name in the
        // comparison instead of as an empty or half-filled array.
        if (!writePointLines(buffer, points, format, axisCount))
            return "<write failed>";
        return buffer.data();
    }

    // The bytes come by value because QBuffer works on the array it is pointed to and needs it to
    // outlive the reading. The path only selects the comma rule; no file of that name is opened.
    static PointFileReading read(QByteArray bytes, const QString& path) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return readPointLines(buffer, commaRuleFor(path));
    }

    // The same reading line by line: the lines handed over, kept as the
    // reader keeps them when the whole file is read.
    static PointFileReading scan(QIODevice& in, CommaRule commas) {
        PointList lines;
        PointFileReading reading =
            scanPointLines(in, commas, [&](QByteArrayView line) { lines.append(line); });
        // Lines may have reached the callback before a later letter or a device error ends the
        // scan. They are put into the reading only on success, so a failed scan can be compared
        // with the same empty list as a failed whole reading.
        if (reading.outcome == PointFileReading::Read)
            reading.points = std::move(lines);
        return reading;
    }

    static PointFileReading scan(QByteArray bytes, const QString& path) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return scan(buffer, commaRuleFor(path));
    }

  private slots:
    // A row holds the points, how to write them, the exact bytes expected, the path that sets the
    // comma rule for reading, and the points read back. The values must follow the order of the
    // columns. The list read back often differs from the one written, since it keeps the width of
    // the separators.
    void writeAndReadBack_data() {
        QTest::addColumn<PointList>("points");
        QTest::addColumn<OutputFormat>("format");
        QTest::addColumn<int>("axisCount");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readPath");
        QTest::addColumn<PointList>("readBack");

        const PointList example{"12.345 -0.5 0"};
        // Two spaces, because the writer separates words with a space and a tab, and the reader
        // turns the tab into a space. In CSV the comma after the space does the same: "12.345
        // ,-0.5 ,0" also reads as "12.345  -0.5  0".
        const PointList exampleRead{"12.345  -0.5  0"};
        QTest::newRow("decimal point")
            << example << OutputFormat::TextDecimalPoint << 3 << QByteArray("12.345 \t-0.5 \t0\r\n")
            << "/d/run1.txt" << exampleRead;
        QTest::newRow("decimal comma")
            << example << OutputFormat::TextDecimalComma << 3 << QByteArray("12,345 \t-0,5 \t0\r\n")
            << "/d/run1.txt" << exampleRead;
        QTest::newRow("csv") << example << OutputFormat::ExcelCsv << 3
                             << QByteArray("12.345 ,-0.5 ,0\r\n") << "/d/run1.csv" << exampleRead;
        // The match with ".csv" is case-sensitive. Under RUN1.CSV the separating comma is taken
        // for a decimal mark, so "1.5 ,2.5" reads as "1.5 .2.5".
        QTest::newRow("csv read as .CSV: commas are decimal marks")
            << PointList{"1.5 2.5"} << OutputFormat::ExcelCsv << 2 << QByteArray("1.5 ,2.5\r\n")
            << "/d/RUN1.CSV" << PointList{"1.5 .2.5"};
        // The comma rule looks at the whole path and not just its end: "/d/old.csv/run1" has no
        // extension, yet its commas separate fields.
        QTest::newRow(".csv in a directory name counts")
            << PointList{"1.5 2.5"} << OutputFormat::ExcelCsv << 2 << QByteArray("1.5 ,2.5\r\n")
            << "/d/old.csv/run1" << PointList{"1.5  2.5"};
        QTest::newRow("single axis: no separators")
            << PointList{"1.5", "-2,25", "7"} << OutputFormat::TextDecimalPoint << 1
            << QByteArray("1.5\r\n-2.25\r\n7\r\n") << "/d/r.txt" << PointList{"1.5", "-2.25", "7"};
        // A point without words still gives a full line, one 0 per axis, so the number of lines
        // stays equal to the number of points.
        QTest::newRow("blank line: zeros")
            << PointList{"", " \t "} << OutputFormat::TextDecimalComma << 3
            << QByteArray("0 \t0 \t0\r\n0 \t0 \t0\r\n") << "/d/r.txt"
            << PointList{"0  0  0", "0  0  0"};
        // The axis count fixes the number of words in a line: words beyond it are dropped here,
        // and missing ones are filled with 0 in the next row.
        QTest::newRow("four words, two axes")
            << PointList{"1 2 3 4"} << OutputFormat::TextDecimalPoint << 2
            << QByteArray("1 \t2\r\n") << "/d/r.txt" << PointList{"1  2"};
        QTest::newRow("two words, four axes")
            << PointList{"1  2"} << OutputFormat::ExcelCsv << 4 << QByteArray("1 ,2 ,0 ,0\r\n")
            << "/d/r.csv" << PointList{"1  2  0  0"};
        // These sit on both sides of the longest word accepted. The 31-byte word is written whole.
        // The 32-byte word ends the splitting, so it and the 6 behind it are both lost, and "5",
        // "0", "0" remain.
        const QByteArray w31(31, '7'), w32(32, '8');
        QTest::newRow("31 bytes a word, 32 ends the split")
            << PointList{w31 + " 5", "5 " + w32 + " 6"} << OutputFormat::TextDecimalPoint << 3
            << QByteArray(w31 + " \t5 \t0\r\n5 \t0 \t0\r\n") << "/d/r.txt"
            << PointList{w31 + "  5  0", "5  0  0"};
        // Points and commas trade places in a single pass: "1,5.25" becomes "1.5,25". Two
        // replacements one after the other would turn the first result back and give "1,5,25".
        QTest::newRow("each mark turned once")
            << PointList{"1,5.25 .,"} << OutputFormat::TextDecimalComma << 2
            << QByteArray("1.5,25 \t,.\r\n") << "/d/r.txt" << PointList{"1.5.25  .."};
        // A comma left inside a word would split it into two fields on reading, so "1,5 2" is
        // written as "1.5 ,2" and still has two fields.
        QTest::newRow("comma in a csv field becomes a point")
            << PointList{"1,5 2"} << OutputFormat::ExcelCsv << 2 << QByteArray("1.5 ,2\r\n")
            << "/d/r.csv" << PointList{"1.5  2"};
        // The literals are split after \xB5 because a hex escape takes in every hex digit that
        // follows; joined, the "1" of "1.5" would become part of it.
        QTest::newRow("bytes from 0x80 kept") << PointList{"\xB5"
                                                           "1.5 \xE4\xFC\xFF"}
                                              << OutputFormat::TextDecimalPoint << 2
                                              << QByteArray("\xB5"
                                                            "1.5 \t\xE4\xFC\xFF\r\n")
                                              << "/d/r.txt"
                                              << PointList{"\xB5"
                                                           "1.5  \xE4\xFC\xFF"};
        // Carriage return, vertical tab and form feed part words for the writer just as spaces do.
        // The reader, by contrast, keeps a lone CR inside its line.
        QTest::newRow("any white space splits")
            << PointList{"1\r2\v3\f4"} << OutputFormat::TextDecimalPoint << 4
            << QByteArray("1 \t2 \t3 \t4\r\n") << "/d/r.txt" << PointList{"1  2  3  4"};
    }

    void writeAndReadBack() {
        QFETCH(PointList, points);
        QFETCH(OutputFormat, format);
        QFETCH(int, axisCount);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readPath);
        QFETCH(PointList, readBack);

        QCOMPARE(write(points, format, axisCount), bytes);
        const PointFileReading reading = read(bytes, readPath);
        QCOMPARE(reading.outcome, PointFileReading::Read);
        QCOMPARE(reading.points, readBack);
    }

    void read_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        QTest::addColumn<PointFileReading::Outcome>("outcome");
        QTest::addColumn<PointList>("points");

        const auto refused = PointFileReading::LetterFound;
        const auto read = PointFileReading::Read;
        QTest::newRow("heading line")
            << QByteArray("X Y\r\n1 2\r\n") << "r.txt" << refused << PointList{};
        // The letter stands on the second line, yet the good first line is not returned either: a
        // refusal covers the whole file.
        QTest::newRow("exponent letter")
            << QByteArray("1 2\r\n1.5e3 2\r\n") << "r.txt" << refused << PointList{};
        QTest::newRow("letter on the last line, no line end")
            << QByteArray("1 2\r\n3 4\r\n5 x") << "r.txt" << refused << PointList{};
        QTest::newRow("empty file") << QByteArray() << "r.txt" << read << PointList{};
        QTest::newRow("blank lines kept")
            << QByteArray("1\r\n\r\n\n2\r\n") << "r.txt" << read << PointList{"1", "", "", "2"};
        QTest::newRow("no line end at the end")
            << QByteArray("1 2\r\n3 4") << "r.txt" << read << PointList{"1 2", "3 4"};
        // LF ends a line and does not begin one, so two LFs give two lines. Bytes after the last
        // LF form one more line.
        QTest::newRow("LF only, final LF adds no line")
            << QByteArray("1\n2\n") << "r.txt" << read << PointList{"1", "2"};
        QTest::newRow("CR only: one line")
            << QByteArray("1\r2\r") << "r.txt" << read << PointList{"1\r2\r"};
        // From "1\r\r\n" only the CR directly before the LF goes, leaving "1\r". The CR in "2\r 3"
        // has no LF behind it and stays.
        QTest::newRow("only the CR before LF dropped")
            << QByteArray("1\r\r\n2\r 3\r\n") << "r.txt" << read << PointList{"1\r", "2\r 3"};
        // The lengths 7 and 4 are given because a QByteArray made from a plain literal would stop
        // at the NUL.
        QTest::newRow("NUL byte kept") << QByteArray("1\0 2\r\n3", 7) << "r.txt" << read
                                       << PointList{QByteArray("1\0 2", 4), "3"};
        // The same bytes under both rules: "1,5\t2,5" is two numbers in a text file and, in the
        // next row, four in a CSV file.
        QTest::newRow("tab and comma in a text file")
            << QByteArray("1,5\t2,5\r\n") << "r.txt" << read << PointList{"1.5 2.5"};
        QTest::newRow("tab and comma in a csv file")
            << QByteArray("1,5\t2,5\r\n") << "r.csv" << read << PointList{"1 5 2 5"};
        // Only ASCII letters refuse a file. 0xC4 is a letter in Latin-1, but here it passes
        // through unchanged.
        QTest::newRow("punctuation and high bytes kept, even letters from 0x80")
            << QByteArray("+1.5;#!\x80\xC4\xFF\r\n") << "r.txt" << read
            << PointList{"+1.5;#!\x80\xC4\xFF"};
    }

    void read() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QFETCH(PointFileReading::Outcome, outcome);
        QFETCH(PointList, points);

        // With two arguments the call picks the static helper, as the slot of the same name takes
        // none.
        for (const PointFileReading& reading : {read(bytes, path), scan(bytes, path)}) {
            QCOMPARE(reading.outcome, outcome);
            QCOMPARE(reading.points, points);
        }
    }

    // A line longer than anything the reader holds at once, and a CR LF split
    // between two of its reads (of 256 KiB) of the device.
    void readLongLinesAcrossReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<PointList>("points");
        // The long line has 3 MiB, twelve reads of 256 KiB. The other has 262,143 bytes, so its CR
        // is byte 262,144, the last of the first read, and the LF opens the second.
        const QByteArray longLine(3 << 20, '5'), readSize((1 << 18) - 1, '3');
        QTest::newRow("long line") << longLine + "\r\n2" << PointList{longLine, "2"};
        QTest::newRow("long last line") << "1\r\n" + longLine << PointList{"1", longLine};
        QTest::newRow("CR ends a read") << readSize + "\r\n4" << PointList{readSize, "4"};
    }

    void readLongLinesAcrossReads() {
        QFETCH(QByteArray, bytes);
        QFETCH(PointList, points);
        for (const PointFileReading& reading : {read(bytes, "r.txt"), scan(bytes, "r.txt")}) {
            QCOMPARE(reading.outcome, PointFileReading::Read);
            QCOMPARE(reading.points, points);
        }
    }

    // The device hands the bytes over in pieces of every size from one byte
    // on: a line may begin in one piece and end in a later one, a CR may end
    // a piece and its LF begin the next. The lines are the same as from one
    // read, and a letter in a later piece still refuses the file.
    void readInPieces_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CommaRule>("commas");
        QTest::addColumn<PointFileReading::Outcome>("outcome");
        QTest::addColumn<PointList>("points");
        // The last CR has no LF after it and must be kept. A reader that meets a CR at the end of
        // a piece cannot decide about it until the next byte or the end of the input.
        QTest::newRow("text lines")
            << QByteArray("12,5\t-3 \t0\r\n\r\n7\r\r\n\n8 9\r\n10\r") << CommaRule::DecimalMark
            << PointFileReading::Read << PointList{"12.5 -3  0", "", "7\r", "", "8 9", "10\r"};
        QTest::newRow("csv lines, no end")
            << QByteArray("1.5 ,2\r\n3 ,4") << CommaRule::FieldSeparator << PointFileReading::Read
            << PointList{"1.5  2", "3  4"};
        QTest::newRow("letter at the end")
            << QByteArray("1 2\r\n3 4\r\n5 6\r\n7 e") << CommaRule::DecimalMark
            << PointFileReading::LetterFound << PointList{};
    }

    void readInPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(CommaRule, commas);
        QFETCH(PointFileReading::Outcome, outcome);
        QFETCH(PointList, points);
        // Sizes run from single bytes to the whole input in one piece, which puts a cut at every
        // position. Each way of reading gets a device of its own, since reading uses it up.
        for (qsizetype piece = 1; piece <= bytes.size(); ++piece) {
            ChunkedDevice device(bytes, piece);
            ChunkedDevice scanned(bytes, piece);
            for (const PointFileReading& reading :
                 {readPointLines(device, commas), scan(scanned, commas)}) {
                QCOMPARE(reading.outcome, outcome);
                QCOMPARE(reading.points, points);
            }
        }
    }

    // A refused file names the line of its first letter and the word that
    // holds it, as the reader converts it, wherever the pieces of the device
    // end: a word cut by a piece is read on to its end.
    void refusedLineAndWord_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        // QTest compares the type of a value with that of its column, hence the explicit
        // qsizetype(...) in the rows; a plain 1 would be an int.
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("heading") << QByteArray("X \tY\r\n1 2") << "r.txt" << qsizetype(1)
                                 << QByteArray("X");
        QTest::newRow("exponent") << QByteArray("1 2\r\n3 4\r\n1.5e3 \t2\r\n") << "r.txt"
                                  << qsizetype(3) << QByteArray("1.5e3");
        QTest::newRow("decimal comma, after a blank line")
            << QByteArray("1 2\r\n\r\n7 \t-2,5E-3\r\n") << "r.txt" << qsizetype(3)
            << QByteArray("-2.5E-3");
        // In CSV the commas are separators before the word is taken, so "2,5E-3" falls into two
        // words and only "5E-3" is named.
        QTest::newRow("a CSV field")
            << QByteArray("1 ,2\r\n\r\n7 ,2,5E-3") << "r.csv" << qsizetype(3) << QByteArray("5E-3");
        QTest::newRow("infinity, LF only")
            << QByteArray("1\n2\n-inf\t2") << "r.txt" << qsizetype(3) << QByteArray("-inf");
        QTest::newRow("not a number with a payload")
            << QByteArray("7 nan(ind)") << "r.txt" << qsizetype(1) << QByteArray("nan(ind)");
        // The word is cut to keep the report short: of the 100 sevens behind the x, 64 are kept,
        // which makes 66 bytes with "3x".
        QTest::newRow("a long word: 64 bytes behind its letter")
            << "1 2\r\n3x" + QByteArray(100, '7') << "r.txt" << qsizetype(2)
            << "3x" + QByteArray(64, '7');
    }

    void refusedLineAndWord() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QFETCH(qsizetype, line);
        QFETCH(QByteArray, word);
        for (qsizetype piece = 1; piece <= bytes.size(); ++piece) {
            ChunkedDevice device(bytes, piece);
            ChunkedDevice scanned(bytes, piece);
            for (const PointFileReading& reading :
                 {readPointLines(device, commaRuleFor(path)), scan(scanned, commaRuleFor(path))}) {
                QCOMPARE(reading.outcome, PointFileReading::LetterFound);
                QCOMPARE(reading.refusedLine, line);
                QCOMPARE(reading.refusedWord, word);
            }
        }
    }

    // A file that grows while it is read: the reader takes room for the size
    // the file had when it began and reads on to the file's end.
    void readFileLongerThanItsStatedSize_data() {
        QTest::addColumn<qint64>("statedSize");
        QTest::newRow("empty at first") << qint64(0);
        // Nine bytes are the first line, "0 -1.25 0", without its CR LF.
        QTest::newRow("one line at first") << qint64(9);
        QTest::newRow("one read at first") << qint64(1 << 18);
    }

    void readFileLongerThanItsStatedSize() {
        QFETCH(qint64, statedSize);
        // Only size() is changed; reads still deliver all the data. For a random-access device,
        // QIODevice derives atEnd() and bytesAvailable() from size(), so a reader relying on them
        // would stop too early.
        class GrowingFile : public QBuffer {
          public:
            qint64 stated = 0;
            qint64 size() const override { return stated; }
        };
        PointList points;
        QByteArray bytes;
        // The lines add up to 738,890 bytes, so even the largest stated size, 262,144, is well
        // short of the end and reading takes more than two full reads.
        for (int n = 0; n < 50'000; ++n) {
            const QByteArray line = QByteArray::number(n) + " -1.25 " + QByteArray::number(n % 7);
            points.append(line);
            bytes += line + "\r\n";
        }
        GrowingFile file;
        // The data must be set before open(), as QBuffer ignores setData() while it is open.
        file.setData(bytes);
        file.stated = statedSize;
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PointFileReading reading = readPointLines(file, CommaRule::DecimalMark);
        QCOMPARE(reading.outcome, PointFileReading::Read);
        QCOMPARE(reading.points, points);
    }

    // Whatever the bytes, the reader ends, keeps every byte but LF and the CR
    // before it, and makes one point line per line end.
    void readArbitraryBytes() {
        // A fixed seed gives the same bytes in every run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        QByteArray bytes(4 << 20, Qt::Uninitialized);
        for (char& c : bytes) {
            c = char(random.bounded(256));
            // A single letter would refuse the file. Turning letters into LF avoids that and makes
            // many short lines: 53 of the 256 byte values end up as LF, about one in five.
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                c = '\n';
        }
        // It also makes the expected count simple: a final LF adds no line, so without this byte
        // the number of lines could not be given as LFs plus one.
        bytes += '7'; // a last line without end

        const PointFileReading reading = read(bytes, "r.txt");
        QCOMPARE(reading.outcome, PointFileReading::Read);
        QCOMPARE(reading.points.size(), bytes.count('\n') + 1);
        qsizetype kept = 0;
        for (QByteArrayView line : reading.points) {
            QVERIFY(!line.contains('\n') && !line.contains('\t') && !line.contains(','));
            kept += line.size();
        }
        // Tabs and commas are replaced one for one and do not change the length. For "1\r\r\n2"
        // this gives 5 - 1 - 1 = 3 bytes, those of "1\r" and "2".
        QCOMPARE(kept, bytes.size() - bytes.count('\n') - bytes.count("\r\n"));
        QVERIFY(reading.points.last().endsWith('7'));
    }

    void writeToFailingDevice_data() {
        QTest::addColumn<int>("pointCount");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("written");

        // The line has 20 bytes. Ten points need 200, so a limit of 199 must fail; 100,000 points
        // need 2,000,000, of which a limit of 70,000 takes only a small part.
        const qint64 lineSize = QByteArray("12.345 \t-0.5 \t0 \t7\r\n").size();
        QTest::newRow("refused at once") << 10 << qint64(0) << false;
        QTest::newRow("full one byte short") << 10 << 10 * lineSize - 1 << false;
        QTest::newRow("full after the first block") << 100'000 << qint64(70'000) << false;
        QTest::newRow("exactly enough room") << 100'000 << 100'000 * lineSize << true;
    }

    void writeToFailingDevice() {
        QFETCH(int, pointCount);
        QFETCH(qint64, limit);
        QFETCH(bool, written);

        PointList points;
        for (int i = 0; i < pointCount; ++i)
            points.append("12.345 -0.5 0 7");
        FailingDevice device(limit);
        QCOMPARE(writePointLines(device, points, OutputFormat::TextDecimalPoint, 4), written);
        // The bytes are compared only after a success. What reached the device before a failure is
        // left unchecked.
        if (written)
            QCOMPARE(device.written, write(points, OutputFormat::TextDecimalPoint, 4));
    }

    void readFromFailingDevice() {
        // The content is 200,000 digits without a letter or line end, so a refusal is ruled out.
        // The digits read before the failure must not appear as a point.
        FailingDevice device(100'000, QByteArray(200'000, '1'));
        FailingDevice scanned(100'000, QByteArray(200'000, '1'));
        for (const PointFileReading& reading : {readPointLines(device, CommaRule::DecimalMark),
                                                scan(scanned, CommaRule::DecimalMark)}) {
            QCOMPARE(reading.outcome, PointFileReading::ReadFailed);
            QVERIFY(reading.points.isEmpty());
        }
    }

    void strippingExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stripped");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("windows path") << "C:\\data\\run1.txt"
                                      << "C:\\data\\run1";
        QTest::newRow("unix path") << "/home/op/run1.csv"
                                   << "/home/op/run1";
        // Up to five characters after the last point count as an extension; the six of "backup" in
        // the next row do not, and the path stays as it is.
        QTest::newRow("five characters") << "/d/run1.abcde"
                                         << "/d/run1";
        QTest::newRow("six characters stay") << "/d/run1.backup"
                                             << "/d/run1.backup";
        QTest::newRow("last point only") << "/d/x.tar.gz"
                                         << "/d/x.tar";
        QTest::newRow("point alone at the end") << "/d/run1."
                                                << "/d/run1";
        QTest::newRow("point in a directory, backslash") << "C:\\data.old\\run"
                                                         << "C:\\data.old\\run";
        QTest::newRow("point in a directory, slash") << "/data.old/run"
                                                     << "/data.old/run";
        QTest::newRow("stops at a drive colon") << "C:ru.n"
                                                << "C:ru";
        // Only four characters follow the point, few enough for an extension, but the colon among
        // them ends the search.
        QTest::newRow("colon before the point") << "a.b:cd"
                                                << "a.b:cd";
        // A point at the start of a longer path stays, whereas in the next row a path that is
        // nothing but a point becomes empty.
        QTest::newRow("first character never examined") << ".txt"
                                                        << ".txt";
        QTest::newRow("one character long") << "."
                                            << "";
        QTest::newRow("two characters") << "a."
                                        << "a";
        QTest::newRow("non-ASCII name") << "/d/Prüfung äö.txt"
                                        << "/d/Prüfung äö";
    }

    void strippingExtension() {
        QFETCH(QString, path);
        QFETCH(QString, stripped);
        // The path is changed in place. QFETCH has made a local copy, so the row itself keeps its
        // value.
        stripExtension(path);
        QCOMPARE(path, stripped);
    }
};

// The main function made here uses a QCoreApplication, so no display is needed. Because the
// Q_OBJECT class is defined in a .cpp, moc's output has to be included after it.
QTEST_GUILESS_MAIN(TestPointFile)
#include "tst_pointfile.moc"
