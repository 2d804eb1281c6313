/*
 * Turns the arguments of a fit command into a request, reads the request's file into points of one
 * plane, fits a line or a circle to them and prints the result as JSON. Every stage hands on
 * either its product or a reason: argument parsing and file reading give an error text, the fit a
 * Refusal that refusalText puts into words. runFitCommand stops at the first reason and returns it
 * through refused, so standard output stays empty when the exit code is 2.
 */
#include "core/inspection/fitcommand.h"

#include "core/common/regularfile.h"
#include "core/common/words.h"
#include "core/geometry/fit.h"
#include "core/inspection/featurekinds.h"
#include "core/inspection/jsonobject.h"
#include "core/inspection/planepoints.h"
#include "core/record/largepageallocator.h"
#include "core/record/letterword.h"
#include "core/record/pointfile.h"
#include "core/record/pointvalue.h"

#include <QCommandLineParser>
#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

// The extern declaration in the header gives this const array external linkage; without that
// include it would be private to this translation unit.
const char fitCommandUsage[] =
    "kelvot fit line FILE [--method least-squares|minimum-zone] [--axes X,Y]\n"
    "kelvot fit circle FILE [--method least-squares|minimum-zone|maximum-inscribed|\n"
    "                        minimum-circumscribed] [--axes X,Y]\n"
    "  Fits a line or a circle to the points of a point file and prints it as one\n"
    "  JSON object. --axes names the two fields of the plane (X, Y, Z or W; X,Y when\n"
    "  not given). Exits 2 with the reason on standard error when it cannot fit.";

namespace {

// Shared by bad arguments, an unreadable file and a refused fit; the text on standard error tells
// them apart.
constexpr int refusedExit = 2;

// What the command was asked for.
struct FitRequest {
    bool circle = false;
    QString path;
    // Stands when --method is not given, as the plane below does when --axes is not.
    FitMethod method = FitMethod::LeastSquares;
    AxisPlane plane;
};

// Either a request or why the arguments do not make one.
struct ParsedArguments {
    std::optional<FitRequest> request;
    QString error;
};

// Looks the name up first and then asks whether the feature has that method, so a method known for
// circles alone gives none for a line, the same as an unknown name.
std::optional<FitMethod> methodFor(const QString& name, bool circle) {
    const std::optional<FitMethod> method = methodNamed(name);
    if (!method || !hasMethod(circle ? FeatureKind::Circle : FeatureKind::Line, *method))
        return std::nullopt;
    return method;
}

std::optional<AxisId> axisNamed(const QString& name) {
    static const QString names = QStringLiteral("XYZW");
    // The place of the letter in the string becomes the AxisId, so the letters must stay in the
    // order of that enumeration: "z" is raised to "Z", found at 2 and returned as AxisId(2). An
    // empty or longer name gives -1 and thus none.
    const qsizetype index = name.size() == 1 ? names.indexOf(name.at(0).toUpper()) : -1;
    if (index < 0)
        return std::nullopt;
    return AxisId(index);
}

std::optional<AxisPlane> planeNamed(const QString& text) {
    // "y, z" splits into "y" and " z", which is trimmed below. "X" and "X,Y,Z" fail on the number
    // of parts, and "X,X" on the two axes being the same. The order given is kept: "Y,X" makes Y
    // the first axis.
    const QStringList names = text.split(u',');
    if (names.size() != 2)
        return std::nullopt;
    const std::optional<AxisId> first = axisNamed(names[0].trimmed());
    const std::optional<AxisId> second = axisNamed(names[1].trimmed());
    if (!first || !second || *first == *second)
        return std::nullopt;
    return AxisPlane{*first, *second};
}

ParsedArguments parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption methodOption("method", QString(), "method");
    const QCommandLineOption axesOption("axes", QString(), "axes");
    parser.addOption(methodOption);
    parser.addOption(axesOption);
    // QCommandLineParser takes the first entry for the program's name, so one is put before the
    // arguments. parse reports an error by returning false, where process would end the program
    // before the reason could be returned.
    if (!parser.parse(QStringList("kelvot fit") + arguments))
        return {std::nullopt, parser.errorText()};

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || (positional[0] != "line" && positional[0] != "circle"))
        return {std::nullopt, "expects line or circle and one point file"};
    FitRequest request;
    request.circle = positional[0] == "circle";
    request.path = positional[1];
    if (parser.isSet(methodOption)) {
        const std::optional<FitMethod> method =
            methodFor(parser.value(methodOption), request.circle);
        if (!method)
            return {std::nullopt, QString("unknown method '%1' for a %2")
                                      .arg(parser.value(methodOption), positional[0])};
        request.method = *method;
    }
    if (parser.isSet(axesOption)) {
        const std::optional<AxisPlane> plane = planeNamed(parser.value(axesOption));
        if (!plane)
            return {std::nullopt,
                    QString("--axes takes two different axes of X, Y, Z and W, as X,Y, not '%1'")
                        .arg(parser.value(axesOption))};
        request.plane = *plane;
    }
    return {request, QString()};
}

