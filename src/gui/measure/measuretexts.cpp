/*
 * Turns the enumerators of the measuring core into the German or English words the window shows.
 * Each public function hands its constant table of key and text pairs to one shared linear search,
 * which picks the language last. Nothing is stored between calls, so they may come in any order. A
 * key without a row gives an empty string instead of an error, so a new enumerator needs its row
 * added here by hand.
 */
#include "gui/measure/measuretexts.h"

namespace {

// An aggregate, so that the tables below can be constexpr and written as plain braces.
template <typename Key> struct Named {
    Key key;
    Bilingual text;
};

// Key is deduced from both the table and the key, so passing a key of another enum does not
// compile. N follows from the array, so a new row needs no count changed.
template <typename Key, size_t N>
QString lookUp(const Named<Key> (&table)[N], Key key, Language language) {
    for (const Named<Key>& n : table)
        if (n.key == key)
            return n.text.in(language);
    // tooFewPointsText relies on this empty result to notice a kind without a row.
    return {};
}

constexpr Named<FeatureKind> kinds[] = {
    {FeatureKind::Point, {"Punkt", "point"}},
    {FeatureKind::Line, {"Gerade", "line"}},
    {FeatureKind::Circle, {"Kreis", "circle"}},
    {FeatureKind::Distance, {"Abstand", "distance"}},
    {FeatureKind::Angle, {"Winkel", "angle"}},
    {FeatureKind::Intersection, {"Schnittpunkt", "intersection"}},
    {FeatureKind::Midpoint, {"Mittelpunkt", "midpoint"}},
    {FeatureKind::BoltCircle, {"Lochkreis", "bolt circle"}},
};

constexpr Named<Quantity> quantities[] = {
    {Quantity::X, {"X", "X"}},
    {Quantity::Y, {"Y", "Y"}},
    {Quantity::Diameter, {"Durchmesser", "diameter"}},
    {Quantity::Roundness, {"Rundheit", "roundness"}},
    {Quantity::Angle, {"Winkel", "angle"}},
    {Quantity::Straightness, {"Geradheit", "straightness"}},
    {Quantity::DX, {"dX", "dX"}},
    {Quantity::DY, {"dY", "dY"}},
    {Quantity::Length, {"Länge", "length"}},
};

constexpr Named<FitMethod> methods[] = {
    {FitMethod::LeastSquares, {"kleinste Quadrate", "least squares"}},
    {FitMethod::MinimumZone, {"minimale Zone", "minimum zone"}},
    {FitMethod::MaximumInscribed, {"größter Pferchkreis", "maximum inscribed"}},
    {FitMethod::MinimumCircumscribed, {"kleinster Hüllkreis", "minimum circumscribed"}},
};

// These phrases start in lower case, so they can stand after a colon, unlike the whole sentences
// in tooFew. The TooFewPoints row doubles as the fallback of tooFewPointsText.
constexpr Named<Refusal> refusals[] = {
    {Refusal::TooFewPoints, {"zu wenige Punkte", "too few points"}},
    {Refusal::AllPointsSame, {"alle Punkte gleich", "all points the same"}},
    {Refusal::PointsOnOneLine, {"Punkte auf einer Geraden", "points on one line"}},
    {Refusal::LineFitsBetter,
     {"eine Gerade passt besser als jeder Kreis", "a straight line fits better than any circle"}},
    {Refusal::OpenArc,
     {"die Punkte umschließen ihre Mitte nicht", "the points do not surround their centre"}},
    {Refusal::ArcUnderHalfCircle,
     {"die Punkte überspannen keinen Halbkreis", "the points span less than half a circle"}},
    {Refusal::MethodNotForFeature,
     {"Methode nicht für dieses Merkmal", "method not for this feature"}},
    {Refusal::ParallelLines, {"Geraden parallel", "lines parallel"}},
    {Refusal::NotParallel, {"Geraden nicht parallel", "lines not parallel"}},
    {Refusal::NoSolution, {"keine Lösung", "no solution"}},
    {Refusal::LimitsReversed, {"untere Grenze über der oberen", "lower limit above the upper one"}},
    {Refusal::WrongInputs, {"Merkmale passender Art wählen", "features of the wrong kind"}},
    {Refusal::PlanFull, {"der Prüfplan ist voll", "the plan is full"}},
};

// The counts are part of the wording and not computed, so they must be kept in step with the
// number of points the fits demand. Kinds missing here get the general refusal.
constexpr Named<FeatureKind> tooFew[] = {
    {FeatureKind::Point,
     {"Zu wenige Punkte: ein Punkt braucht 1", "Too few points: a point needs 1"}},
    {FeatureKind::Line,
     {"Zu wenige Punkte: eine Gerade braucht 2", "Too few points: a line needs 2"}},
    {FeatureKind::Circle,
     {"Zu wenige Punkte: ein Kreis braucht 3", "Too few points: a circle needs 3"}},
};

} // namespace

QString kindText(FeatureKind kind, Language language) {
    return lookUp(kinds, kind, language);
}

QString quantityText(Quantity quantity, Language language) {
    return lookUp(quantities, quantity, language);
}

QString methodText(FitMethod method, Language language) {
    return lookUp(methods, method, language);
}

QString refusalText(Refusal refusal, Language language) {
    return lookUp(refusals, refusal, language);
}

QString tooFewPointsText(FeatureKind kind, Language language) {
    // A circle in English gives "Too few points: a circle needs 3"; a distance has no row in
    // tooFew, so the text is empty and the next line returns "too few points".
    const QString text = lookUp(tooFew, kind, language);
    return text.isEmpty() ? refusalText(Refusal::TooFewPoints, language) : text;
}
