#include "features/notices/notices_builder.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "data/finance/finance_math.h"
#include "features/kit/money.h"
#include "features/theme/app_colors.h"

#include <cmath>
#include <exception>

namespace elmaro {

namespace {

const QString messagesPage = QStringLiteral("MessagesScreen.qml");
const QString recurringPage = QStringLiteral("RecurringScreen.qml");
const QString budgetsPage = QStringLiteral("BudgetsScreen.qml");

QString plural(int n, const QString& word) {
    return QString::number(n) + u' ' + word + (n == 1 ? QString() : QStringLiteral("s"));
}

std::optional<NoticeDraft> smsDraft(const DataSet& set) {
    const int n = set.pendingMessageCount();
    if (n <= 0) return std::nullopt;
    NoticeDraft d;
    d.kind = NoticeDraft::Kind::sms;
    d.notice.id = QStringLiteral("sms");
    for (const PendingMessage& m : set.messages()) {
        if (m.isPending()) {
            d.notice.stamp = m.syncId();
            break;
        }
    }
    d.notice.title = plural(n, QStringLiteral("money message")) + QStringLiteral(" to review");
    d.notice.icon = NoticeIcon::sms;
    d.notice.color = AppColors::brand;
    d.notice.page = messagesPage;
    return d;
}

std::optional<NoticeDraft> billDraft(const DataSet& set, const Recurring& item, const QDate& today) {
    if (!item.isActive()) return std::nullopt;
    const std::optional<QDateTime> due = item.nextDueDate();
    if (!due) return std::nullopt;
    // Calendar days, so a daylight-saving change in between is not a day short.
    const int days = daysBetween(today, due->date());
    if (days > 2) return std::nullopt;
    const QString state = days < 0 ? QStringLiteral("overdue") : days == 0 ? QStringLiteral("today") : QStringLiteral("soon");
    const QString name = item.name();
    NoticeDraft d;
    d.kind = NoticeDraft::Kind::bill;
    d.notice.id = QStringLiteral("bill:") + item.syncId();
    d.notice.stamp = noticeDay(due->date()) + u':' + state;
    if (days < 0)
        d.notice.title = name + QStringLiteral(" is overdue");
    else if (days == 0)
        d.notice.title = name + QStringLiteral(" is due today");
    else
        d.notice.title = name + QStringLiteral(" is due ") +
                         (days == 1 ? QStringLiteral("tomorrow") : QStringLiteral("in %1 days").arg(days));
    d.notice.icon = NoticeIcon::receipt;
    d.notice.color = days < 0 ? AppColors::red : AppColors::amber;
    d.notice.page = recurringPage;
    d.amount = std::abs(item.amount());
    d.currency = amountCurrencyOf(set, item.walletSyncId(), std::nullopt);
    d.due = *due;
    return d;
}

QString budgetName(const DataSet& set, const Budget& budget) {
    if (auto name = budget.name()) return *name;
    if (auto category = budget.categorySyncId()) {
        const auto& byId = set.categoryById();
        if (auto it = byId.constFind(*category); it != byId.constEnd()) return it->name();
    }
    return QStringLiteral("A budget");
}

std::optional<NoticeDraft> budgetDraft(const DataSet& set, const Budget& budget, const QDateTime& now,
                                       const Conversion* conversion) {
    const BudgetFigures figures = FinanceMath::budgetFigures(set, budget, conversion);
    if (!figures.range.contains(now)) return std::nullopt;
    const double amount = figures.amount;
    if (!(amount > 0)) return std::nullopt;
    const double ratio = figures.spent / amount;
    if (ratio < 0.9) return std::nullopt;
    const bool over = ratio >= 1;
    const QString name = budgetName(set, budget);
    NoticeDraft d;
    d.kind = NoticeDraft::Kind::budget;
    d.notice.id = QStringLiteral("budget:") + budget.syncId();
    d.notice.stamp = noticeDay(figures.range.start().date()) + u':' + (over ? QStringLiteral("over") : QStringLiteral("near"));
    d.notice.title = over ? name + QStringLiteral(" is over budget")
                          : name + QStringLiteral(" is ") + QString::number(std::llround(100 * ratio)) +
                                QStringLiteral("% spent");
    d.notice.icon = NoticeIcon::pieChart;
    d.notice.color = over ? AppColors::red : AppColors::orange;
    d.notice.page = budgetsPage;
    d.amount = amount;
    d.spent = figures.spent;
    d.daysLeft = figures.daysLeft;
    d.currency = figures.currency;
    d.noRate = figures.noRate;
    return d;
}

} // namespace

QString noticeDay(const QDate& day) { return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day()); }

NoticeDrafts draftNotices(const DataSet& set, const Conversion* conversion) {
    NoticeDrafts out;
    if (!set.loaded()) return out;
    const QDateTime now = set.clock().now();
    const QDate today = now.date();
    if (auto sms = smsDraft(set)) out.append(std::move(*sms));
    for (const Recurring& item : set.recurring())
        if (auto bill = billDraft(set, item, today)) out.append(std::move(*bill));
    for (const Budget& budget : set.budgets()) {
        // One budget that cannot be figured does not hide the others.
        try {
            if (auto draft = budgetDraft(set, budget, now, conversion)) out.append(std::move(*draft));
        } catch (const std::exception&) {
        }
    }
    return out;
}

QString noticeBody(const NoticeDraft& d, const QString& display, bool hidden) {
    const QString& currency = d.currency.isEmpty() ? display : d.currency;
    switch (d.kind) {
    case NoticeDraft::Kind::sms:
        return QStringLiteral("Tick, fix and post them as transactions.");
    case NoticeDraft::Kind::bill:
        return money(currency, hidden, d.amount) + QStringLiteral(" \u00b7 ") + Fmt::date(d.due);
    case NoticeDraft::Kind::budget:
        return money(currency, hidden, d.spent) + QStringLiteral(" of ") + money(currency, hidden, d.amount) +
               QStringLiteral(" \u00b7 ") + plural(d.daysLeft, QStringLiteral("day")) +
               QStringLiteral(" left") +
               (d.noRate.isEmpty() ? QString() : QStringLiteral(" \u00b7 ") + d.noRate);
    }
    return {};
}

NoticeList writeNotices(const NoticeDrafts& drafts, const QString& currency, bool hidden) {
    NoticeList out;
    out.reserve(drafts.size());
    for (const NoticeDraft& d : drafts) {
        Notice n = d.notice;
        n.body = noticeBody(d, currency, hidden);
        out.append(std::move(n));
    }
    return out;
}

} // namespace elmaro
