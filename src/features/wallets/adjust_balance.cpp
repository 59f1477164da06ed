/*
 * Corrects a wallet's balance by recording the gap between the known figure and the one typed in.
 * The caller takes the starting figure from balanceForAdjustment() and passes it to
 * adjustBalance(), which asks, checks, finds the category and saves, in that order. Each early
 * exit comes before the save, so a refused or cancelled adjustment leaves no record.
 */
#include "features/wallets/adjust_balance.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/finance_math.h"
#include "features/navigation/app_services.h"

namespace elmaro {

double balanceForAdjustment(const DataSet& set, const QString& walletSyncId) {
    // A wallet without an entry among the balances counts as 0.
    return FinanceMath::walletBalances(set, set.clock().today()).value(walletSyncId, 0.0);
}

std::optional<Category> adjustmentCategory(const DataSet& set) {
    // Two passes, so that a category of the right type wins even when one with the right name
    // stands before it.
    for (const Category& c : set.categories())
        if (c.isAdjustment()) return c;
    for (const Category& c : set.categories())
        if (c.name() == QLatin1String("Adjust Balance")) return c;
    return std::nullopt;
}

// The wallet and the page pointer are taken by value, since they are needed after the waits. The
// services are held by reference and must outlive the whole adjustment.
QCoro::Task<> adjustBalance(AppServices& services, QPointer<QObject> page, Wallet wallet, double balance) {
    auto asking = services.pages().promptText(QStringLiteral("Balance now"),
                                              QStringLiteral("Actual balance of ") + wallet.name(),
                                              plainAmount(balance), Qt::ImhFormattedNumbersOnly);
    const std::optional<QString> answer = co_await asking;
    if (!answer) co_return;
    const std::optional<double> value = Fmt::evaluate(*answer);
    if (!value) {
        if (page) services.pages().toast(QStringLiteral("That is not a number."));
        co_return;
    }
    // With 12.2 known and 12.3 typed, plain subtraction leaves a tiny tail after 0.1, and rounding
    // removes it. A gap under half a cent becomes 0 and ends below without a record.
    const double difference = roundCents(*value - balance);
    // The difference is stored as a transaction, so it too must be an amount a field would take.
    if (!withinLargestAmount(*value) || !withinLargestAmount(difference)) {
        if (page) services.pages().toast(largestAmountMessage());
        co_return;
    }
    if (difference == 0) co_return;
    const auto category = adjustmentCategory(*services.data().state());
    if (!category) {
        if (page) services.pages().toast(QStringLiteral("Sync first to get the \"Adjust Balance\" category."));
        co_return;
    }
    OrderedJson map = OrderedJson::object();
    // Signed: going from 1200 to 1150.50 stores -49.50.
    map["amount"] = difference;
    map["date"] = isoString(services.clock().now()).toStdString();
    map["categorySyncId"] = category->syncId().toStdString();
    map["walletSyncId"] = wallet.syncId().toStdString();
    map["note"] = "Balance adjustment";
    map["excludeFromReport"] = true;
    auto saving = services.data().save(QStringLiteral("transactions"), Record::fromJson(map));
    co_await saving;
    // The record is saved even if the page closed during the wait; only the message depends on the
    // page.
    if (page)
        services.pages().toast(QStringLiteral("Balance adjusted by ") + Fmt::signedMoney(wallet.currency(), difference) +
                               QLatin1Char('.'));
}

} // namespace elmaro
