/*
 * Presents an inspection's features as a table, one row per quantity, and writes typed tolerances
 * back to it. m_rows says which feature and quantity each row stands for; texts and colours are
 * read from the inspection whenever a view asks. The inspection's signals either rebuild m_rows or
 * redraw one feature's rows, so m_rows must stay sorted by feature and match the inspection's
 * order. Limits typed before their nominal live only here, in m_pending, until a nominal turns
 * them into a tolerance.
 */
#include "gui/measure/featuretablemodel.h"

#include "core/inspection/featurekinds.h"
#include "core/inspection/inspection.h"
#include "gui/measure/measuretexts.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

#include <cmath>

namespace {

// In the order of the columns: headerData() picks the entry by its section number.
constexpr Bilingual headers[] = {
    {"Name", "Name"},
    {"Art", "Kind"},
    {"Punkte", "Points"},
    {"Methode", "Method"},
    {"Zustand", "State"},
    {"Größe", "Quantity"},
    {"Wert", "Value"},
    {"Nennmaß", "Nominal"},
    {"Oben", "Upper"},
    {"Unten", "Lower"},
    {"Abweichung", "Deviation"},
    {"Urteil", "Verdict"},
};
// Catches a missing header, though not two that changed places.
static_assert(std::size(headers) == FeatureTableModel::ColumnCount);

// Angles are shown to a ten-thousandth of a degree, whatever the points' decimals.
constexpr int angleDecimals = 4;

int decimalsFor(Quantity quantity, const FeatureResult& result) {
    return quantity == Quantity::Angle ? angleDecimals : result.decimals;
}

// A limit or nominal as entered: never rounded below what it holds.
QString formatEntered(double value, int decimals, char decimalMark) {
    // The shortest text that gives the value back: 0.0125 holds 4 decimals and is shown with 4
    // even where 3 are asked for, while 40 holds none and becomes 40.000.
    const QString shortest = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf('.');
    const int held = point < 0 ? 0 : int(shortest.size() - point - 1);
    return formatValue(value, std::max(decimals, held), decimalMark);
}

// Expects text from formatValue(), which drops the minus of a rounded zero: -0.0001 at 3 decimals
// arrives as 0.000 and becomes +0.000.
QString signedText(const QString& text) {
    return text.startsWith('-') ? text : '+' + text;
}

// A deviation is shown to as many decimals as it takes to stand on the side
// of the limits its verdict says: beside OUT, 39.99999993 against 40 +0.02/0
// shows -0.00000007 rather than a +0.000 that reads as in.
constexpr int deviationDecimalsMost = 12;

int deviationDecimals(double deviation, const Tolerance& t, bool within, int decimals) {
    // With limits 0 and 0.02 a deviation of 0.0204 is out, but at 3 decimals it reads 0.020 and
    // looks in; the 4th decimal puts it past the limit, so 4 is returned.
    for (int d = decimals; d < deviationDecimalsMost; ++d) {
        const double shown = QString::number(deviation, 'f', d).toDouble();
        if ((shown >= t.lower && shown <= t.upper) == within)
            return d;
    }
    // Reached when no shorter text agrees with the verdict.
    return deviationDecimalsMost;
}

std::optional<double> parseNumber(QString text) {
    // The comma becomes a point, so 1.234,5 turns into 1.234.5 and is refused rather than misread.
    text = text.trimmed().replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString formatValue(double value, int decimals, char decimalMark) {
    QString text = QString::number(value, 'f', decimals);
    // True when all but the sign and the point are zeros: -0.000 has 6 characters and 4 zeros, and
    // 6 - 1 - 1 = 4, so it loses its minus; -0.001 has only 3 zeros and keeps it.
    if (text.startsWith('-') && text.count('0') == text.size() - 1 - (decimals > 0))
        text.remove(0, 1);
    if (decimalMark != '.')
        text.replace('.', QChar(decimalMark));
    return text;
}

FeatureTableModel::FeatureTableModel(Inspection& inspection, QObject* parent)
    : QAbstractTableModel(parent), m_inspection(inspection) {
    rebuild();
    connect(&m_inspection, &Inspection::featuresReset, this, [this] {
        beginResetModel();
        rebuild();
        // Done inside the reset, so that views read the table again with the limits of gone
        // features already dropped.
        dropPendingOfGoneFeatures();
        endResetModel();
    });
    connect(&m_inspection, &Inspection::featureChanged, this, &FeatureTableModel::featureChanged);
}

void FeatureTableModel::setLanguage(Language language) {
    m_language = language;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // An empty table has no valid index to name.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void FeatureTableModel::rebuild() {
    m_rows.clear();
    for (qsizetype f = 0; f < m_inspection.count(); ++f) {
        bool first = true;
        // The rows of a feature follow one another and the features go up, which firstRowOf()
        // needs for its binary search. Only the first row of a feature is marked as such and shows
        // its name, kind, points, method and state.
        for (Quantity q : quantitiesOf(m_inspection.definition(f).kind))
            m_rows.push_back({f, q, std::exchange(first, false)});
    }
}

// Only the changed feature's rows are drawn again; a feature the table does
// not know yet rebuilds it.
void FeatureTableModel::featureChanged(qsizetype feature) {
    const int first = firstRowOf(feature);
    // A missing row is tested first, which also keeps back() away from an empty m_rows. The second
    // test finds an inspection that has gained or lost features since the last rebuild: with 3
    // features known the last row holds 2, and 2 + 1 must equal the count.
    if (first < 0 || m_inspection.count() != m_rows.back().feature + 1) {
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    // Holds while the feature keeps the kind its rows were built from.
    const int last = first + int(quantitiesOf(m_inspection.definition(feature).kind).size()) - 1;
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

qsizetype FeatureTableModel::featureOfRow(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[row].feature : -1;
}

int FeatureTableModel::firstRowOf(qsizetype feature) const {
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), feature,
                                        [](const Row& r, qsizetype f) { return r.feature < f; });
    return found == m_rows.end() || found->feature != feature ? -1 : int(found - m_rows.begin());
}

int FeatureTableModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children in a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FeatureTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FeatureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers[section].in(m_language);
}

Qt::ItemFlags FeatureTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int c = index.column();
    return c == Nominal || c == Upper || c == Lower ? flags | Qt::ItemIsEditable : flags;
}

