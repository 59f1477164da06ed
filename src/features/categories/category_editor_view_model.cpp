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

// Clears the busy flag however the action ends; what it raised still goes on to the error reporter.
struct BusyScope {
    QPointer<CategoryEditorViewModel> model;
    std::function<void()> clear;
    ~BusyScope() {
        if (model) clear();
    }
};

} // namespace

CategoryEditorViewModel::CategoryEditorViewModel(QObject* parent) : QObject(parent) {}

CategoryEditorViewModel::CategoryEditorViewModel(AppServices& services, bool income, std::optional<Category> category,
                                                 std::optional<QString> parentId, QObject* parent)
    : QObject(parent), services_(&services), startIncome_(income), category_(std::move(category)),
      parentId_(std::move(parentId)) {
    start();
}

void CategoryEditorViewModel::classBegin() { services_ = AppServices::of(this); }

void CategoryEditorViewModel::componentComplete() {
    if (services_) start();
}

QVariant CategoryEditorViewModel::categoryValue() const {
    return category_ ? categoryResult(*category_) : QVariant();
}

void CategoryEditorViewModel::setCategoryValue(const QVariant& value) {
    if (!started_) category_ = pickedCategory(value);
}

void CategoryEditorViewModel::setParentIdValue(const QVariant& value) {
    if (started_) return;
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) parentId_ = value.toString();
    else parentId_.reset();
}

void CategoryEditorViewModel::start() {
    if (started_) return;
    started_ = true;
    if (category_) {
        name_ = category_->name();
        keywords_ = category_->keywords().value_or(QString());
        income_ = category_->isIncome();
        parent_ = category_->parentSyncId();
        icon_ = category_->icon();
        color_ = category_->color().value_or(QString());
        archived_ = category_->isArchived();
        const QString id = category_->syncId();
        for (const Category& c : services_->data().state()->categories())
            if (c.parentSyncId() == id) hasChildren_ = true;
    } else {
        income_ = startIncome_;
        parent_ = parentId_;
    }
    if (!category_ || !category_->color())
        color_ = startIncome_ ? QStringLiteral("#16C172") : QStringLiteral("#F97316");
    // The page's bindings read the fields before its parts are complete.
    emit startedChanged();
    emit nameChanged();
    emit keywordsChanged();
    emit incomeChanged();
    emit iconChanged();
    emit colorChanged();
    emit archivedChanged();
    emit parentChoicesChanged();
    emit parentChanged();
    // The editor may open while the account is still read: its parents come with the rows.
    connect(&services_->data(), &DataController::changed, this, [this] {
        emit parentChoicesChanged();
        emit parentChanged();
    });
}

QString CategoryEditorViewModel::shownIcon() const { return icon_.value_or(defaultIcon(income_)); }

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
    emit nameChanged();
}

void CategoryEditorViewModel::setKeywords(const QString& text) {
    if (text == keywords_) return;
    keywords_ = text;
    emit keywordsChanged();
}

void CategoryEditorViewModel::setIncome(bool income) {
    if (income == income_) return;
    income_ = income;
    parent_.reset();
    emit incomeChanged();
    if (!icon_) emit iconChanged();
    emit parentChoicesChanged();
    emit parentChanged();
}

void CategoryEditorViewModel::pickIcon(const QString& emoji) {
    if (icon_ == emoji) return;
    icon_ = emoji;
    emit iconChanged();
}

void CategoryEditorViewModel::setColor(const QString& hex) {
    if (hex == color_) return;
    color_ = hex;
    emit colorChanged();
}

void CategoryEditorViewModel::setArchived(bool on) {
    if (on == archived_) return;
    archived_ = on;
    emit archivedChanged();
}

void CategoryEditorViewModel::pickParent(int index) {
    const QVariantList choices = parentChoices();
    if (index < 0 || index >= choices.size()) return;
    const QString value = choices[index].toMap().value(QStringLiteral("value")).toString();
    if (value.isEmpty()) parent_.reset();
    else parent_ = value;
    emit parentChanged();
}

void CategoryEditorViewModel::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    emit busyChanged();
}

void CategoryEditorViewModel::save() {
    if (busy_ || !services_) return;
    services_->detach(_save());
}

