/*
 * Holds the edited fields of one category apart from the stored record until they are saved. The
 * page's parameters are taken first, begin copies them into the fields, and from then on the
 * setters change those copies and emit `changed`. Saving runs the fields through checked, which
 * gives either a message or a complete record. Deleting plans the work with CategoryDeletion, and
 * when the category is in use it waits in askTarget until the page calls finishMoveSheet.
 */
#include "features/categories/category_editor_view_model.h"

#include "data/models/kind.h"
#include "features/categories/category_deletion.h"
#include "features/categories/category_result.h"
#include "features/categories/category_tree.h"
#include "features/navigation/app_services.h"

#include <QCoroSignal>
#include <QPointer>
#include <algorithm>

namespace elmaro {

namespace {

QString defaultIcon(bool income) { return income ? QStringLiteral("💰") : QStringLiteral("🧾"); }

} // namespace

// The editor may open while the account is still read: its parents come with the rows.
CategoryEditorViewModel::CategoryEditorViewModel(QObject* parent) : EditorViewModel(onData, parent) {}

// start() comes last because begin() reads the three parameters set above it.
CategoryEditorViewModel::CategoryEditorViewModel(AppServices& services, bool income, std::optional<Category> category,
                                                 std::optional<QString> parentId, QObject* parent)
    : EditorViewModel(services, nullptr, onData, parent), startIncome_(income),
      category_(std::move(category)), parentId_(std::move(parentId)) {
    start();
}

QVariant CategoryEditorViewModel::categoryValue() const {
    return category_ ? categoryResult(*category_) : QVariant();
}

void CategoryEditorViewModel::setCategoryValue(const QVariant& value) {
    // Ignored once started, so a late assignment can't swap the record under the user's edits.
    if (!started_) category_ = pickedCategory(value);
}

void CategoryEditorViewModel::setParentIdValue(const QVariant& value) {
    if (started_) return;
    // Anything but a non-empty string, such as null or undefined from QML, means top level.
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) parentId_ = value.toString();
    else parentId_.reset();
}

// An existing category supplies its own type and parent; startIncome_ and parentId_ supply them
// just for a new one.
void CategoryEditorViewModel::begin() {
    if (category_) {
        name_ = category_->name();
        keywords_ = category_->keywords().value_or(QString());
        income_ = category_->isIncome();
        parent_ = category_->parentSyncId();
        icon_ = category_->icon();
        color_ = category_->color().value_or(QString());
        archived_ = category_->isArchived();
        // A category with children hides its parent field, since placing it under another would
        // make a third level.
        const QString id = category_->syncId();
        for (const Category& c : services_->data().state()->categories())
            if (c.parentSyncId() == id) hasChildren_ = true;
    } else {
        income_ = startIncome_;
        parent_ = parentId_;
    }
    // Covers a new category and also an existing one without a colour, whose color_ was left empty
    // above.
    if (!category_ || !category_->color())
        color_ = startIncome_ ? QStringLiteral("#16C172") : QStringLiteral("#F97316");
}

// The default is worked out on each read and not stored in icon_, so it follows the type until an
// icon is picked.
QString CategoryEditorViewModel::shownIcon() const { return icon_.value_or(defaultIcon(income_)); }

// Just top-level, unarchived categories of the current type can be parents, and a category can't
// be its own.
QList<Category> CategoryEditorViewModel::candidates() const {
    QList<Category> out;
    const QString self = category_ ? category_->syncId() : QString();
    for (const Category& c : services_->data().state()->categories())
        if (!c.parentSyncId() && CategoryTree::ofType(c, income_) && !c.isArchived() && c.syncId() != self) out << c;
    return out;
}

QVariantList CategoryEditorViewModel::parentChoices() const {
    QVariantList out{QVariantMap{{QStringLiteral("value"), QString()},
                                 {QStringLiteral("label"), QStringLiteral("None (top level)")}}};
    if (!services_) return out;
    for (const Category& c : candidates())
        out << QVariantMap{{QStringLiteral("value"), c.syncId()},
                           {QStringLiteral("label"), c.icon().value_or(QString()) + QStringLiteral("  ") + c.name()}};
    return out;
}

// Entry 0 is "None (top level)", so candidates are shifted by one: the third candidate, i = 2, is
// entry 3.
int CategoryEditorViewModel::parentIndex() const {
    if (!parent_ || !services_) return 0;
    const QList<Category> list = candidates();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].syncId() == *parent_) return int(i) + 1;
    return 0;
}

void CategoryEditorViewModel::setName(const QString& text) {
    if (text == name_) return;
    name_ = text;
    emit changed();
}

void CategoryEditorViewModel::setKeywords(const QString& text) {
    if (text == keywords_) return;
    keywords_ = text;
    emit changed();
}

// The old parent belongs to the other type and is no longer among the candidates, so it is
// dropped.
void CategoryEditorViewModel::setIncome(bool income) {
    if (income == income_) return;
    income_ = income;
    parent_.reset();
    emit changed();
}

// While icon_ is unset it equals no emoji, so picking even the default shown stores it, and it
// then stays when the type changes.
void CategoryEditorViewModel::pickIcon(const QString& emoji) {
    if (icon_ == emoji) return;
    icon_ = emoji;
    emit changed();
}

void CategoryEditorViewModel::setColor(const QString& hex) {
    if (hex == color_) return;
    color_ = hex;
    emit changed();
}

void CategoryEditorViewModel::setArchived(bool on) {
    if (on == archived_) return;
    archived_ = on;
    emit changed();
}

