/*
 * Writes small point files, passes their paths to runFitCommand and checks the exit code, the
 * output and the error text. Success means exit code 0 and one line of JSON; a refusal means exit
 * code 2, no output and one line of error text. init gives each run a new directory, write puts a
 * file there, and fieldsOf, numberOf and pairOf take the JSON apart with regular expressions. Most
 * tests are tables in which a row holds the file, the options and what to expect.
 */
#include "core/inspection/fitcommand.h"

#include "core/geometry/fit.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

// Vec2 is a column type in the line and axes tables, so QVariant has to know it.
Q_DECLARE_METATYPE(Vec2)

// `kelvot fit` on point files in a scratch directory: its JSON object and its refusals.
class TestFitCommand : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void circle_data();
    void circle();
    void line_data();
    void line();
    void numbersReadBackExactly();
    void axesAndLeftOut_data();
    void axesAndLeftOut();
    void linesWithoutValuesLeftOut_data();
    void linesWithoutValuesLeftOut();
    void valuesOfAnyLength();
    void letterWords_data();
    void letterWords();
    void refusals_data();
    void refusals();
    void neverNanOrInfinity_data();
    void neverNanOrInfinity();

  private:
    // Returns the full path of the new file, which can go straight into the argument list of the
    // command.
    QString write(const QString& name, const QByteArray& content);

    // Replaced by init before each test row. A QTemporaryDir removes its directory when it is
    // destroyed, so files of one row are gone in the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The radians in one degree: multiplying by it turns degrees into radians, dividing by it turns
// radians into degrees.
constexpr double degree = std::numbers::pi / 180.0;

// Point lines of a circle arc, as a text point file holds them.
QByteArray circleFile(double cx, double cy, double radius, double fromDegrees, double spanDegrees,
                      int count) {
    QByteArray text;
    for (int k = 0; k < count; ++k) {
        // Dividing by count and not by count - 1 keeps a full turn from repeating its first point:
        // 12 points from 5 degrees over 360 end at 335. An open arc therefore stops short of its
        // span, as 6 points over 90 degrees end at 75.
        const double angle = (fromDegrees + spanDegrees * k / count) * degree;
        // With 17 digits the text reads back as the same double, so writing the file adds no error
        // to the circle beyond that of the computed coordinates.
        text += QByteArray::number(cx + radius * std::cos(angle), 'g', 17) + " \t" +
                QByteArray::number(cy + radius * std::sin(angle), 'g', 17) + "\r\n";
    }
    return text;
}

// The numbers of the object in the order of its keys, and the keys.
struct JsonFields {
    QStringList keys;
    QList<QByteArray> numbers;
};

// Keys and numbers come from two separate passes and do not match by index: "center":[1,2] gives
// one key but two numbers, and a key with a string value gives no number.
JsonFields fieldsOf(const QByteArray& json) {
    JsonFields fields;
    // The colon after the closing quote tells a key from a string value: in "feature":"circle"
    // only feature is taken.
    static const QRegularExpression key(QStringLiteral("\"([a-z_]+)\":"));
    for (const QRegularExpressionMatch& m : key.globalMatch(QString::fromLatin1(json)))
        fields.keys << m.captured(1);
    // The run must be followed directly by a comma, a bracket or a brace. This keeps out the e and
    // the hyphens of a method name, which have a letter or a quote after them. The words nan and
    // inf do not match either, so neverNanOrInfinity looks for them on its own.
    static const QRegularExpression number(QStringLiteral("[-0-9.eE+]+(?=[,\\]}])"));
    for (const QRegularExpressionMatch& m : number.globalMatch(QString::fromLatin1(json)))
        fields.numbers << m.captured().toLatin1();
    return fields;
}

double numberOf(const QByteArray& json, const QString& name) {
    const QRegularExpression field("\"" + name + "\":([^,\\]}]+)");
    return field.match(QString::fromLatin1(json)).captured(1).toDouble();
}