// The points of the file in the plane and how many lines were left out, or
// why there is nothing to fit.
struct FilePoints {
    std::vector<Vec2, LargePageAllocator<Vec2>> points;
    qsizetype leftOut = 0;
    QString error;
};

FilePoints unread(const QString& why) {
    FilePoints none;
    none.error = why;
    return none;
}

// Reads the values of the plane's axes line by line as the file is read,
// without keeping its lines.
FilePoints readFilePoints(const FitRequest& request) {
    const QString& path = request.path;
    QFile file(path);
    if (QString problem; !openRegularFile(file, &problem))
        return unread(QString("cannot open %1: %2").arg(path, problem));
    FilePoints read;
    // Room for a point in every 16 bytes, more than the lines of a readout
    // take, so that the points seldom move: room not written to costs no memory.
    read.points.reserve(std::size_t(file.size() / 16));
    const AxisPlane plane = request.plane;
    // Axes count from 0, so the higher one tells how many fields a line must have: 2 for X,Y and 3
    // for X,Z. Lines holding just two fields are then reported as having no Z.
    const int fields = std::max(plane.first, plane.second) + 1;
    qsizetype lines = 0;
    int most = 0;                // the most fields a line left out has
    qsizetype beyondDoubles = 0; // the first line with such a value on the plane's axes
    const PointFileReading reading =
        scanPointLines(file, commaRuleFor(path), [&](QByteArrayView line) {
            // Counted before anything else, so that lines are numbered from 1 and 0 in
            // beyondDoubles can mean that none was found.
            ++lines;
            if (const std::optional<Vec2> point = planePoint(line, plane)) {
                read.points.push_back(*point);
                return;
            }
            ++read.leftOut;
            // Just the lines that gave no point are split again to learn why. That is enough for
            // the count of fields, since it is used when no line gave a point.
            const Words words = splitWords(line, AxisCount, line.size());
            most = std::max(most, words.count);
            // An axis past the end of a short line is skipped before its word is looked at, and a
            // line already noted is kept, so the first one is reported.
            for (AxisId axis : {plane.first, plane.second})
                if (beyondDoubles == 0 && axis < words.count && isBeyondDoubles(words.words[axis]))
                    beyondDoubles = lines;
        });
    // A failed reading gives up the points gathered before it: a fit to part of a file would look
    // like a fit to the whole.
    switch (reading.outcome) {
    case PointFileReading::Read:
        break;
    case PointFileReading::LetterFound:
        return unread(QString("%1 is no point file: line %2: %3")
                          .arg(path, QString::number(reading.refusedLine),
                               letterWordReason(reading.refusedWord, Language::English)));
    case PointFileReading::ReadFailed:
        return unread(QString("cannot read %1: %2").arg(path, file.errorString()));
    }
    // One such value refuses the whole file, even when other lines gave points, instead of being
    // counted among the lines left out.
    if (beyondDoubles > 0)
        return unread(QString("%1: line %2 holds a number beyond the range of numbers Kelvot "
                              "computes with")
                          .arg(path, QString::number(beyondDoubles)));
    // A field no line has would leave every point out and fit nothing.
    if (read.points.empty() && lines > 0 && most < fields)
        return unread(QString("%1 has no %2 field: its lines hold at most %3")
                          .arg(path, QString(QChar("XYZW"[fields - 1])), QString::number(most)));
    // The list may still be empty here, from a file without lines or from lines that have enough
    // fields but gave no point. The fit then decides what to answer.
    return read;
}

