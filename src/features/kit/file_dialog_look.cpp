#include "features/kit/file_dialog_look.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace elmaro {

namespace {

constexpr qreal margin = 16;
constexpr int saveFileMode = 2; // FileDialog.SaveFile

void collectPopups(QQuickItem* at, QList<QObject*>& out) {
    if (at->inherits("QQuickPopupItem") && at->parent()) out << at->parent();
    for (QQuickItem* child : at->childItems())
        collectPopups(child, out);
}

QQuickItem* findNamed(QQuickItem* at, const QString& name) {
    if (at->objectName() == name) return at;
    for (QQuickItem* child : at->childItems())
        if (QQuickItem* hit = findNamed(child, name)) return hit;
    return nullptr;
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

void FileDialogLook::setProposedName(const QString& name) {
    if (name == proposedName_) return;
    proposedName_ = name;
    emit proposedNameChanged();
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

QQuickItem* FileDialogLook::nameField(QObject* panel) {
    auto* footer = panel ? panel->property("footer").value<QQuickItem*>() : nullptr;
    return footer ? findNamed(footer, QStringLiteral("fileNameTextField")) : nullptr;
}

bool FileDialogLook::saving() const {
    return dialog_ && dialog_->property("fileMode").toInt() == saveFileMode;
}

void FileDialogLook::apply() {
    QObject* panel = shownPanel();
    if (!panel) return;
    QQuickWindow* window = windowOf(dialog_);
    const qreal wide = window->width() - 2 * margin, tall = window->height() - 2 * margin;
    if (panel->property("implicitWidth").toReal() > wide) panel->setProperty("width", wide);
    if (panel->property("implicitHeight").toReal() > tall) panel->setProperty("height", tall);

    if (panel != panel_) {
        if (panel_) disconnect(panel_, nullptr, this, nullptr);
        panel_ = panel;
        connect(panel, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(folderChanged()));
        connect(panel, SIGNAL(selectedFileChanged(QUrl)), this, SLOT(selectionChanged()));
        if (QQuickItem* field = nameField(panel)) {
            connect(field, SIGNAL(textEdited()), this, SLOT(nameEdited()));
            connect(field, SIGNAL(accepted()), this, SLOT(nameAccepted()));
        }
    }
    restoring_ = false;
    name_ = saving() ? proposedName_ : QString();
    if (saving() && !name_.isEmpty()) restoreName();
}

void FileDialogLook::restoreName() {
    if (!panel_) return;
    restoring_ = false;
    if (!saving() || name_.isEmpty()) return;
    panel_->setProperty("fileName", name_);
    if (QQuickItem* field = nameField(panel_)) field->setProperty("text", name_);
}

void FileDialogLook::folderChanged() {
    if (!saving() || name_.isEmpty()) return;
    // The dialog takes its selection anew from the folder once it has changed: the name follows after.
    restoring_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (restoring_) restoreName();
        },
        Qt::QueuedConnection);
}

void FileDialogLook::selectionChanged() {
    if (restoring_ || !panel_ || !saving()) return;
    // A file picked in the list gives its name.
    const QString picked = panel_->property("fileName").toString();
    if (!picked.isEmpty()) name_ = picked;
}

void FileDialogLook::nameEdited() {
    if (QQuickItem* field = nameField(panel_)) name_ = field->property("text").toString();
}

void FileDialogLook::nameAccepted() {
    if (!panel_ || !saving()) return;
    if (QQuickItem* field = nameField(panel_)) {
        const QString typed = field->property("text").toString().trimmed();
        if (typed.isEmpty()) return;
        name_ = typed;
        panel_->setProperty("fileName", typed);
    }
    QMetaObject::invokeMethod(panel_, "accept");
}

} // namespace elmaro
