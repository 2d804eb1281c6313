#pragma once

#include <QList>
#include <QTableView>

class FeatureTableModel;

// The features table. It keeps the order in which the operator selected
// features, as constructions take their inputs in that order. While a cell
// is edited every key goes to the editor (Enter commits it and takes no
// point); the arrow and page keys move in the table rather than the list,
// and a number typed on an editable cell begins editing it, where the
// window's keys would otherwise zero an axis. Escape asks to go back to the list.
// While it has the focus a frame marks the current cell, whichever way the
// focus came. The state column keeps a width of its own: a long reason is
// cut short there and read in full in its tool tip.
class FeatureTableView : public QTableView {
    Q_OBJECT
  public:
    explicit FeatureTableView(FeatureTableModel* model, QWidget* parent = nullptr);

    // The selected features, in the order they were selected.
    const QList<qsizetype>& selectedFeatures() const { return m_order; }
    // Selects the rows of one feature alone; -1 clears the selection.
    void selectFeature(qsizetype feature);
    // The keyboard comes into the table, its current cell the first editable
    // one of the feature selected last, or of the first feature (selected
    // then) when none is.
    void takeKeys();
    // Tall enough for every row of a plan of a few features, so that the
    // dock shown below the list shows them all.
    QSize sizeHint() const override;

  signals:
    void escapePressed();
    // The last feature selected, or -1 when none is.
    void currentFeatureChanged(qsizetype feature);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void followSelection();

    FeatureTableModel* m_model;
    QList<qsizetype> m_order;
};