// Reads an array of two numbers: "center":[812.5,-307.25] gives x 812.5 and y -307.25. The name
// goes into the pattern as it is, so it must hold no characters special to a regular expression.
Vec2 pairOf(const QByteArray& json, const QString& name) {
    const QRegularExpression field("\"" + name + "\":\\[([^,]+),([^\\]]+)\\]");
    const QRegularExpressionMatch m = field.match(QString::fromLatin1(json));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

} // namespace

// QTest calls this before each test function and each of its rows. If the check fails, the row is
// not run.
void TestFitCommand::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestFitCommand::write(const QString& name, const QByteArray& content) {
    const QString path = m_dir->filePath(name);
    // QVERIFY returns without a value on failure, so it cannot stand in a function that returns a
    // QString; qFatal ends the program instead.
    if (!writeFile(path, content))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A perfect circle gives its centre and radius to the last few digits, by any method.
void TestFitCommand::circle_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("keys");

    // The order matters: circle compares this list with the keys as they appear in the output,
    // from first to last.
    const QStringList common{"feature", "method", "points",   "left_out",
                             "center",  "radius", "diameter", "form"};
    QTest::newRow("default") << QString() << common;
    for (const char* method : {"least-squares", "maximum-inscribed", "minimum-circumscribed"})
        QTest::newRow(method) << QString(method) << common;
    // The two radii of the zone have to follow the common keys, as the lists are compared in
    // order.
    QTest::newRow("minimum-zone") << "minimum-zone"
                                  << (common + QStringList{"radius_outer", "radius_inner"});
}

void TestFitCommand::circle() {
    QFETCH(QString, method);
    QFETCH(QStringList, keys);

    // The centre is far from the origin and the points start at 5 degrees in steps of 30, so none
    // of them lies straight above, below or beside the centre.
    const QString path = write("hole.txt", circleFile(812.5, -307.25, 3.0, 5.0, 360.0, 12));
    QStringList arguments{"circle", path};
    // Without a method the option is left out altogether, so the default row checks which method
    // the command picks by itself. The start of the output below expects least-squares there.
    if (!method.isEmpty())
        arguments << "--method" << method;
    const CommandOutput output = runFitCommand(arguments);
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(output.err, QByteArray());
    QVERIFY2(
        output.out.startsWith("{\"feature\":\"circle\",\"method\":\"" +
                              (method.isEmpty() ? QByteArray("least-squares") : method.toLatin1()) +
                              "\",\"points\":12,\"left_out\":0,"),
        output.out);
    // One line for each call: the only line end is the one after the closing brace.
    QVERIFY(output.out.endsWith("}\n") && output.out.count('\n') == 1);
    QCOMPARE(fieldsOf(output.out).keys, keys);

    const Vec2 centre = pairOf(output.out, "center");
    QVERIFY2(std::abs(centre.x - 812.5) <= 1e-9 && std::abs(centre.y + 307.25) <= 1e-9, output.out);
    QVERIFY(std::abs(numberOf(output.out, "radius") - 3.0) <= 1e-9);
    // The diameter is twice the radius, so its error may be twice as large too.
    QVERIFY(std::abs(numberOf(output.out, "diameter") - 6.0) <= 2e-9);
    QVERIFY(std::abs(numberOf(output.out, "form")) <= 1e-9);
}

// A perfect line, probed from its first point to its last.
void TestFitCommand::line_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Vec2>("direction");
    QTest::addColumn<double>("angle");

    // X is written in four ways but has the same value, so the line is exactly vertical, and Y
    // rises from -2 to 8.
    const QByteArray upwards = "5.0 \t-2\r\n5 \t0.5\r\n5.000 \t3\r\n5 \t8\r\n";
    // 60 to the left goes with 3 up, so the direction is (-20, 1) scaled to length 1, and the
    // angle is 180 - 2.86 = 177.14 degrees.
    const QByteArray leftwards = "100 \t-7\r\n40 \t-4\r\n-20 \t-1\r\n";
    for (const char* method : {"least-squares", "minimum-zone"}) {
        QTest::addRow("vertical, %s", method)
            << QString(method) << upwards << Vec2{0.0, 1.0} << 90.0;
        QTest::addRow("falling leftwards, %s", method)
            << QString(method) << leftwards
            << Vec2{-20.0 / std::hypot(20.0, 1.0), 1.0 / std::hypot(20.0, 1.0)}
            << 180.0 - std::atan(0.05) / degree;
    }
}

