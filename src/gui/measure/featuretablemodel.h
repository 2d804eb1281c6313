#pragma once

#include "core/common/language.h"
#include "core/inspection/feature.h"

#include <QAbstractTableModel>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class Inspection;

// The features of an inspection as a table: one row for each value a
// feature's kind gives, with its tolerance (nominal, upper and lower limit,
// edited in place; an empty nominal removes it), the deviation and the
// verdict in words and colour. The name, kind, points, method and state
// stand in a feature's first row; the state says why values are missing,
// in full as its tool tip. A limit entered before its nominal waits for it
// here, outside the inspection, and the verdict says the nominal is missing.
class FeatureTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        Name,
        Kind,
        Points,
        Method,
        State,
        QuantityColumn,
        Value,
        Nominal,
        Upper,
        Lower,
        Deviation,
        Verdict,
        ColumnCount
    };

    explicit FeatureTableModel(Inspection& inspection, QObject* parent = nullptr);

    void setLanguage(Language language);

    // The feature a row belongs to, and a feature's first row.
    qsizetype featureOfRow(int row) const;
    int firstRowOf(qsizetype feature) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    struct Row {
        qsizetype feature;
        Quantity quantity;
        bool first;
    };
    // Limits entered for a value that has no nominal yet, by feature name.
    struct Limits {
        std::optional<double> upper;
        std::optional<double> lower;
    };
    using LimitsKey = std::pair<QString, Quantity>;

    void rebuild();
    void featureChanged(qsizetype feature);
    QString text(const Row& row, int column) const;
    QString stateText(const FeatureResult& result) const;
    QString toleranceText(const Row& row, int column) const;
    QString deviationText(const Row& row) const;
    QString verdictText(const Row& row) const;
    const QuantityValue* value(const Row& row) const;
    const Limits* pendingLimits(const Row& row) const;
    QVariant verdictColour(const Row& row) const;
    bool setLimit(const Row& row, int column, const QString& text);
    void dropPendingOfGoneFeatures();

    Inspection& m_inspection;
    Language m_language = Language::English;
    std::vector<Row> m_rows;
    std::map<LimitsKey, Limits> m_pending;
};

// A value with the decimals and decimal mark given; a negative zero loses its sign.
QString formatValue(double value, int decimals, char decimalMark);
