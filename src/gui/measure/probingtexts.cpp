/*
 * Words what the operator is told while probing: which point comes next, which features a point
 * belongs to, and how far a stray point lies off its feature. Each function reads the inspection,
 * changes nothing in it and fills a bilingual template. An empty string means there is nothing to
 * say.
 */
#include "gui/measure/probingtexts.h"

#include "core/inspection/inspection.h"
#include "gui/measure/featuretablemodel.h"
#include "gui/measure/measuretexts.h"

namespace {

// A stray point's distance to a thousandth, with the language's decimal mark.
QString strayDistanceText(double distance, Language language) {
    // In German 0.25 becomes "0,250", in English "0.250".
    return formatValue(distance, 3, language == Language::German ? ',' : '.');
}

QString strayText(const Bilingual& text, const Inspection& inspection, qsizetype point,
                  Language language) {
    const std::optional<StrayPoint> stray = inspection.strayPoint(point);
    if (!stray)
        return {};
    // Points count from 0 inside and from 1 on screen: index 4, 0.25 off K1, reads "Point 5 lies
    // 0.250 mm off K1". The two-string arg fills %2 and %3 in one pass, so a percent sign in the
    // name is not taken for a marker.
    return text.in(language).arg(point + 1).arg(strayDistanceText(stray->distance, language),
                                                stray->feature);
}

} // namespace

QString nextPointPrompt(const Inspection& inspection, Language language) {
    // An expected point goes before the running count of the open feature, which is shown only
    // when nothing is expected.
    if (const std::optional<Inspection::ExpectedPoint> next = inspection.nextPoint())
        return MeasureText::nextPoint.in(language)
            .arg(inspection.definition(next->feature).name)
            .arg(next->number)
            .arg(next->of);
    const std::optional<qsizetype> open = inspection.openFeature();
    if (!open)
        return {};
    const qsizetype points = std::ssize(inspection.definition(*open).points);
    const QString name = inspection.definition(*open).name;
    // Only exactly 1 takes the singular; a feature just opened reads "0 points".
    return points == 1 ? MeasureText::probedOnePoint.in(language).arg(name)
                       : MeasureText::probedPoints.in(language).arg(name).arg(points);
}

QString pointNote(const Inspection& inspection, qsizetype point, Language language) {
    // Skipping empty parts makes a point of no feature an empty list, not a list with one empty
    // name.
    QStringList features =
        inspection.featuresOfPoint(point).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    if (const std::optional<StrayPoint> stray = inspection.strayPoint(point)) {
        const QString mark = MeasureText::strayMark.in(language).arg(
            stray->feature, strayDistanceText(stray->distance, language));
        // The mark replaces the plain name in its place: "L1, K1" becomes "L1, K1 (0.250 mm off)".
        // A feature not in the list is appended.
        const qsizetype at = features.indexOf(stray->feature);
        if (at < 0)
            features.append(mark);
        else
            features[at] = mark;
    }
    return features.join(QStringLiteral(", "));
}

QString strayQuestion(const Inspection& inspection, qsizetype point, Language language) {
    return strayText(MeasureText::strayQuestion, inspection, point, language);
}

QString straySaveKeyNote(const Inspection& inspection, qsizetype point, Language language) {
    return strayText(MeasureText::straySaveKey, inspection, point, language);
}
