/*
 * Fills the File and ? menus and connects their entries, most of them directly to slots of the
 * point document, so no file handling happens here. The recent-file entry is the one whose text
 * and state change at run time: updateActions derives both from the document and the language
 * setting, and retranslate calls it again after the base class. The about box runs through the
 * prompts object like the program's other dialogs.
 */
#include "gui/app/filecommands.h"

#include "core/common/userstore.h"
#include "core/record/pointdocument.h"
#include "core/settings/settings.h"
#include "gui/app/aboutdialog.h"
#include "gui/common/widgetprompts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace {

// The recent-file entry while the list is empty.
constexpr Bilingual lastFile{"Letzte Datei", "Last file"};

} // namespace

// Document, prompts and settings are kept by reference and must outlive this object.
FileCommands::FileCommands(QMainWindow* window, QMenu* fileMenu, QMenu* helpMenu,
                           PointDocument& document, DialogPrompts& prompts,
                           const Settings& settings)
    : CommandArea(window), m_document(document), m_prompts(prompts), m_settings(settings) {
    QMenu* file = popup(fileMenu, {"&Datei", "&File"});
    // The key name after the tab is only displayed text; the key that works is the last member. A
    // changed key has to be changed in both texts and there.
    m_new = add(file, {"fileNew",
                       {"&Neu\tStrg+N", "&New\tCtrl+N"},
                       {"Neuen Datensatz anlegen.", "New data set."},
                       {Qt::ControlModifier | Qt::Key_N}});
    connect(m_new, &QAction::triggered, &m_document, &PointDocument::newList);
    m_open = add(file, {"fileOpen",
                        {"Ö&ffnen...\tStrg+O", "&Open...\tCtrl+O"},
                        {"Bestehenden Datensatz öffnen.", "Open existing File."},
                        {Qt::ControlModifier | Qt::Key_O}});
    connect(m_open, &QAction::triggered, &m_document, &PointDocument::open);
    m_save = add(file, {"fileSave",
                        {"S&peichern\tStrg+S", "&Save\tCtrl+S"},
                        {"Datensatz speichern.", "Save Data."},
                        {Qt::ControlModifier | Qt::Key_S}});
    connect(m_save, &QAction::triggered, &m_document, &PointDocument::save);
    // A local is enough here: new, open and save are members because the main frame fetches them
    // for its toolbar.
    QAction* saveAs = add(file, {"fileSaveAs",
                                 {"Speichern &unter...", "Save &as..."},
                                 {"Datensatz speichern unter.", "Save Data As."}});
    connect(saveAs, &QAction::triggered, &m_document, &PointDocument::saveAs);
    file->addSeparator();
    m_recentFile =
        add(file, {"recentFile", lastFile, {"Öffnet dieses Dokument.", "Opens this document."}});
    connect(m_recentFile, &QAction::triggered, &m_document, &PointDocument::openRecentFile);
    file->addSeparator();
    QAction* quit = add(
        file, {"quit",
               {"&Beenden", "&Quit"},
               {"Verlässt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden",
                "Exit the program; asks if unsaved documents should be saved.\nExit"}});
    // Closing the window, rather than leaving the event loop, leads through MainFrame::closeEvent,
    // whose close sequence can still keep the window open when the user cancels.
    connect(quit, &QAction::triggered, window, &QMainWindow::close);

    QMenu* help = popup(helpMenu, {"&?", "&?"});
    m_about = add(help, {"about",
                         {"Inf&o über Kelvot...", "&About Kelvot..."},
                         {"Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo",
                          "Display program information, version number and copyright.\nAbout"}});
    connect(m_about, &QAction::triggered, this, &FileCommands::showAbout);
}

// The base class goes first, so that the recent file's name set by updateActions is what stays in
// the entry.
void FileCommands::retranslate(Language language) {
    CommandArea::retranslate(language);
    updateActions();
}

// The recent-file entry shows the last file written, shortened, and is
// greyed while there is none.
void FileCommands::updateActions() {
    const QString& recent = m_document.recentFile();
    // The placeholder follows m_settings.language, not the argument of retranslate, so the setting
    // must hold the new language before retranslate is called.
    m_recentFile->setText(recent.isEmpty() ? lastFile.in(m_settings.language)
                                           : abbreviatePath(recent));
    m_recentFile->setEnabled(!recent.isEmpty());
}

// The dialog is built anew for each call and so takes the language in force; it lives on the stack
// and is gone once execDialog returns.
void FileCommands::showAbout() {
    AboutDialog about(m_settings.language, window());
    m_prompts.execDialog(about);
}