// The index counts entries of parentChoices, including the leading "None", whose empty value
// clears the parent.
void CategoryEditorViewModel::pickParent(int index) {
    const QVariantList choices = parentChoices();
    if (index < 0 || index >= choices.size()) return;
    const QString value = choices[index].toMap().value(QStringLiteral("value")).toString();
    if (value.isEmpty())
        parent_.reset();
    else
        parent_ = value;
    emit changed();
}

QCoro::Task<> CategoryEditorViewModel::_save() {
    return saveOrToast(Kind::categories, checked());
}

// Names must differ, ignoring case, among categories with the same type and parent, archived ones
// included. "Food" and "food" clash at the top level, but may exist under two different parents.
// The edited category is left out of the comparison, so it can keep its name.
std::variant<QString, Record> CategoryEditorViewModel::checked() const {
    const QString name = name_.trimmed();
    if (name.isEmpty()) return nameMissing;
    const QString editedId = category_ ? category_->syncId() : QString();
    for (const Category& c : services_->data().state()->categories()) {
        if (c.syncId() != editedId && c.name().compare(name, Qt::CaseInsensitive) == 0 &&
            c.isIncome() == income_ && c.parentSyncId() == parent_)
            return duplicateMessage(name);
    }

    // Starting from the stored map keeps the keys that aren't set below.
    OrderedJson map = category_ ? category_->data().toJson() : OrderedJson::object();
    map["name"] = name.toStdString();
    map["type"] = income_ ? "Income" : "Expense";
    // Null is written out, so a move to the top level replaces the parent copied from the stored
    // map.
    map["parentSyncId"] = parent_ ? OrderedJson(parent_->toStdString()) : OrderedJson(nullptr);
    // Writes the default too when no icon was picked, so the saved category has an icon of its
    // own.
    map["icon"] = shownIcon().toStdString();
    map["color"] = color_.toStdString();
    const QString words = keywords_.trimmed();
    map["keywords"] = words.isEmpty() ? OrderedJson(nullptr) : OrderedJson(words.toStdString());
    map["isArchived"] = archived_;
    // Not editable here: an existing category keeps its flag.
    map["isSystem"] = category_ ? category_->isSystem() : false;
    return Record::fromJson(map);
}

// Takes its arguments by value, so the coroutine owns them across the wait.
QCoro::Task<std::optional<QString>> CategoryEditorViewModel::askTarget(QString line, QList<Category> targets) {
    QPointer<CategoryEditorViewModel> self(this);
    sheetLine_ = line;
    sheetTargets_.clear();
    for (const Category& c : targets)
        sheetTargets_ << QVariantMap{{QStringLiteral("syncId"), c.syncId()},
                                     {QStringLiteral("name"), c.name()},
                                     {QStringLiteral("emoji"), c.icon().value_or(QString())},
                                     {QStringLiteral("colorHex"), c.color().value_or(QString())}};
    // Clears the answer of an earlier sheet, which would otherwise be left over from that run.
    sheetAnswer_.reset();
    sheetOpen_ = true;
    emit moveSheetChanged();
    while (self && sheetOpen_) co_await qCoro(this, &CategoryEditorViewModel::moveSheetClosed);
    // The loop also ends when the editor is gone, and then sheetAnswer_ can't be read.
    if (!self) co_return std::nullopt;
    co_return sheetAnswer_;
}

void CategoryEditorViewModel::finishMoveSheet(const QString& targetSyncId) {
    // Just the first answer counts; a close signal that follows a choice finds the sheet shut and
    // can't overwrite it.
    if (!sheetOpen_) return;
    // Both members are set before moveSheetClosed is emitted, because that signal resumes
    // askTarget, which reads them.
    sheetOpen_ = false;
    sheetAnswer_ = targetSyncId.isEmpty() ? std::nullopt : std::optional<QString>(targetSyncId);
    emit moveSheetChanged();
    emit moveSheetClosed();
}

QCoro::Task<> CategoryEditorViewModel::_delete() {
    QPointer<CategoryEditorViewModel> self(this);
    if (!category_) co_return;
    // Kept as a local so the delete callback captures the services and the keys, not the editor.
    AppServices* services = services_;
    // One snapshot serves the whole run, so the refusal, the sheet's counts, the targets and both
    // batches agree.
    const DataSet::Ptr set = services->data().state();
    const CategoryDeletion plan(*set, *category_);
    if (const auto refused = plan.refusal()) {
        services->pages().toast(*refused);
        co_return;
    }
    if (!plan.inUse()) {
        auto confirming =
            confirmDelete(plan.confirmTitle(), plan.confirmMessage(),
                          [services, keys = plan.removals()] { return services->data().deleteAll(keys); });
        // Declining leaves the editor open, as `done` isn't emitted.
        if (!co_await confirming) co_return;
        emit done(QVariant());
        co_return;
    }
    // In use: the move sheet asks instead, and the category's transactions move to the chosen one first.
    BusyWhile busy(*this);
    auto asking = askTarget(plan.sheetLine(), plan.targets());
    const std::optional<QString> target = co_await asking;
    if (!self || !target) co_return;
    // The id comes back from the page as a plain string, so it is matched against the offered
    // targets; one from inside the subtree would put the items in a category about to be deleted.
    const bool offered = std::any_of(plan.targets().begin(), plan.targets().end(),
                                     [&](const Category& c) { return c.syncId() == *target; });
    if (!offered) co_return;
    // For three transactions and one budget this saves four records. It is awaited before the
    // delete starts, so the order holds.
    auto moving = services->data().saveAll(plan.moves(*target));
    co_await moving;
    if (!self) co_return;
    auto deleting = services->data().deleteAll(plan.removals());
    co_await deleting;
    // The editor may have gone during either wait, so self is tested after each before a member or
    // signal is used.
    if (!self) co_return;
    emit done(QVariant());
}

} // namespace elmaro