QVariant FeatureTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The editor starts from the shown text, so setData() has to read the plus sign and the
        // decimal comma that are shown.
        return text(row, index.column());
    case Qt::ToolTipRole:
        return index.column() == State ? text(row, State) : QVariant();
    case Qt::BackgroundRole:
        return index.column() == Verdict ? verdictColour(row) : QVariant();
    case Qt::TextAlignmentRole:
        // Counts on the column order: this takes in Value and the columns after it.
        return index.column() >= Value ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

// Null while the feature's result has no such quantity. The pointer leads into the inspection's
// result, so it is for use at once, not for keeping.
const QuantityValue* FeatureTableModel::value(const Row& row) const {
    for (const QuantityValue& v : m_inspection.result(row.feature).values)
        if (v.quantity == row.quantity)
            return &v;
    return nullptr;
}

QString FeatureTableModel::text(const Row& row, int column) const {
    const FeatureDefinition& def = m_inspection.definition(row.feature);
    const FeatureResult& result = m_inspection.result(row.feature);
    const QuantityValue* v = value(row);
    switch (column) {
    case Name:
        return row.first ? def.name : QString();
    case Kind:
        return row.first ? kindText(def.kind, m_language) : QString();
    case Points:
        if (!row.first)
            return {};
        // A feature with inputs lists them here instead of a point count.
        if (!def.inputs.isEmpty())
            return def.inputs.join(", ");
        if (result.leftOut > 0)
            return MeasureText::pointsLeftOut.in(m_language)
                .arg(result.pointsUsed)
                .arg(result.leftOut);
        return QString::number(result.pointsUsed);
    case Method:
        return row.first && (def.kind == FeatureKind::Line || def.kind == FeatureKind::Circle)
                   ? methodText(def.method, m_language)
                   : QString();
    case State:
        return row.first ? stateText(result) : QString();
    case QuantityColumn:
        return quantityText(row.quantity, m_language);
    case Value:
        return v ? formatValue(v->value, decimalsFor(row.quantity, result), result.decimalMark)
                 : QString();
    case Nominal:
    case Upper:
    case Lower:
        return toleranceText(row, column);
    case Deviation:
        return deviationText(row);
    case Verdict:
        return verdictText(row);
    }
    return {};
}

