#pragma once

#include "gui/app/commandarea.h"

class DialogPrompts;
class PointDocument;
class Settings;

// The File menu's commands on the point document, with their keys, the
// program's end, and the ? menu's about box.
class FileCommands : public CommandArea {
    Q_OBJECT
  public:
    FileCommands(QMainWindow* window, QMenu* fileMenu, QMenu* helpMenu, PointDocument& document,
                 DialogPrompts& prompts, const Settings& settings);

    QAction* newList() const { return m_new; }
    QAction* open() const { return m_open; }
    QAction* save() const { return m_save; }
    QAction* about() const { return m_about; }

    void retranslate(Language language) override;

  protected:
    void updateActions() override;

  private:
    void showAbout();

    PointDocument& m_document;
    DialogPrompts& m_prompts;
    const Settings& m_settings;
    QAction* m_new = nullptr;
    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_recentFile = nullptr;
    QAction* m_about = nullptr;
};
