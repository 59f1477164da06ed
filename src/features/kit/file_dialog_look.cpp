#include "features/kit/file_dialog_look.h"

#include <QQmlContext>
#include <QQmlProperty>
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

FileDialogLook::FileDialogLook(QObject* parent) : QObject(parent) {
    connect(this, &FileDialogLook::lookChanged, this, &FileDialogLook::dress);
}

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
        if (auto* list = panel->property("contentItem").value<QQuickItem*>())
            if (auto* rows = list->property("contentItem").value<QQuickItem*>())
                // Queued: the rows also change while the window takes the dialog down, when the
                // panel may be half gone; by then the pointer to it is cleared.
                connect(rows, &QQuickItem::childrenChanged, this, &FileDialogLook::spreadRows, Qt::QueuedConnection);
        connect(panel, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(folderChanged()));
        connect(panel, SIGNAL(selectedFileChanged(QUrl)), this, SLOT(selectionChanged()));
        if (QQuickItem* field = nameField(panel)) {
            connect(field, SIGNAL(textEdited()), this, SLOT(nameEdited()));
            connect(field, SIGNAL(accepted()), this, SLOT(nameAccepted()));
        }
    }
    dress();
    spreadRows();
    restoring_ = false;
    name_ = saving() ? proposedName_ : QString();
    if (saving() && !name_.isEmpty()) restoreName();
}

void FileDialogLook::dress() {
    if (!panel_) return;
    // The style's settings attached to the drawn part, by the names its own file imports.
    // The panel's own parts as well: its header and footer do not take them from it.
    QQmlContext* context = qmlContext(panel_);
    QList<QObject*> parts{panel_};
    for (const char* part : {"header", "footer", "contentItem"})
        if (QObject* item = panel_->property(part).value<QObject*>()) parts << item;
    auto set = [&](const char* name, const QVariant& value) {
        for (QObject* part : parts) {
            QQmlProperty property(part, QString::fromLatin1(name), context);
            if (property.isValid()) property.write(value);
        }
    };
    set("Material.theme", dark_ ? 1 : 0); // Material.Dark, Material.Light
    if (ink_.isValid()) set("Material.foreground", ink_);
    if (accent_.isValid()) set("Material.accent", accent_);
    if (panelColor_.isValid()) set("Material.background", panelColor_);
    // The dialog's own parts draw in the palette: the panel, the folder bar, the rows, the picked row's tint
    // and its text. Its header and footer, and the folder bar in the header, take none from the panel.
    if (!ink_.isValid() || !panelColor_.isValid() || !accent_.isValid()) return;
    if (auto* header = panel_->property("header").value<QQuickItem*>()) {
        QList<QQuickItem*> under{header};
        while (!under.isEmpty()) {
            QQuickItem* at = under.takeFirst();
            if (at->inherits("QQuickFolderBreadcrumbBar")) {
                parts << at;
                // Its panel has the toolkit's white for its colour.
                if (auto* face = at->property("background").value<QQuickItem*>()) face->setProperty("color", panelColor_);
            }
            under << at->childItems();
        }
    }
    auto mixed = [this](qreal share) {
        return QColor::fromRgbF(panelColor_.redF() + (ink_.redF() - panelColor_.redF()) * share,
                                panelColor_.greenF() + (ink_.greenF() - panelColor_.greenF()) * share,
                                panelColor_.blueF() + (ink_.blueF() - panelColor_.blueF()) * share);
    };
    for (QObject* part : parts) {
        auto* palette = part->property("palette").value<QObject*>();
        if (!palette) continue;
        for (const char* role : {"window", "light", "base", "alternateBase"}) palette->setProperty(role, panelColor_);
        for (const char* role : {"text", "windowText", "buttonText", "highlightedText", "brightText"})
            palette->setProperty(role, ink_);
        palette->setProperty("button", mixed(0.06));
        palette->setProperty("midlight", mixed(0.1));
        palette->setProperty("mid", mixed(0.2));
        palette->setProperty("dark", mixed(0.25));
        palette->setProperty("highlight", accent_);
        palette->setProperty("placeholderText", mixed(0.55));
        palette->setProperty("shadow", QColor(Qt::black));
        QQmlProperty background(part, QStringLiteral("Material.background"), context);
        if (background.isValid()) background.write(part == panel_ ? panelColor_ : mixed(0.04));
    }
}

void FileDialogLook::spreadRows() {
    if (!panel_ || !panel_->property("visible").toBool()) return;
    auto* list = panel_->property("contentItem").value<QQuickItem*>();
    auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!rows) return;
    // The size at the row's start and the date at its end, over the list's whole width: the toolkit lays
    // them out in the width of the filter's drop-down, which a narrow dialog squeezes until they overlap.
    for (QQuickItem* row : rows->childItems())
        if (row->property("fileDetailRowWidth").isValid())
            row->setProperty("fileDetailRowWidth", int(list->width() - row->property("rightPadding").toReal()));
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