void TestFitCommand::line() {
    QFETCH(QString, method);
    QFETCH(QByteArray, file);
    QFETCH(Vec2, direction);
    QFETCH(double, angle);

    const CommandOutput output =
        runFitCommand({"line", write("edge.txt", file), "--method", method});
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(output.err, QByteArray());
    QCOMPARE(fieldsOf(output.out).keys, (QStringList{"feature", "method", "points", "left_out",
                                                     "point", "direction", "angle", "form"}));
    QVERIFY(
        output.out.startsWith("{\"feature\":\"line\",\"method\":\"" + method.toLatin1() + "\","));

    // The components are compared with their signs. A fit that gave the same line pointing from
    // the last point to the first would fail here.
    const Vec2 read = pairOf(output.out, "direction");
    QVERIFY2(std::abs(read.x - direction.x) <= 1e-10 && std::abs(read.y - direction.y) <= 1e-10,
             output.out);
    QVERIFY2(std::abs(numberOf(output.out, "angle") - angle) <= 1e-8, output.out);
    QVERIFY(std::abs(numberOf(output.out, "form")) <= 1e-9);
    // The point lies on the line.
    const Vec2 point = pairOf(output.out, "point");
    // The first line of the file is dressed up as a JSON pair so that pairOf can read it: "5.0
    // \t-2" becomes "p":[5.0,-2].
    const Vec2 first = pairOf(
        QByteArray("\"p\":[") + file.left(file.indexOf('\r')).replace(" \t", ",") + "]", "p");
    // The direction has length 1, so the cross product is the distance of the reported point from
    // the line through the first probed point, and 1e-9 is a length.
    QVERIFY2(std::abs(cross(direction, point - first)) <= 1e-9, output.out);
}

// Every number has 17 significant digits: it reads back as the very double computed.
void TestFitCommand::numbersReadBackExactly() {
    // Values such as 1/3 and 2/7 have no finite binary or decimal form, so a number printed with
    // too few digits would differ from the computed one.
    const QByteArray file = circleFile(0.1, 1.0 / 3.0, 2.0 / 7.0, 20.0, 300.0, 9);
    const CommandOutput output = runFitCommand({"circle", write("arc.txt", file)});
    QCOMPARE(output.exitCode, 0);

    // The points are read back from the text of the file instead of being computed again, so that
    // fitCircle gets the same doubles as the command and the results can be compared without a
    // tolerance.
    std::vector<Vec2> points;
    for (const QByteArray& line : file.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // The text ends with a line end, so split gives one empty piece more; it has no two fields
        // and is skipped.
        if (fields.size() == 2)
            points.push_back({fields[0].trimmed().toDouble(), fields[1].trimmed().toDouble()});
    }
    const Result<CircleFit> fit = fitCircle(points, FitMethod::LeastSquares);
    QVERIFY(fit.ok());
    // The order is that of the output: points, left_out, both centre coordinates, radius, diameter
    // and form. feature and method are strings and add nothing to the numbers.
    const std::vector<double> expected{double(points.size()), 0.0,
                                       fit.value().center.x,  fit.value().center.y,
                                       fit.value().radius,    2.0 * fit.value().radius,
                                       fit.value().form};
    const QList<QByteArray> numbers = fieldsOf(output.out).numbers;
    QCOMPARE(numbers.size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        QVERIFY2(std::strtod(numbers[i].constData(), nullptr) == expected[std::size_t(i)],
                 numbers[i]);
        QVERIFY2(!numbers[i].contains(','), numbers[i]);
    }
    QVERIFY2(numbers[2].size() >= 18, numbers[2]); // 0.1 plus a little, to its last digit
}

