/*
 * Turns the fields of a stored part record into display text, without any shared state.
 * verdictText and recordValueText return an empty string when there is nothing to show, whereas
 * partVerdictText ends in a text on each path.
 */
#include "gui/results/resultstexts.h"

#include "core/inspection/featurekinds.h"
#include "gui/measure/measuretexts.h"

#include <QDateTime>

QString verdictText(Verdict verdict, Language language) {
    switch (verdict) {
    case Verdict::In:
        return MeasureText::within.in(language);
    case Verdict::Out:
        return MeasureText::outside.in(language);
    case Verdict::NotMeasured:
        return Bilingual{"nicht gemessen", "not measured"}.in(language);
    case Verdict::None:
        break;
    }
    return {};
}

QString partVerdictText(PartVerdict verdict, Language language) {
    switch (verdict) {
    case PartVerdict::In:
        return MeasureText::within.in(language);
    case PartVerdict::Out:
        return MeasureText::outside.in(language);
    case PartVerdict::Incomplete:
        break;
    }
    return Bilingual{"unvollständig", "incomplete"}.in(language);
}

QString recordValueText(std::optional<double> value, bool signedValue) {
    if (!value)
        return {};
    QString text = QString::number(*value, 'f', 4);
    // A tiny negative such as -0.00003 formats as "-0.0000"; without its minus it counts as zero,
    // so a signed value then reads "+0.0000".
    if (text == "-0.0000")
        text.remove(0, 1);
    if (signedValue && !text.startsWith('-'))
        text.prepend('+');
    return text;
}

QString recordTimeText(const QDateTime& utc) {
    return utc.toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
}

QString recordQuantityText(const QString& quantity, Language language) {
    const std::optional<Quantity> named = quantityNamed(quantity);
    // A name that quantityNamed does not know is shown exactly as stored.
    return named ? quantityText(*named, language) : quantity;
}
