#pragma once

#include "gui/app/commandarea.h"

class Acquisition;
class ConnectionPane;
class PointDocument;
class PointListView;
class QPushButton;
class ReadoutBar;
class Settings;

// The list's commands, all of them keys without a menu item: take a point,
// delete the last, zero the axes, move through the list, choose points in
// it and copy them. The readout bar's buttons trigger the same actions and
// show their prompts.
class ListCommands : public CommandArea {
    Q_OBJECT
  public:
    ListCommands(QMainWindow* window, Acquisition& acquisition, PointDocument& document,
                 PointListView* view, ReadoutBar* bar, const ConnectionPane* connection,
                 const Settings& settings);

  private:
    void addTakeAndDelete(ReadoutBar* bar);
    void addZeroes(ReadoutBar* bar);
    void addListKeys();
    void takePoint();

    Acquisition& m_acquisition;
    PointDocument& m_document;
    PointListView* m_view;
    const ConnectionPane* m_connection;
    const Settings& m_settings;
};