void TestFitCommand::axesAndLeftOut_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<Vec2>("direction");

    // X rises along the line, Z falls; W and Y are constant or hold marks.
    const QByteArray fourAxes =
        "0 \t7 \t10 \t-- \r\n1 \t7 \t8 \t1\r\n2 \t--- \t6 \t2\r\n3 \t7 \t4 \t3\r\n";
    // The third line has a mark for Y and is left out. The other three have Y 7, so the line runs
    // along X.
    QTest::newRow("X,Y by default: a mark leaves a point out")
        << QStringList() << fourAxes << "a.txt" << 3 << 1 << Vec2{1.0, 0.0};
    // Only the two chosen axes count: the marks under Y and W leave nothing out, and all four
    // points stay. Each step of 1 in X lowers Z by 2, a step of length sqrt(5).
    QTest::newRow("X,Z") << QStringList{"--axes", "X,Z"} << fourAxes << "a.txt" << 4 << 0
                         << Vec2{1.0 / std::sqrt(5.0), -2.0 / std::sqrt(5.0)};
    // The order of the axes is the order of the components, so the direction is that of the row
    // above with its two values swapped.
    QTest::newRow("z,x written small, joined")
        << QStringList{"--axes=z,x"} << fourAxes << "a.txt" << 4 << 0
        << Vec2{-2.0 / std::sqrt(5.0), 1.0 / std::sqrt(5.0)};
    // W is the fourth field. The first line has a mark there and drops out; the rest gives (1, 1),
    // (2, 2) and (3, 3).
    QTest::newRow("W,X") << QStringList{"--axes", "W,X"} << fourAxes << "a.txt" << 3 << 1
                         << Vec2{1.0 / std::sqrt(2.0), 1.0 / std::sqrt(2.0)};
    // Commas separate the fields of a CSV file and are decimal marks elsewhere.
    const QByteArray commas = "1,5 \t0\r\n1,7 \t0\r\n";
    // The same text gives two lines at a right angle: as CSV it holds (1, 5) and (1, 7), as
    // decimal commas (1.5, 0) and (1.7, 0). The ending of the file name decides.
    QTest::newRow("CSV") << QStringList() << commas << "b.csv" << 2 << 0 << Vec2{0.0, 1.0};
    QTest::newRow("decimal commas")
        << QStringList() << commas << "b.txt" << 2 << 0 << Vec2{1.0, 0.0};
}

void TestFitCommand::axesAndLeftOut() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, file);
    QFETCH(QString, path);
    QFETCH(int, points);
    QFETCH(int, leftOut);
    QFETCH(Vec2, direction);

    // The file is written under the name given by the row, because its ending settles how commas
    // are read.
    const CommandOutput output = runFitCommand(QStringList{"line", write(path, file)} + options);
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(numberOf(output.out, "points"), double(points));
    QCOMPARE(numberOf(output.out, "left_out"), double(leftOut));
    const Vec2 read = pairOf(output.out, "direction");
    QVERIFY2(std::abs(read.x - direction.x) <= 1e-12 && std::abs(read.y - direction.y) <= 1e-12,
             output.out);
}

