/*
 * A status bar label that copies the document's journal note at each change of protection and is
 * visible only while protection is missing.
 */
#include "gui/app/journalpane.h"

#include "core/record/pointdocument.h"

JournalPane::JournalPane(const PointDocument& document, QWidget* parent)
    : QLabel(parent), m_document(document) {
    setObjectName("journalPane");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setStyleSheet("color: white; background: #b00000; padding: 0 4px;");
    connect(&document, &PointDocument::journalProtectionChanged, this, &JournalPane::refresh);
    // The signal reports later changes only; the state at creation is read here.
    refresh();
}

void JournalPane::refresh() {
    setText(m_document.journalNote());
    setToolTip(text());
    setVisible(!m_document.journalProtected());
}
