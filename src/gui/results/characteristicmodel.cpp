/*
 * Feeds a table view with the characteristics of a part, one row each, and turns their values into
 * text in the chosen language. setCharacteristics replaces the rows as a whole inside a model
 * reset, while setLanguage keeps them and announces that their texts changed. Cell and heading
 * texts come from two static functions that take the language as an argument, so they work without
 * a model; data and headerData pass them the model's own language.
 */
#include "gui/results/characteristicmodel.h"

#include "gui/results/resultstexts.h"

#include <QBrush>
#include <QColor>

CharacteristicModel::CharacteristicModel(QObject* parent) : QAbstractTableModel(parent) {}

void CharacteristicModel::setCharacteristics(std::vector<Characteristic> characteristics) {
    beginResetModel();
    m_characteristics = std::move(characteristics);
    endResetModel();
}

void CharacteristicModel::setLanguage(Language language) {
    m_language = language;
    headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // An empty table has no cells to announce: its last row would be -1, which gives no valid
    // index.
    if (!m_characteristics.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString CharacteristicModel::text(const Characteristic& c, int column, Language language) {
    // Reads one limit through a member pointer, so that a characteristic without a tolerance
    // yields an empty optional for nominal, upper and lower alike.
    const auto limit = [&c](double Tolerance::*part) {
        return c.tolerance ? std::optional<double>((*c.tolerance).*part) : std::nullopt;
    };
    switch (Column(column)) {
    case Feature:
        return c.feature;
    // Millimetres go unmarked; another unit follows the quantity in brackets, so "deg" would be
    // added as " (deg)".
    case QuantityColumn:
        return recordQuantityText(c.quantity, language) +
               (c.unit == "mm" ? QString() : " (" + c.unit + ")");
    case Nominal:
        return recordValueText(limit(&Tolerance::nominal));
    case Upper:
        return recordValueText(limit(&Tolerance::upper), true);
    case Lower:
        return recordValueText(limit(&Tolerance::lower), true);
    case Measured:
        return recordValueText(c.measured);
    case Deviation:
        return recordValueText(c.deviation, true);
    // Without a reason the verdict stands alone. With one, a verdict of None gives way to the
    // reason, and another verdict is put in front of it with a colon.
    case VerdictColumn:
        // The reason is kept in English, as the store holds it.
        return c.reason.isEmpty()           ? verdictText(c.verdict, language)
               : c.verdict == Verdict::None ? c.reason
                                            : verdictText(c.verdict, language) + ": " + c.reason;
    case ColumnCount:
        break;
    }
    return {};
}

QString CharacteristicModel::header(int column, Language language) {
    const Bilingual* const names[ColumnCount] = {&ResultsText::feature,   &ResultsText::quantity,
                                                 &ResultsText::nominal,   &ResultsText::upper,
                                                 &ResultsText::lower,     &ResultsText::measured,
                                                 &ResultsText::deviation, &ResultsText::verdict};
    return names[column]->in(language);
}

int CharacteristicModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_characteristics.size());
}

int CharacteristicModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CharacteristicModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Characteristic& c = m_characteristics[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(c, index.column(), m_language);
    case Qt::TextAlignmentRole:
        // Relies on the order of the enum: Nominal to Deviation are the number columns, and a
        // column inserted between them would be right-aligned too.
        if (index.column() >= Nominal && index.column() <= Deviation)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::BackgroundRole:
        if (index.column() == VerdictColumn &&
            (c.verdict == Verdict::In || c.verdict == Verdict::Out))
            return QBrush(c.verdict == Verdict::In ? QColor(0xc6, 0xef, 0xce)
                                                   : QColor(0xff, 0xc7, 0xce));
        break;
    default:
        break;
    }
    return {};
}

QVariant CharacteristicModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return header(section, m_language);
}
