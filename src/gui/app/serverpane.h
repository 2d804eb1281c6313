#pragma once

#include "core/common/language.h"

#include <QLabel>

class ResultsStation;

// The status bar's count of parts waiting for the shop's server, with the
// reason the server takes none as its tool tip; hidden while none waits.
class ServerPane : public QLabel {
    Q_OBJECT
  public:
    explicit ServerPane(const ResultsStation& station, QWidget* parent = nullptr);

    void setLanguage(Language language);

  private:
    void refresh();

    const ResultsStation& m_station;
    Language m_language = Language::English;
};
