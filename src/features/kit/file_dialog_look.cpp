#include "features/kit/file_dialog_look.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace elmaro {

namespace {

constexpr qreal margin = 16;

void collectPopups(QQuickItem* at, QList<QObject*>& out) {
    if (at->inherits("QQuickPopupItem") && at->parent()) out << at->parent();
    for (QQuickItem* child : at->childItems()) collectPopups(child, out);
}

QQuickWindow* windowOf(const QObject* dialog) {
    return qobject_cast<QQuickWindow*>(dialog->property("parentWindow").value<QObject*>());
}

} // namespace

FileDialogLook::FileDialogLook(QObject* parent) : QObject(parent) {}

void FileDialogLook::setDialog(QObject* dialog) {
    if (dialog == dialog_) return;
    if (dialog_) disconnect(dialog_, nullptr, this, nullptr);
    dialog_ = dialog;
    // The drawn part is made when the dialog first opens; it is fitted each time it shows.
    if (dialog_) connect(dialog_, SIGNAL(visibleChanged()), this, SLOT(apply()));
    emit dialogChanged();
}

QObject* FileDialogLook::shownPanel() const {
    if (!dialog_ || !dialog_->property("visible").toBool()) return nullptr;
    QQuickWindow* window = windowOf(dialog_);
    if (!window) return nullptr;
    QList<QObject*> popups;
    collectPopups(window->contentItem(), popups);
    for (QObject* popup : popups)
        if (popup->inherits("QQuickFileDialogImpl") && popup->property("visible").toBool()) return popup;
    return nullptr;
}

void FileDialogLook::apply() {
    QObject* panel = shownPanel();
    if (!panel) return;
    QQuickWindow* window = windowOf(dialog_);
    const qreal wide = window->width() - 2 * margin, tall = window->height() - 2 * margin;
    if (panel->property("implicitWidth").toReal() > wide) panel->setProperty("width", wide);
    if (panel->property("implicitHeight").toReal() > tall) panel->setProperty("height", tall);
}

} // namespace elmaro