// A line without a value on one of the plane's axes is left out and
// counted, whatever the list shows for it: it is no point at 0.
void TestFitCommand::linesWithoutValuesLeftOut_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("path");

    // Four points of a circle of diameter 20 about (0, 0), then lines without values.
    const QByteArray circle = "10 \t0\r\n0 \t10\r\n-10 \t0\r\n0 \t-10\r\n";
    for (const char* method : {"least-squares", "minimum-zone"}) {
        const QStringList options{"--method", method};
        QTest::addRow("a blank line, %s", method) << options << circle + "\r\n"
                                                  << "c.txt";
        QTest::addRow("a blank line first, %s", method) << options << "\r\n" + circle << "c.txt";
        // The last line holds only blanks and has no line end, yet it has to be counted as left
        // out like a finished one.
        QTest::addRow("blanks and a tab, no line end, %s", method) << options << circle + " \t "
                                                                   << "c.txt";
        // The line has an X of 7 but no Y. Read as (7, 0) it would be a fifth point inside the
        // circle.
        QTest::addRow("a line without Y, %s", method) << options << circle + "7\r\n"
                                                      << "c.txt";
        // Each tab becomes a comma, so "10 \t0" turns into "10 ,0". The added line ends after its
        // comma and so has an empty second field.
        QTest::addRow("a line without Y, CSV, %s", method)
            << options << QByteArray(circle).replace('\t', ',') + "7 ,\r\n"
            << "c.csv";
        // The replacement puts a Y of 5 between the two values, so "10 \t0" becomes "10 \t5 \t0"
        // and the circle lies in X,Z. The last line has an X and a Y but no Z.
        QTest::addRow("a line without Z in X,Z, %s", method)
            << (options + QStringList{"--axes", "X,Z"})
            << QByteArray(circle).replace(" \t", " \t5 \t") + "2 \t3\r\n"
            << "c.txt";
    }
}

void TestFitCommand::linesWithoutValuesLeftOut() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, file);
    QFETCH(QString, path);

    const CommandOutput output = runFitCommand(QStringList{"circle", write(path, file)} + options);
    QCOMPARE(output.exitCode, 0);
    // The same four points and one line left out are expected in every row. A blank line read as
    // (0, 0) would lie 10 inside the circle, and the form could not be 0.
    QCOMPARE(numberOf(output.out, "points"), 4.0);
    QCOMPARE(numberOf(output.out, "left_out"), 1.0);
    const Vec2 centre = pairOf(output.out, "center");
    QVERIFY2(std::abs(centre.x) <= 1e-12 && std::abs(centre.y) <= 1e-12, output.out);
    QVERIFY2(std::abs(numberOf(output.out, "diameter") - 20.0) <= 1e-12, output.out);
    QVERIFY2(std::abs(numberOf(output.out, "form")) <= 1e-12, output.out);
}

// A value of 40 digits is read as the nearest double, as a short one is: the
// list shows such a word as missing, but it is never a point at 0.
void TestFitCommand::valuesOfAnyLength() {
    // The four points are (8, 4), (3, 9), (-2, 4) and (3, -1) once rounded, each 5 away from (3,
    // 4). A long word read as 0 or left out would show in the centre or in the count.
    const QByteArray zeros(38, '0');
    const QByteArray file = "8." + zeros + "1 \t4." + zeros + "\r\n" + // 8 and 4, rounded
                            "3 \t9\r\n" + "-2." + zeros + " \t00000000000000000000" +
                            zeros.left(19) + "4\r\n" + // 40 digits of 4
                            "3 \t-1\r\n";
    const CommandOutput output = runFitCommand({"circle", write("long.txt", file)});
    QCOMPARE(output.exitCode, 0);
    QCOMPARE(numberOf(output.out, "points"), 4.0);
    QCOMPARE(numberOf(output.out, "left_out"), 0.0);
    const Vec2 centre = pairOf(output.out, "center");
    QVERIFY2(std::abs(centre.x - 3.0) <= 1e-12 && std::abs(centre.y - 4.0) <= 1e-12, output.out);
    QVERIFY2(std::abs(numberOf(output.out, "radius") - 5.0) <= 1e-12, output.out);
}

