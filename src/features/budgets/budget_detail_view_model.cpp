#include "features/budgets/budget_detail_view_model.h"

#include "data/finance/finance_math.h"
#include "features/budgets/budget_display.h"
#include "features/budgets/budget_result.h"
#include "features/navigation/app_services.h"

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/BudgetEditor.qml")};

std::optional<Budget> budgetById(const DataSet& set, const QString& id) {
    if (id.isEmpty()) return std::nullopt;
    for (const Budget& b : set.budgets())
        if (b.syncId() == id) return b;
    return std::nullopt;
}
} // namespace

BudgetDetailViewModel::BudgetDetailViewModel(QObject* parent) : QObject(parent) {}

void BudgetDetailViewModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) connect(&services_->data(), &DataController::changed, this, &BudgetDetailViewModel::changed);
}

void BudgetDetailViewModel::setBudgetId(const QString& id) {
    if (id == budgetId_) return;
    budgetId_ = id;
    emit changed();
}

bool BudgetDetailViewModel::found() const {
    return services_ && budgetById(*services_->data().state(), budgetId_).has_value();
}

QString BudgetDetailViewModel::title() const {
    if (!services_) return {};
    const DataSet::Ptr set = services_->data().state();
    const auto b = budgetById(*set, budgetId_);
    return b ? budgetTitle(*set, *b) : QStringLiteral("Budget deleted");
}

QString BudgetDetailViewModel::periodText() const {
    if (!services_) return {};
    const DataSet::Ptr set = services_->data().state();
    const auto b = budgetById(*set, budgetId_);
    return b ? rangeLabel(FinanceMath::budgetRange(*b, set->clock())) : QString();
}

void BudgetDetailViewModel::edit() {
    if (!services_) return;
    const auto b = budgetById(*services_->data().state(), budgetId_);
    if (!b) return;
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("budget"), budgetValue(*b)}}));
}

} // namespace elmaro