QString FeatureTableModel::deviationText(const Row& row) const {
    const QuantityValue* v = value(row);
    if (!v || !v->check || !v->check->ok())
        return {};
    const FeatureResult& result = m_inspection.result(row.feature);
    const ToleranceCheck& check = v->check->value();
    // at() throws without an entry, so a value may carry a check only while its tolerance is in
    // the definition.
    const Tolerance& t = m_inspection.definition(row.feature).tolerances.at(row.quantity);
    const int decimals =
        deviationDecimals(check.deviation, t, check.within, decimalsFor(row.quantity, result));
    return signedText(formatValue(check.deviation, decimals, result.decimalMark));
}

QString FeatureTableModel::verdictText(const Row& row) const {
    const QuantityValue* v = value(row);
    // Limits typed without a nominal are not checked yet, and the cell says what is missing.
    if (!v || !v->check)
        return pendingLimits(row) ? MeasureText::noNominal.in(m_language) : QString();
    if (!v->check->ok())
        return refusalText(v->check->refusal(), m_language);
    return (v->check->value().within ? MeasureText::within : MeasureText::outside).in(m_language);
}

QString FeatureTableModel::stateText(const FeatureResult& result) const {
    switch (result.state) {
    case FeatureState::Open:
        return result.pointsUsed == 1 ? MeasureText::probingOnePoint.in(m_language)
                                      : MeasureText::probing.in(m_language).arg(result.pointsUsed);
    case FeatureState::Waiting:
        return result.cause.isEmpty() ? MeasureText::waiting.in(m_language)
                                      : MeasureText::waitingFor.in(m_language).arg(result.cause);
    case FeatureState::Refused:
        if (!result.cause.isEmpty())
            return MeasureText::refusedBy.in(m_language).arg(result.cause);
        return MeasureText::refused.in(m_language)
            .arg(refusalText(result.refusal.value_or(Refusal::NoSolution), m_language));
    case FeatureState::Measured:
        break;
    }
    return {};
}

QString FeatureTableModel::toleranceText(const Row& row, int column) const {
    const auto& tolerances = m_inspection.definition(row.feature).tolerances;
    const auto found = tolerances.find(row.quantity);
    const FeatureResult& result = m_inspection.result(row.feature);
    const int decimals = decimalsFor(row.quantity, result);
    std::optional<double> limit;
    if (found != tolerances.end()) {
        const Tolerance& t = found->second;
        if (column == Nominal)
            return formatEntered(t.nominal, decimals, result.decimalMark);
        limit = column == Upper ? t.upper : t.lower;
    } else if (const Limits* pending = pendingLimits(row); pending && column != Nominal) {
        // Waiting limits are shown too, or what was typed would vanish from the cell.
        limit = column == Upper ? pending->upper : pending->lower;
    }
    return limit ? signedText(formatEntered(*limit, decimals, result.decimalMark)) : QString();
}

const FeatureTableModel::Limits* FeatureTableModel::pendingLimits(const Row& row) const {
    // Keyed by name, not by index, so the limits stay with their feature when a reset renumbers
    // the others.
    const auto found = m_pending.find({m_inspection.definition(row.feature).name, row.quantity});
    return found == m_pending.end() ? nullptr : &found->second;
}