// A word with a letter refuses the file: the line, the word and what is wrong with it.
void TestFitCommand::letterWords_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");

    const QString exponent = "is a number with an exponent; a point file holds plain decimals, "
                             "without letters";
    const QString infinity =
        "stands for infinity, which is no measured value; a point file holds numbers only";
    const QString notANumber = "stands for \"not a number\", which is no measured value; a point "
                               "file holds numbers only";
    const QString letter = "holds a letter; a point file holds numbers only";
    const QByteArray before = "1 \t2\r\n3 \t4\r\n";
    QTest::newRow("1e308") << before + "1e308 \t5\r\n"
                           << "p.txt"
                           << "line 3: 1e308 " + exponent;
    // The message shows the word with its decimal comma turned into a point: -2,5E-3 is named as
    // -2.5E-3.
    QTest::newRow("exponent, decimal comma") << before + "1 \t-2,5E-3\r\n"
                                             << "p.txt"
                                             << "line 3: -2.5E-3 " + exponent;
    // The exponent is the reason given, although the value would be out of range as well. The file
    // also has no line end, which must not hide its only line.
    QTest::newRow("exponent beyond the doubles") << QByteArray("1e999 2") << "p.txt"
                                                 << "line 1: 1e999 " + exponent;
    // In a CSV file the comma ends the first field, so the word at fault is 5e3 and not 1,5e3.
    QTest::newRow("exponent in a CSV field") << before + "1 ,5e3\r\n"
                                             << "p.csv"
                                             << "line 3: 5e3 " + exponent;
    QTest::newRow("inf") << QByteArray("inf \t2\r\n") << "p.txt"
                         << "line 1: inf " + infinity;
    QTest::newRow("-INF") << before + "-INF \t2"
                          << "p.txt"
                          << "line 3: -INF " + infinity;
    QTest::newRow("+Infinity") << QByteArray("1 +Infinity\n") << "p.txt"
                               << "line 1: +Infinity " + infinity;
    QTest::newRow("nan") << before + "nan \t2\r\n"
                         << "p.txt"
                         << "line 3: nan " + notANumber;
    QTest::newRow("-NaN") << QByteArray("\r\n1 -NaN\r\n") << "p.txt"
                          << "line 2: -NaN " + notANumber;
    QTest::newRow("nan(ind)") << QByteArray("nan(ind) 1") << "p.txt"
                              << "line 1: nan(ind) " + notANumber;
    QTest::newRow("a heading") << "X \tY\r\n" + before << "p.txt"
                               << "line 1: X " + letter;
    QTest::newRow("a unit") << before + "12.5mm \t3\r\n"
                            << "p.txt"
                            << "line 3: 12.5mm " + letter;
    // Only the whole word counts as infinity; a part of it is refused like other letters.
    QTest::newRow("infinite, misspelt") << QByteArray("1 infinit") << "p.txt"
                                        << "line 1: infinit " + letter;
    // The word has 41 characters and the message shows the first 32 followed by dots. The letter
    // itself is behind the cut, but the reason still names it.
    QTest::newRow("a long word cut short") << (before + QByteArray(40, '7') + "x") << "p.txt"
                                           << "line 3: " + QString(32, '7') + "... " + letter;
}

void TestFitCommand::letterWords() {
    QFETCH(QByteArray, file);
    QFETCH(QString, path);
    QFETCH(QString, why);

    const QString written = write(path, file);
    const CommandOutput output = runFitCommand({"circle", written});
    QCOMPARE(output.exitCode, 2);
    QCOMPARE(output.out, QByteArray());
    // The whole text is compared, path included, unlike in refusals, where a part of the reason is
    // enough.
    QCOMPARE(QString(output.err), "kelvot fit: " + written + " is no point file: " + why + '\n');
}

