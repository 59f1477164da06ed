#pragma once
// The balance adjustment: asks for the wallet's real balance and saves one transaction for the
// difference, excluded from every report, in the account's adjustment category. `page` is the calling
// page: once it is gone nothing more is shown.

#include "data/models/category.h"
#include "data/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>

namespace elmaro {

class AppServices;
class DataSet;

// The balance the adjustment starts from and compares with: as of today, so future-dated records
// stay out of the correction.
double balanceForAdjustment(const DataSet& set, const QString& walletSyncId);
// The first category of type "Adjustment", else the first named "Adjust Balance", archived ones included.
std::optional<Category> adjustmentCategory(const DataSet& set);

[[nodiscard]] QCoro::Task<> adjustBalance(AppServices& services, QPointer<QObject> page, Wallet wallet,
                                          double balance);

} // namespace elmaro
