/*
 * Lays out one group box and finds widgets by number: the constructor writes the id in decimal as
 * the object name, and control() searches for that same text. The setters change nothing and
 * axisText() gives an empty text.
 */
#include "readout/readoutbar.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Placeholder layout; replaced by the full bar.
ReadoutBar::ReadoutBar(QWidget* parent) : QWidget(parent) {
    auto* group = new QGroupBox(this);
    group->setObjectName(QString::number(ReadoutId::DeleteGroup));
    group->setGeometry(8, 300, 150, 50);
    setMinimumSize(170, 400);
}

QWidget* ReadoutBar::control(int id) const {
    // The search covers nested children too and gives null when none has this id.
    return findChild<QWidget*>(QString::number(id));
}

void ReadoutBar::setAxisText(int, const QByteArray&) {}
QByteArray ReadoutBar::axisText(int) const { return {}; }
void ReadoutBar::setCounter(int) {}
void ReadoutBar::setCaptions(Language) {}
void ReadoutBar::setTakeIconActive(bool) {}
void ReadoutBar::setDeleteIconDeleting(bool) {}
void ReadoutBar::setAxisLabelEnabled(int, bool) {}