void TestFitCommand::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");

    // A good file for the rows whose fault lies in the arguments, so that the file gives no other
    // reason for the refusal.
    const QByteArray circle = circleFile(3.0, 4.0, 5.0, 0.0, 360.0, 8);
    // Six points from 0 to 75 degrees: an open arc, and less than half a circle.
    const QByteArray quarter = circleFile(3.0, 4.0, 5.0, 0.0, 90.0, 6);
    // Stands in for the path, which is not known while the table is built, since init makes the
    // directory later. refusals puts the real path in its place.
    const QString file = "FILE";
    QTest::newRow("one point for a line") << QStringList{"line", file} << QByteArray("1 \t2\r\n")
                                          << "too few points: a line needs two or more";
    QTest::newRow("two points for a circle")
        << QStringList{"circle", file} << QByteArray("1 2\n3 4\n")
        << "too few points: a circle needs three or more";
    QTest::newRow("empty file") << QStringList{"line", file} << QByteArray() << "too few points";
    // The first two lines have a mark in one of the two fields and the third has only a mark, so
    // no point is left.
    QTest::newRow("only marks") << QStringList{"line", file} << QByteArray("- 1\n2 --\n...\n")
                                << "too few points";
    // The points are compared by value: "1.0 2,0" is the same point as "1 2".
    QTest::newRow("all points the same")
        << QStringList{"line", file} << QByteArray("1 2\n1.0 2,0\n1 2\n")
        << "all points are the same";
    QTest::newRow("circle through a line")
        << QStringList{"circle", file} << QByteArray("0 0\n1 1\n2 2\n3 3\n")
        << "the points lie on one line";
    QTest::newRow("inscribed in an open arc")
        << QStringList{"circle", file, "--method", "maximum-inscribed"} << quarter << "open arc";
    QTest::newRow("circumscribed about a quarter")
        << QStringList{"circle", file, "--method", "minimum-circumscribed"} << quarter
        << "less than half a circle";
    QTest::newRow("a letter in the file")
        << QStringList{"circle", file} << QByteArray("1 2\nN 3\n4 5\n")
        << "is no point file: line 2: N holds a letter; a point file holds numbers only";
    // A 1 with 309 zeros is 1e309, while the largest double is about 1.8e308. It has no letter, so
    // it passes the check for words and is refused for its size.
    QTest::newRow("a number beyond the doubles")
        << QStringList{"circle", file}
        << ("1 2\n3 " + QByteArray("1") + QByteArray(309, '0') + "\n4 5\n")
        << "line 2 holds a number beyond the range of numbers Kelvot computes with";
    // The large number is in Y, which the plane X,Z does not use. The refusal expected here comes
    // from the fit itself: (0, 1), (1, 2) and (2, 3) lie on one line.
    QTest::newRow("such a number off the plane is no matter")
        << QStringList{"circle", file, "--axes", "X,Z"}
        << ("0 0 1\n1 " + QByteArray("1") + QByteArray(309, '0') + " 2\n2 0 3\n")
        << "the points lie on one line";
    // Lines that hold no field are refused for the missing axis, whereas the file without any line
    // is refused above for too few points.
    QTest::newRow("blank lines only") << QStringList{"line", file} << QByteArray("\r\n \r\n")
                                      << "has no Y field: its lines hold at most 0";
    QTest::newRow("no such file") << QStringList{"circle", "missing.txt"} << circle
                                  << "cannot open";
    QTest::newRow("unknown method") << QStringList{"circle", file, "--method", "best"} << circle
                                    << "unknown method 'best' for a circle";
    QTest::newRow("a circle's method for a line")
        << QStringList{"line", file, "--method", "maximum-inscribed"} << circle
        << "unknown method 'maximum-inscribed' for a line";
    QTest::newRow("method without its name")
        << QStringList{"circle", file, "--method"} << circle << "Missing value after '--method'";
    QTest::newRow("unknown option")
        << QStringList{"circle", file, "--colour", "red"} << circle << "Unknown option 'colour'";
    QTest::newRow("one axis") << QStringList{"circle", file, "--axes", "X"} << circle
                              << "--axes takes two";
    QTest::newRow("the same axis twice")
        << QStringList{"circle", file, "--axes", "Y,Y"} << circle << "--axes takes two";
    QTest::newRow("no such axis") << QStringList{"circle", file, "--axes", "X,Q"} << circle
                                  << "--axes takes two";
    // W is the fourth field, and the lines of this file have three.
    QTest::newRow("an axis the file lacks")
        << QStringList{"line", file, "--axes", "X,W"} << QByteArray("1 2 3\n4 5 6\n")
        << "has no W field: its lines hold at most 3";
    QTest::newRow("unknown feature")
        << QStringList{"plane", file} << circle << "expects line or circle";
    QTest::newRow("no file") << QStringList{"circle"} << circle
                             << "expects line or circle and one point file";
    QTest::newRow("two files") << QStringList{"circle", file, file} << circle << "one point file";
    QTest::newRow("nothing") << QStringList() << circle << "expects line or circle";
}

