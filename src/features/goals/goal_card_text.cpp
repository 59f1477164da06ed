/*
 * Prepares the texts and values of a goal's card. The saved amount is looked up once by the goal's
 * id and feeds the progress, the saved text and the monthly amount, so these agree. Amounts pass
 * through the view before they are formatted, while progress uses the unconverted figure.
 */
#include "features/goals/goal_card_text.h"

#include "core/utils/fmt.h"
#include "data/finance/goal_savings.h"
#include "features/goals/goal_rules.h"
#include "features/theme/color_from_hex.h"

#include <cmath>

namespace elmaro {

// Rounds to the nearest whole number, halves away from zero: 66.4 gives 66% and 99.5 already 100%.
QString goalPercentText(double progress) { return QString::number(std::lround(progress)) + QLatin1Char('%'); }

GoalCardText goalCardText(const Goal& goal, const GoalSavings& savings, const QDate& today,
                          const AmountView& view, const GoalMoney& money) {
    GoalCardText c;
    const double saved = savings.saved(goal.syncId());
    c.syncId = goal.syncId();
    c.name = goal.name();
    c.cover = goal.coverImage().value_or(QString());
    c.colorHex = goal.color().value_or(QString());
    c.icon = goal.icon().value_or(QString());
    c.color = colorFromHex(c.colorHex);
    c.highPriority = goal.priority() == QLatin1String("High");
    c.progress = goalProgress(goal, saved);
    c.percentText = goalPercentText(c.progress);
    c.savedText = money.full(view.of(saved));
    c.targetText = QStringLiteral("  of ") + money.compact(view.of(goal.targetAmount()));
    QStringList parts;
    if (const auto d = goal.deadline()) parts << QStringLiteral("By ") + Fmt::date(*d);
    if (const auto m = monthlyNeeded(goal, saved, today))
        parts << money.compact(view.of(*m)) + QStringLiteral("/month");
    // A part that is missing takes its separator with it, and without both the line is empty.
    c.line = parts.join(QStringLiteral(" \u00B7 "));
    return c;
}

} // namespace elmaro
