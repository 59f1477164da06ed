#pragma once
// The save behind the add-money sheet, shared by the goals page and the goal detail page: one entry (and
// the reached flag) in one batch. Gives the toast to show, which the caller shows only while it is shown.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

[[nodiscard]] QCoro::Task<std::optional<QString>> saveGoalEntry(AppServices& services, UiServices& ui, QString goalId,
                                                                bool withdraw, QString amount, QString note);
// The sheet's title: "Add to " or "Withdraw from " + the goal's name.
QString goalSheetTitle(const QString& name, bool withdraw);

} // namespace elmaro
