#pragma once

#include "gui/app/kelvotapp.h"
#include "scripteddialogs.h"
#include "scriptedprompts.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A settings file with the given values, as the program writes it.
QByteArray settingsFileBytes(int axisCount = 2, const QByteArray& port = "COM1", int baud = 9600,
                             int format = 0, char language = 'E', const QByteArray& lastFile = {});

// A main frame started in a fresh directory, with scripted prompts.
class FrameFixture {
  public:
    // Writes `settings` as Kelvot.cfg first unless it is empty, then starts
    // the frame and shows it. False when the start-up ended the program.
    bool start(const QByteArray& settings = settingsFileBytes());
    // Only creates the frame: no event loop has run, so the start-up hold is still on.
    bool create(const QByteArray& settings = settingsFileBytes());
    // Closes the window as the user would; the frame is gone afterwards.
    void close();
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QByteArray readFile(const QString& name) const;

    FrameFixture();

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs{prompts};
    // The serial ports the frame finds present on the machine; none unless a test sets them.
    QList<PresentPort> presentPorts;
    PortLister ports() {
        return [this] { return presentPorts; };
    }
    std::unique_ptr<MainFrame> frame;

    ~FrameFixture();

  private:
    QString m_oldCurrent = QDir::currentPath();
};
