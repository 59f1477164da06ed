/*
 * Runs the round trip from an editor's category field to the picker page and back. pickCategory
 * decides whether a pick may start and detaches the task; the task opens the picker on the current
 * choice, waits for its result and passes the picked id to the subclass through chooseCategory.
 */
#include "features/categories/category_chip_editor.h"

#include "features/categories/category_result.h"
#include "features/navigation/app_services.h"

#include <QPointer>

namespace elmaro {

namespace {
const QUrl categoryPicker{QStringLiteral("qrc:/qt/qml/Elmaro/CategoryPickerScreen.qml")};
} // namespace

CategoryChipEditor::CategoryChipEditor(ChipFallback fallback, int redraws, QObject* parent)
    : EditorViewModel(redraws, parent), fallback_(std::move(fallback)) {}

CategoryChipEditor::CategoryChipEditor(ChipFallback fallback, AppServices& services, UiServices* ui,
                                       int redraws, QObject* parent)
    : EditorViewModel(services, ui, redraws, parent), fallback_(std::move(fallback)) {}

void CategoryChipEditor::pickCategory() {
    if (!services_ || picking_ || !picks()) return;
    services_->detach(pickCategoryTask());
}

QCoro::Task<> CategoryChipEditor::pickCategoryTask() {
    // The editor may be destroyed while the picker is open, so after the wait no member is touched
    // until this has been checked.
    QPointer<CategoryChipEditor> self(this);
    // Set before the task first suspends, so a second tap is turned away in pickCategory.
    picking_ = true;
    const std::optional<QString> chosen = chosenCategory();
    const Picker opening = picker();
    auto picking = services_->pages().openPage(
        categoryPicker, {{QStringLiteral("income"), opening.income},
                         {QStringLiteral("selectedId"), chosen ? QVariant(*chosen) : QVariant()},
                         {QStringLiteral("showTypeToggle"), opening.typeToggle}});
    const QVariant result = co_await picking;
    if (!self) co_return;
    picking_ = false;
    // A result without a category leaves the earlier choice as it was.
    if (const auto picked = pickedCategory(result)) chooseCategory(picked->syncId());
}

} // namespace elmaro
