#pragma once

#include <QLabel>

class PointDocument;

// The status bar's warning while unsaved points are not protected against a
// crash: the journal's file and the reason. It stays while the state lasts
// and goes when the journal can be written again.
class JournalPane : public QLabel {
    Q_OBJECT
  public:
    explicit JournalPane(const PointDocument& document, QWidget* parent = nullptr);

    // Shows the document's state, in the language in force.
    void refresh();

  private:
    const PointDocument& m_document;
};
