#pragma once

#include "core/device/presentports.h"
#include "core/settings/settings.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QPushButton;
class UserPrompts;

// The first-run setup dialog: port, baud rate, number of axes and output
// format, in the language settled at start-up. OK stores the choices in the
// settings; Cancel stores nothing. It never writes the settings file.
class SetupDialog : public QDialog {
    Q_OBJECT
  public:
    // Control ids.
    enum : int {
        OkButton = 1,
        CancelButton = 2,
        BaudList = 1019,
        FormatList = 1020,
        PortList = 1026,
        AxesList = 1027,
        PortFrame = 1042,
        BaudFrame = 1043,
        FormatFrame = 1044,
        Prompt = 1045,
        InfoButton = 1046,
        AxesFrame = 1047,
    };

    // `presentPorts` are offered below COM1 to COM8.
    SetupDialog(Settings& settings, UserPrompts& prompts, const QList<PresentPort>& presentPorts,
                QWidget* parent = nullptr);

    // The control with the given id, or null.
    QWidget* control(int id) const;

  private:
    void createControls(const QList<PresentPort>& presentPorts);
    void widenPortList(const QStringList& texts);
    void showSettings();
    void storeChoices();
    void showInfo();
    void keep(int id, QWidget* widget);

    Settings& m_settings;
    UserPrompts& m_prompts;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_infoButton = nullptr;
    QComboBox* m_portList = nullptr;
    QComboBox* m_baudList = nullptr;
    QComboBox* m_axesList = nullptr;
    QComboBox* m_formatList = nullptr;
    // The entry of the configured port whose device is missing, or -1.
    int m_absentPortIndex = -1;
    // Every control by its id, for lookups from outside.
    QHash<int, QWidget*> m_controls;
};
