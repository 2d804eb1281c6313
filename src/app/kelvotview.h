#pragma once

#include <QWidget>

// The central widget: the area left of the readout bar where the point list is drawn.
class CKelvotView : public QWidget {
    Q_OBJECT
public:
    explicit CKelvotView(QWidget* parent = nullptr);
};
