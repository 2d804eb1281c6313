#pragma once

#include "core/device/presentports.h"
#include "core/settings/settingscommands.h"
#include "gui/app/commandarea.h"

#include <functional>
#include <span>
#include <vector>

class DialogPrompts;
class ResultsStation;

// The Setup menu: one checked item per setting choice (port, baud rate,
// file format, axes, language), and the serial ports present on the
// machine below COM1 to COM8. A chosen item stores its value; what the rest
// of the window must do follows from settingChosen().
class SetupCommands : public CommandArea {
    Q_OBJECT
  public:
    SetupCommands(QMainWindow* window, QMenu* menu, Settings& settings, PortLister ports,
                  DialogPrompts& prompts, const ResultsStation& station);

  signals:
    void settingChosen(const SettingChange& change);
    // A new address of the results server is stored.
    void serverChosen();

  protected:
    void updateActions() override;

  private:
    template <typename Choice> void addChoices(QMenu* menu, std::span<const Choice> choices);
    void fillPresentPorts(QMenu* menu);
    void addAbsentPortItem(QMenu* menu);
    void chooseServer();

    Settings& m_settings;
    PortLister m_listPorts;
    DialogPrompts& m_prompts;
    const ResultsStation& m_station;
    // Each choice's item with the rule of its check mark.
    std::vector<std::pair<QAction*, std::function<bool()>>> m_checks;
};
