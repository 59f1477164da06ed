/*
 * Finds the dialogs below a window or item and rejects the ones that are showing. collect()
 * follows both the object tree and the visual item tree, gathers every dialog first, and
 * cancelOpenDialogs() then acts on that list.
 */
#include "features/navigation/open_dialogs.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace elmaro {

namespace {

void collect(QObject* object, QSet<QObject*>& seen, QList<QObject*>& dialogs) {
    // Both trees can lead to the same object, and a child can lead back to its owner, so the set
    // of visited objects is what ends the recursion.
    if (!object || seen.contains(object)) return;
    seen.insert(object);
    if (object->inherits("QQuickAbstractDialog")) dialogs << object;
    for (QObject* child : object->children()) collect(child, seen, dialogs);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) collect(child, seen, dialogs);
        // A pop-up's item sits in the window's overlay, while what the pop-up declares hangs off the
        // pop-up object itself.
        QObject* owner = item->parent();
        // Climbing to an owning item or window would take the walk out of the subtree it was
        // given.
        if (owner && !qobject_cast<QQuickItem*>(owner) && !qobject_cast<QWindow*>(owner))
            collect(owner, seen, dialogs);
    }
}

} // namespace

int cancelOpenDialogs(QObject* within) {
    if (auto* window = qobject_cast<QQuickWindow*>(within)) within = window->contentItem();
    QSet<QObject*> seen;
    QList<QObject*> dialogs;
    collect(within, seen, dialogs);
    int closed = 0;
    for (QObject* dialog : dialogs) {
        if (!dialog->property("visible").toBool()) continue;
        // Counts only visible dialogs whose reject could be invoked.
        if (QMetaObject::invokeMethod(dialog, "reject")) ++closed;
    }
    return closed;
}

} // namespace elmaro
