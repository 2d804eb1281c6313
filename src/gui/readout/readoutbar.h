#pragma once

#include "core/common/axes.h"
#include "core/common/commandids.h"
#include "core/settings/settings.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <array>

class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class ValueDisplay;

// The operator's panel at the right edge of the main window: the live value
// of each axis, the point counter and the take, delete and zero buttons.
// It holds the controls; the main frame decides what they show.
class ReadoutBar : public QWidget {
    Q_OBJECT
  public:
    explicit ReadoutBar(QWidget* parent = nullptr);

    // The control with the given id, or null; the test of a layout or a prompt finds it so.
    QWidget* control(int id) const;

    void setAxisText(int axis, const QByteArray& text);
    QByteArray axisText(int axis) const;
    void setCounter(int count);
    void setCaptions(Language language);
    // Active: the take icon shows, and the labels of the axes in use are
    // enabled; inactive: the grey take icon and all labels greyed. The
    // buttons are never disabled.
    void setActive(bool active, int axisCount);
    void setDeleteIconDeleting(bool deleting);

  signals:
    // A button of the bar was pressed: its command id.
    void command(int id);
    // The status-bar text for the control under the pointer; empty for idle.
    void statusPrompt(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* makeControl(int row);

    QGroupBox* m_takeGroup = nullptr;
    QPushButton* m_takeButton = nullptr;
    QLabel* m_counter = nullptr;
    QGroupBox* m_deleteGroup = nullptr;
    QLabel* m_deleteCaption = nullptr;
    QPushButton* m_deleteButton = nullptr;
    std::array<QLabel*, AxisCount> m_axisLabels{};
    std::array<ValueDisplay*, AxisCount> m_values{};
    // Every control by its id, for the status prompts and for lookups from outside.
    QHash<int, QWidget*> m_controls;
    QIcon m_takeIcon;
    QIcon m_takeIconInactive;
    QIcon m_deleteIcon;
    QIcon m_deleteIconClosed;
    Language m_promptLanguage = Language::English;
};