QString refusalText(Refusal refusal, bool circle) {
    // Without a default label a compiler can warn when a new Refusal is not handled here. The
    // cases that only break share the general sentence at the end, and circle matters to the count
    // of points alone.
    switch (refusal) {
    case Refusal::TooFewPoints:
        return circle ? "too few points: a circle needs three or more with numbers"
                      : "too few points: a line needs two or more with numbers";
    case Refusal::AllPointsSame:
        return "all points are the same";
    case Refusal::PointsOnOneLine:
        return "the points lie on one line: no circle passes through them";
    case Refusal::LineFitsBetter:
        return "a straight line fits the points better than any circle: the circle grows "
               "without bound";
    case Refusal::OpenArc:
        return "the points do not surround their centre (an open arc): "
               "no maximum inscribed circle";
    case Refusal::ArcUnderHalfCircle:
        return "the points span less than half a circle: no minimum circumscribed circle";
    case Refusal::MethodNotForFeature:
        return "the method does not fit this feature";
    case Refusal::ParallelLines:
    case Refusal::NotParallel:
    case Refusal::LimitsReversed:
    case Refusal::WrongInputs:
    case Refusal::PlanFull:
    case Refusal::NoSolution:
        break;
    }
    return "the fit did not settle on a result within the range of numbers";
}

CommandOutput refused(const QString& why) {
    return {refusedExit, QByteArray(), "kelvot fit: " + why.toLocal8Bit() + '\n'};
}

CommandOutput printed(const JsonObject& json) {
    // JSON has no way to write an infinity or a NaN, so a result holding one is refused as a
    // whole. The false passed here has no effect, as the text for NoSolution is the same for both
    // features.
    if (!json.allFinite())
        return refused(refusalText(Refusal::NoSolution, false));
    return {0, json.text(), QByteArray()};
}

void addCommon(JsonObject& json, const FitRequest& request, const FilePoints& file) {
    json.add("feature", request.circle ? "circle" : "line");
    json.add("method", methodName(request.method).data());
    // Together with left_out this adds up to the lines scanned: of 100 lines, 3 without a point
    // give 97 points and 3 left out.
    json.add("points", qsizetype(file.points.size()));
    json.add("left_out", file.leftOut);
}

CommandOutput lineOutput(const FitRequest& request, const FilePoints& file) {
    const Result<LineFit> fit = fitLine(file.points, request.method);
    if (!fit.ok())
        return refused(refusalText(fit.refusal(), false));
    const LineFit& line = fit.value();
    JsonObject json;
    addCommon(json, request, file);
    json.add("point", line.point);
    json.add("direction", line.direction);
    json.add("angle", lineAngleDegrees(line.direction));
    json.add("form", line.form);
    return printed(json);
}

CommandOutput circleOutput(const FitRequest& request, const FilePoints& file) {
    const Result<CircleFit> fit = fitCircle(file.points, request.method);
    if (!fit.ok())
        return refused(refusalText(fit.refusal(), true));
    const CircleFit& circle = fit.value();
    JsonObject json;
    addCommon(json, request, file);
    json.add("center", circle.center);
    json.add("radius", circle.radius);
    json.add("diameter", 2.0 * circle.radius);
    json.add("form", circle.form);
    // The two radii are printed for the minimum-zone method alone, so a script must not expect
    // them with the others.
    if (request.method == FitMethod::MinimumZone) {
        json.add("radius_outer", circle.radiusOuter);
        json.add("radius_inner", circle.radiusInner);
    }
    return printed(json);
}

} // namespace

CommandOutput runFitCommand(const QStringList& arguments) {
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.request)
        return refused(parsed.error);
    // Refers into parsed, which lives until the function returns.
    const FitRequest& request = *parsed.request;
    const FilePoints file = readFilePoints(request);
    // An empty error means the file was read, not that it gave enough points; the fit itself
    // refuses too few.
    if (!file.error.isEmpty())
        return refused(file.error);
    return request.circle ? circleOutput(request, file) : lineOutput(request, file);
}
