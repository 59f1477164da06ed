#pragma once
// Finding items of a Qt Quick scene by object name, and where to click them.

#include <QQuickItem>

namespace elmaro::test {

// The first item of that name under `from` (itself included), or null.
inline QQuickItem* findItem(QQuickItem* from, QLatin1String name) {
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* hit = findItem(child, name)) return hit;
    return nullptr;
}

inline void collectItems(QQuickItem* from, QLatin1String name, QList<QQuickItem*>& out) {
    if (from->objectName() == name) out << from;
    for (QQuickItem* child : from->childItems()) collectItems(child, name, out);
}

inline QPoint centreOf(const QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace elmaro::test