void CategoryEditorViewModel::deleteCategory() {
    if (busy_ || !services_ || !category_) return;
    services_->detach(_delete());
}

QCoro::Task<> CategoryEditorViewModel::_save() {
    QPointer<CategoryEditorViewModel> self(this);
    const QString name = name_.trimmed();
    if (name.isEmpty()) {
        services_->pages().toast(nameMissing);
        co_return;
    }
    const QString editedId = category_ ? category_->syncId() : QString();
    for (const Category& c : services_->data().state()->categories()) {
        if (c.syncId() != editedId && c.name().compare(name, Qt::CaseInsensitive) == 0 && c.isIncome() == income_ &&
            c.parentSyncId() == parent_) {
            services_->pages().toast(duplicateMessage(name));
            co_return;
        }
    }

    OrderedJson map = category_ ? category_->data().toJson() : OrderedJson::object();
    map["name"] = name.toStdString();
    map["type"] = income_ ? "Income" : "Expense";
    map["parentSyncId"] = parent_ ? OrderedJson(parent_->toStdString()) : OrderedJson(nullptr);
    map["icon"] = shownIcon().toStdString();
    map["color"] = color_.toStdString();
    const QString words = keywords_.trimmed();
    map["keywords"] = words.isEmpty() ? OrderedJson(nullptr) : OrderedJson(words.toStdString());
    map["isArchived"] = archived_;
    map["isSystem"] = category_ ? category_->isSystem() : false;

    setBusy(true);
    BusyScope busy{self, [this] { setBusy(false); }};
    auto saving = services_->data().save(Kind::categories, Record::fromJson(map));
    const QString id = co_await saving;
    if (!self) co_return;
    emit done(id);
}

QCoro::Task<std::optional<QString>> CategoryEditorViewModel::askTarget(QString line, QList<Category> targets) {
    QPointer<CategoryEditorViewModel> self(this);
    sheetLine_ = line;
    sheetTargets_.clear();
    for (const Category& c : targets)
        sheetTargets_ << QVariantMap{{QStringLiteral("syncId"), c.syncId()},
                                     {QStringLiteral("name"), c.name()},
                                     {QStringLiteral("emoji"), c.icon().value_or(QString())},
                                     {QStringLiteral("colorHex"), c.color().value_or(QString())}};
    sheetAnswer_.reset();
    sheetOpen_ = true;
    emit moveSheetChanged();
    while (self && sheetOpen_) co_await qCoro(this, &CategoryEditorViewModel::moveSheetClosed);
    if (!self) co_return std::nullopt;
    co_return sheetAnswer_;
}

void CategoryEditorViewModel::finishMoveSheet(const QString& targetSyncId) {
    if (!sheetOpen_) return;
    sheetOpen_ = false;
    sheetAnswer_ = targetSyncId.isEmpty() ? std::nullopt : std::optional<QString>(targetSyncId);
    emit moveSheetChanged();
    emit moveSheetClosed();
}

QCoro::Task<> CategoryEditorViewModel::_delete() {
    QPointer<CategoryEditorViewModel> self(this);
    if (!category_) co_return;
    AppServices* services = services_;
    setBusy(true);
    BusyScope busy{self, [this] { setBusy(false); }};
    const DataSet::Ptr set = services->data().state();
    const CategoryDeletion plan(*set, *category_);
    if (const auto refused = plan.refusal()) {
        services->pages().toast(*refused);
        co_return;
    }
    std::optional<QString> target;
    if (plan.inUse()) {
        auto asking = askTarget(plan.sheetLine(), plan.targets());
        target = co_await asking;
        if (!self || !target) co_return;
        const bool offered = std::any_of(plan.targets().begin(), plan.targets().end(),
                                         [&](const Category& c) { return c.syncId() == *target; });
        if (!offered) co_return;
    } else {
        auto asking = services->pages().confirm(plan.confirmTitle(), ConfirmOptions{plan.confirmMessage()});
        const bool yes = co_await asking;
        if (!self || !yes) co_return;
    }
    if (target) {
        auto moving = services->data().saveAll(plan.moves(*target));
        co_await moving;
        if (!self) co_return;
    }
    auto deleting = services->data().deleteAll(plan.removals());
    co_await deleting;
    if (!self) co_return;
    emit done(QVariant());
}

} // namespace elmaro
