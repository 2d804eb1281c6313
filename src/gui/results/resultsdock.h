#pragma once

#include "core/common/language.h"
#include "core/results/partquery.h"
#include "core/results/partrecord.h"

#include <QWidget>

#include <memory>
#include <optional>

class CharacteristicModel;
class PartListModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class ResultDatabase;
class UserPrompts;

// The results dock's content: the parts of the station's store, newest
// first, filtered by plan and by the days they were finished in; the
// characteristics of the part selected; the part reopened as a new list
// (Enter) or its report written. The store is read only while the dock is
// shown; a store that is not there yet shows an empty list with a note.
class ResultsDock : public QWidget {
    Q_OBJECT
  public:
    // `startDir` is the folder a report is first proposed in; it is read when used.
    ResultsDock(QString storePath, UserPrompts& prompts, const QString& startDir,
                QWidget* parent = nullptr);
    ~ResultsDock() override;

    void setLanguage(Language language);

    PartListModel* parts() const { return m_parts; }
    CharacteristicModel* characteristics() const { return m_characteristics; }
    QTableView* partsView() const { return m_partsView; }
    QComboBox* planFilter() const { return m_plan; }
    QDateEdit* fromFilter() const { return m_from; }
    QDateEdit* toFilter() const { return m_to; }
    // The note above the parts: why there are none, or how many are listed.
    QString note() const;
    // The part selected, as it was recorded.
    const std::optional<PartRecord>& currentPart() const { return m_current; }
    PartFilter filter() const;

  public slots:
    // Reads the store again, keeping the filter and the part selected: a
    // part was recorded. Hidden, the dock reads it once shown.
    void refresh();
    void reopenCurrent();
    void writeReport();

  signals:
    // The operator asks for the part's points and plan as a new list.
    void reopenRequested(const PartRecord& part);
    // Escape: the keyboard goes back to the list.
    void escapePressed();
    // A note for the status bar.
    void statusNote(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createFilters();
    void createTables();
    bool openStore();
    void listPlans();
    void listParts();
    void showPart();
    void selectPart(const QUuid& uuid);
    void setNote(const QString& text);

    const QString m_storePath;
    UserPrompts& m_prompts;
    const QString& m_startDir;
    Language m_language = Language::English;
    std::unique_ptr<ResultDatabase> m_database;
    PartListModel* m_parts;
    CharacteristicModel* m_characteristics;
    QLabel* m_planLabel = nullptr;
    QComboBox* m_plan = nullptr;
    QLabel* m_fromLabel = nullptr;
    QDateEdit* m_from = nullptr;
    QLabel* m_toLabel = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_note = nullptr;
    QTableView* m_partsView = nullptr;
    QTableView* m_characteristicsView = nullptr;
    QPushButton* m_reopen = nullptr;
    QPushButton* m_report = nullptr;
    std::optional<PartRecord> m_current;
    QString m_noteText;
    // The store changed while the dock was hidden.
    bool m_stale = true;
};
