#pragma once

#include "core/common/axes.h"
#include "core/common/language.h"

#include <QIcon>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class ValueDisplay;

// The operator's panel at the right edge of the main window: the live value
// of each axis, the point counter and the take, delete and zero buttons.
// It holds the controls; the main frame decides what they show, and the
// buttons trigger the commands that the list's area connects to them.
// Every control carries an object name ("takeButton", "valueX", "counter").
// A control with a status prompt shows it in the status bar while the
// pointer rests on it: the values and the counter their own, the buttons
// their command's.
class ReadoutBar : public QWidget {
    Q_OBJECT
  public:
    explicit ReadoutBar(QWidget* parent = nullptr);

    QPushButton* takeButton() const { return m_takeButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* zeroButton(int axis) const { return m_zeroButtons[axis]; }
    QPushButton* zeroAllButton() const { return m_zeroAllButton; }
    // The frame around the delete button: its position sizes the main window.
    QGroupBox* deleteGroup() const { return m_deleteGroup; }

    void setAxisText(int axis, const QByteArray& text);
    QByteArray axisText(int axis) const;
    void setCounter(int count);
    void setCaptions(Language language);
    // Active: the take icon shows, and the labels of the axes in use are
    // enabled; inactive: the grey take icon and all labels greyed. The
    // buttons are never disabled.
    void setActive(bool active, int axisCount);
    void setDeleteIconDeleting(bool deleting);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* makeControl(int row);

    QGroupBox* m_takeGroup = nullptr;
    QPushButton* m_takeButton = nullptr;
    QLabel* m_counter = nullptr;
    QGroupBox* m_deleteGroup = nullptr;
    QLabel* m_deleteCaption = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_zeroAllButton = nullptr;
    std::array<QPushButton*, AxisCount> m_zeroButtons{};
    std::array<QLabel*, AxisCount> m_axisLabels{};
    std::array<ValueDisplay*, AxisCount> m_values{};
    QIcon m_takeIcon;
    QIcon m_takeIconInactive;
    QIcon m_deleteIcon;
    QIcon m_deleteIconClosed;
};
