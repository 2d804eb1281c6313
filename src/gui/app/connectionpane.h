#pragma once

#include "core/common/language.h"
#include "core/device/connection.h"

#include <QLabel>

// The status bar's connection indicator: the port with its device path and
// rate, and how the line stands. A port that comes back by itself after it
// was gone shows as connected again.
class ConnectionPane : public QLabel {
    Q_OBJECT
  public:
    explicit ConnectionPane(QWidget* parent = nullptr);

    void setLanguage(Language language);
    void showConnection(const ConnectionInfo& connection);
    // How the line stands, as the pane shows it after the port: "not present".
    QString stateText() const;

  private:
    void updateText();

    Language m_language = Language::English;
    ConnectionInfo m_connection;
    // The port was missing or lost since it was last connected.
    bool m_wasGone = false;
    bool m_again = false;
};
