/*
 * Keeps the screen's rows in step with the store and opens the pages its tiles lead to. QML drives
 * the start: classBegin finds the services, the properties are assigned, then componentComplete
 * subscribes to the store and builds the first rows. From then on a data change or a flipped
 * switch leads to rebuild, which filters the current snapshot into rows_. Taps come in through
 * open and newCategory, which turn a row into page properties and hand them to push.
 */
#include "features/categories/categories_screen_view_model.h"

#include "data/finance/finance_math.h"
#include "features/categories/category_picker_view_model.h"
#include "features/categories/category_result.h"
#include "features/navigation/app_services.h"

#include <QUrl>

namespace elmaro {

CategoriesScreenViewModel::CategoriesScreenViewModel(QObject* parent) : QObject(parent), rows_(this) {}

// With the services passed in there is no QML engine to finish the object, so the constructor does
// it itself.
CategoriesScreenViewModel::CategoriesScreenViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services), rows_(this) {
    componentComplete();
}

void CategoriesScreenViewModel::classBegin() { services_ = AppServices::of(this); }

void CategoriesScreenViewModel::componentComplete() {
    // A second pass would connect `changed` again and rebuild twice for each change.
    if (!services_ || started_) return;
    started_ = true;
    connect(&services_->data(), &DataController::changed, this, &CategoriesScreenViewModel::rebuild);
    rebuild();
}

void CategoriesScreenViewModel::rebuild() {
    // QML assigns the switches before componentComplete, so their setters can get here early; the
    // flag values are kept and the first real rebuild uses them.
    if (!started_) return;
    const DataSet::Ptr set = services_->data().state();
    // Usage depends on the snapshot alone, so flipping a switch reuses the counts. Comparing
    // pointers is enough because counted_ keeps its snapshot alive, and a new one can't turn up at
    // the same address.
    if (counted_ != set) {
        counted_ = set;
        usage_ = FinanceMath::categoryUsage(*set);
    }
    rows_.reset(CategoryTree::screenRows(*set, usage_, showIncome_, showArchived_));
}

void CategoriesScreenViewModel::setShowIncome(bool on) {
    if (on == showIncome_) return;
    showIncome_ = on;
    emit showIncomeChanged();
    rebuild();
}

void CategoriesScreenViewModel::setShowArchived(bool on) {
    if (on == showArchived_) return;
    showArchived_ = on;
    emit showArchivedChanged();
    rebuild();
}

// Uses services_ unchecked, so callers test it first.
void CategoriesScreenViewModel::push(const QString& page, QVariantMap properties) {
    auto opening = services_->pages().openPage(QUrl(page), std::move(properties));
    services_->detach(std::move(opening));
}

void CategoriesScreenViewModel::open(int row, const QString& action) {
    if (!services_ || row < 0 || row >= rows_.rows().size()) return;
    const CategoryRow& r = rows_.rows()[row];
    const Category& c = r.category;
    if (action == QLatin1String("edit")) {
        // No parentId here: for an existing category the editor reads the parent from the category
        // itself.
        push(CategoryPickerViewModel::editorPage, {{QStringLiteral("income"), c.isIncome()},
                                                   {QStringLiteral("category"), categoryResult(c)},
                                                   {QStringLiteral("parentId"), QVariant()}});
    } else if (action == QLatin1String("sub")) {
        // A child can't be a parent, which keeps the tree at two levels.
        if (r.child) return;
        push(CategoryPickerViewModel::editorPage, {{QStringLiteral("income"), c.isIncome()},
                                                   {QStringLiteral("category"), QVariant()},
                                                   {QStringLiteral("parentId"), c.syncId()}});
    } else if (action == QLatin1String("tx")) {
        push(transactionsPage, {{QStringLiteral("categoryId"), c.syncId()}, {QStringLiteral("title"), c.name()}});
    }
}

void CategoriesScreenViewModel::newCategory() {
    if (!services_) return;
    // The new category starts with the type currently listed.
    push(CategoryPickerViewModel::editorPage, {{QStringLiteral("income"), showIncome_},
                                               {QStringLiteral("category"), QVariant()},
                                               {QStringLiteral("parentId"), QVariant()}});
}

} // namespace elmaro
