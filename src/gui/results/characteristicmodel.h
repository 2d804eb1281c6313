#pragma once

#include "core/common/language.h"
#include "core/results/partrecord.h"

#include <QAbstractTableModel>

#include <vector>

// The characteristics of one recorded part, in its plan's order: the
// feature and quantity, the tolerance, the value measured, its deviation and
// verdict, or why it was not measured. Read only: it is the record.
class CharacteristicModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        Feature,
        QuantityColumn,
        Nominal,
        Upper,
        Lower,
        Measured,
        Deviation,
        VerdictColumn,
        ColumnCount
    };

    explicit CharacteristicModel(QObject* parent = nullptr);

    void setCharacteristics(std::vector<Characteristic> characteristics);
    void setLanguage(Language language);

    // The text of a cell, as shown; the report writes the same.
    static QString text(const Characteristic& characteristic, int column, Language language);
    static QString header(int column, Language language);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<Characteristic> m_characteristics;
    Language m_language = Language::English;
};
