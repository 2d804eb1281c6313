#pragma once

#include "core/common/language.h"

#include <QWidget>

class FeatureTableModel;
class FeatureTableView;
class Inspection;
class PromptLine;
class QLabel;

// The features dock's content: above the features table the plan (its
// file's name, marked while it holds unsaved changes) and the datum in
// force, and below them what to probe next.
class FeaturesPane : public QWidget {
    Q_OBJECT
  public:
    explicit FeaturesPane(Inspection& inspection, QWidget* parent = nullptr);

    FeatureTableView* table() const { return m_table; }
    FeatureTableModel* model() const { return m_model; }
    QString datumText() const;
    QString planText() const;
    QString promptText() const;
    void setLanguage(Language language);
    // The plan's file, once saved or opened; empty for none.
    void setPlanFile(const QString& path);

  signals:
    // The text above the table changed: the plan's, and what to probe next.
    void planTextChanged(const QString& text);
    void promptChanged(const QString& text);

  private:
    void showPlan();
    void showPrompt();

    Inspection& m_inspection;
    Language m_language = Language::English;
    QString m_planFile;
    FeatureTableModel* m_model;
    FeatureTableView* m_table;
    QLabel* m_plan;
    QLabel* m_datum;
    PromptLine* m_prompt;
};
