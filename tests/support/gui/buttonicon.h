#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QImage>

// Whether a button shows the icon of the given resource, compared as drawn.
inline bool showsIcon(const QWidget* button, const QString& resource) {
    const auto* b = qobject_cast<const QAbstractButton*>(button);
    const QSize size(32, 32);
    return b && b->icon().pixmap(size).toImage() == QIcon(resource).pixmap(size).toImage();
}
