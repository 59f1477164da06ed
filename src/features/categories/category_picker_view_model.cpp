/*
 * Turns the picker's inputs and the app's current snapshot into the rows of its list. The setters
 * and the data controller's change signal lead to rebuild(), which does nothing until
 * componentComplete() has run with services in place. A choice leaves through done(), either
 * straight from a row or after the editor page returns an id that the current snapshot contains.
 */
#include "features/categories/category_picker_view_model.h"

#include "data/finance/finance_math.h"
#include "features/categories/category_result.h"
#include "features/navigation/app_services.h"

#include <QPointer>
#include <QUrl>

namespace elmaro {

CategoryPickerViewModel::CategoryPickerViewModel(QObject* parent) : QObject(parent), rows_(this) {}

CategoryPickerViewModel::CategoryPickerViewModel(AppServices& services, bool income, QString selectedId,
                                                 QObject* parent)
    : QObject(parent), services_(&services), income_(income), selectedId_(std::move(selectedId)), rows_(this) {
    componentComplete();
}

void CategoryPickerViewModel::classBegin() { services_ = AppServices::of(this); }

void CategoryPickerViewModel::componentComplete() {
    // Both ways of construction end here. The started_ flag keeps a second call from connecting
    // again, which would rebuild the rows twice per change.
    if (!services_ || started_) return;
    started_ = true;
    connect(&services_->data(), &DataController::changed, this, &CategoryPickerViewModel::rebuild);
    rebuild();
}

void CategoryPickerViewModel::rebuild() {
    // QML assigns properties before completion, so early setter calls only store their values and
    // the first rebuild uses them together.
    if (!started_) return;
    const DataSet::Ptr set = services_->data().state();
    // Holding the shared pointer keeps the counted snapshot alive, so its address cannot be reused
    // and comparing pointers is enough to spot stale counts.
    if (counted_ != set) {
        counted_ = set;
        usage_ = FinanceMath::categoryUsage(*set);
    }
    rows_.reset(CategoryTree::pickerRows(*set, usage_, income_, query_, byUsage_), selectedId_);
}

void CategoryPickerViewModel::setIncome(bool income) {
    if (income == income_) return;
    income_ = income;
    emit incomeChanged();
    rebuild();
}

void CategoryPickerViewModel::setSelectedId(const QString& id) {
    if (id == selectedId_) return;
    selectedId_ = id;
    emit selectedIdChanged();
    rebuild();
}

void CategoryPickerViewModel::setQuery(const QString& text) {
    if (text == query_) return;
    query_ = text;
    emit queryChanged();
    rebuild();
}

void CategoryPickerViewModel::setByUsage(bool on) {
    if (on == byUsage_) return;
    byUsage_ = on;
    emit byUsageChanged();
    rebuild();
}

void CategoryPickerViewModel::pick(int row) {
    if (row < 0 || row >= rows_.rows().size()) return;
    emit done(categoryResult(rows_.rows()[row].category));
}

void CategoryPickerViewModel::newCategory() {
    if (busy_ || !services_) return;
    // The task runs eagerly up to its first co_await, so busy_ is already set when this returns
    // and a repeated call is dropped.
    services_->detach(_newCategory());
}

QCoro::Task<> CategoryPickerViewModel::_newCategory() {
    QPointer<CategoryPickerViewModel> self(this);
    busy_ = true;
    emit busyChanged();
    auto editing = services_->pages().openPage(
        QUrl(editorPage), {{QStringLiteral("income"), income_}, {QStringLiteral("category"), QVariant()},
                           {QStringLiteral("parentId"), QVariant()}});
    const QVariant saved = co_await editing;
    // The view model may be destroyed while the editor is open; no member may be touched after the
    // wait until this check has passed.
    if (!self) co_return;
    busy_ = false;
    emit busyChanged();
    if (saved.typeId() != QMetaType::QString) co_return;
    const auto& byId = services_->data().state()->categoryById();
    const auto found = byId.constFind(saved.toString());
    // Whatever type the user gave it in the editor.
    if (found != byId.constEnd()) emit done(categoryResult(*found));
}

} // namespace elmaro