void FeatureTableModel::dropPendingOfGoneFeatures() {
    std::erase_if(m_pending, [this](const auto& entry) {
        const qsizetype feature = m_inspection.indexOf(entry.first.first);
        // An entry also goes when its quantity now has a tolerance, since that one is shown and
        // the waiting limits would stay hidden behind it.
        return feature < 0 ||
               m_inspection.definition(feature).tolerances.contains(entry.first.second);
    });
}

QVariant FeatureTableModel::verdictColour(const Row& row) const {
    const QuantityValue* v = value(row);
    if (!v || !v->check)
        return {};
    // A check that was refused gets the colour of a failed one.
    const bool within = v->check->ok() && v->check->value().within;
    return QBrush(within ? QColor(0xc6, 0xef, 0xce) : QColor(0xff, 0xc7, 0xce));
}

// A nominal, upper or lower limit typed in with a decimal point or comma.
// A nominal sets the tolerance, with the limits entered before it or zero;
// an empty nominal removes it. A limit changes the tolerance, or waits for
// its nominal when there is none; an empty limit is zero, or no limit while
// it waits.
bool FeatureTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // A reference into m_rows, which a signal of the inspection can rebuild, so it is not read
    // after setTolerance().
    const Row& row = m_rows[index.row()];
    const QString text = value.toString().trimmed();
    const QString name = m_inspection.definition(row.feature).name;
    if (index.column() != Nominal)
        return setLimit(row, index.column(), text);
    if (text.isEmpty()) {
        m_pending.erase({name, row.quantity});
        m_inspection.setTolerance(row.feature, row.quantity, std::nullopt);
        return true;
    }
    const std::optional<double> nominal = parseNumber(text);
    if (!nominal)
        return false;
    const auto& tolerances = m_inspection.definition(row.feature).tolerances;
    Tolerance t;
    if (const auto found = tolerances.find(row.quantity); found != tolerances.end()) {
        t = found->second;
    } else if (const Limits* pending = pendingLimits(row)) {
        // An upper limit of 0.02 typed first and a nominal of 40 after it give 40 +0.02/0. The
        // limits are copied before the erase, which destroys what pending points to.
        t.upper = pending->upper.value_or(0.0);
        t.lower = pending->lower.value_or(0.0);
        m_pending.erase({name, row.quantity});
    }
    t.nominal = *nominal;
    m_inspection.setTolerance(row.feature, row.quantity, t);
    return true;
}

bool FeatureTableModel::setLimit(const Row& row, int column, const QString& text) {
    const std::optional<double> number = text.isEmpty() ? 0.0 : parseNumber(text);
    if (!number)
        return false;
    const auto& tolerances = m_inspection.definition(row.feature).tolerances;
    if (const auto found = tolerances.find(row.quantity); found != tolerances.end()) {
        // The definition is read-only here, so a changed copy goes back through setTolerance().
        Tolerance t = found->second;
        (column == Upper ? t.upper : t.lower) = *number;
        m_inspection.setTolerance(row.feature, row.quantity, t);
        return true;
    }
    const LimitsKey key{m_inspection.definition(row.feature).name, row.quantity};
    Limits& limits = m_pending[key];
    (column == Upper ? limits.upper : limits.lower) =
        text.isEmpty() ? std::nullopt : std::optional(*number);
    // An entry with neither limit would still make verdictText() report a missing nominal.
    if (!limits.upper && !limits.lower)
        m_pending.erase(key);
    // Works only because row refers to an element of m_rows, not to a copy.
    const int at = int(&row - m_rows.data());
    // Waiting limits have not reached the inspection, so no signal comes from there; the model
    // reports the change itself, as far as the verdict, which depends on them too.
    emit dataChanged(index(at, Upper), index(at, Verdict));
    return true;
}
