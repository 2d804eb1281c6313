/*
 * Builds the view as a plain QWidget under the given parent.
 */
#include "app/kelvotview.h"

CKelvotView::CKelvotView(QWidget* parent) : QWidget(parent) {}
