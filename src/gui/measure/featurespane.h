#pragma once

#include "core/common/language.h"

#include <QWidget>

class FeatureTableModel;
class FeatureTableView;
class Inspection;
class QLabel;

// The features dock's content: which datum is in force, above the features table.
class FeaturesPane : public QWidget {
    Q_OBJECT
  public:
    explicit FeaturesPane(Inspection& inspection, QWidget* parent = nullptr);

    FeatureTableView* table() const { return m_table; }
    FeatureTableModel* model() const { return m_model; }
    QString datumText() const;
    void setLanguage(Language language);

  private:
    void showDatum();

    Inspection& m_inspection;
    Language m_language = Language::English;
    FeatureTableModel* m_model;
    FeatureTableView* m_table;
    QLabel* m_datum;
};