void TestFitCommand::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QString, why);

    const QString path = write("points.txt", file);
    // The anchors limit the replacement to an argument that is FILE as a whole, so options and
    // other words stay as they are.
    arguments.replaceInStrings(QRegularExpression("^FILE$"), path);
    // filePath only builds the name. Nothing is created, so opening the file has to fail.
    arguments.replaceInStrings(QRegularExpression("^missing.txt$"), m_dir->filePath("missing.txt"));
    const CommandOutput output = runFitCommand(arguments);
    QCOMPARE(output.exitCode, 2);
    QCOMPARE(output.out, QByteArray());
    QVERIFY2(output.err.startsWith("kelvot fit: ") && output.err.contains(why.toUtf8()),
             output.err);
    QVERIFY2(output.err.endsWith('\n') && output.err.count('\n') == 1, output.err);
    // A refusal is to show no measured or computed value: a decimal fraction, nan or inf in the
    // text fails the row.
    QVERIFY2(!QString(output.err).contains(QRegularExpression("[0-9]\\.[0-9]|nan|inf")),
             output.err);
}

// Coordinates at the end of the range of doubles: a finite result or a refusal.
void TestFitCommand::neverNanOrInfinity_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");

    // The largest double is about 1.8e308, so the squares of these coordinates overflow, and so
    // does the difference between 1.7e308 and -1.7e308.
    const QByteArray huge =
        "1e307 \t0\r\n-1e307 \t0\r\n0 \t1.7e308\r\n0 \t-1.7e308\r\n1e308 \t1e308\r\n";
    // The square of 1e-300 is too small for a double and becomes 0, which could lead to a division
    // by 0 in a fit.
    const QByteArray tiny = "1e-300 \t0\r\n0 \t1e-300\r\n-1e-300 \t0\r\n0 \t-1e-300\r\n";
    for (const char* method :
         {"least-squares", "minimum-zone", "maximum-inscribed", "minimum-circumscribed"}) {
        QTest::addRow("huge circle, %s", method)
            << QStringList{"circle", "FILE", "--method", method} << huge;
        QTest::addRow("tiny circle, %s", method)
            << QStringList{"circle", "FILE", "--method", method} << tiny;
    }
    for (const char* method : {"least-squares", "minimum-zone"})
        QTest::addRow("huge line, %s", method)
            << QStringList{"line", "FILE", "--method", method} << huge;
}

void TestFitCommand::neverNanOrInfinity() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);

    arguments.replaceInStrings(QRegularExpression("^FILE$"), write("far.txt", file));
    const CommandOutput output = runFitCommand(arguments);
    // Either outcome is accepted, but a refusal still has to keep its form: nothing on the output
    // and one line of error text.
    if (output.exitCode == 2) {
        QCOMPARE(output.out, QByteArray());
        QVERIFY2(output.err.startsWith("kelvot fit: ") && output.err.count('\n') == 1, output.err);
        return;
    }
    QCOMPARE(output.exitCode, 0);
    // A number in the text can also lie beyond the doubles; strtod turns it into infinity, which
    // this check catches. The next check finds the words, which the number pattern of fieldsOf
    // skips.
    for (const QByteArray& number : fieldsOf(output.out).numbers)
        QVERIFY2(std::isfinite(std::strtod(number.constData(), nullptr)), output.out);
    QVERIFY2(!output.out.contains("nan") && !output.out.contains("inf"), output.out);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFitCommand)
#include "tst_fitcommand.moc"
