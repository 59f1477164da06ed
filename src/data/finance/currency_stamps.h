#pragma once
// Budgets, goals, debts and events written before they kept the currency of their amount read it in the
// display currency of the moment, so switching the display currency relabelled them. Once per account, when
// this version first opens it, each such record is stamped with the currency it was shown in until then: its
// wallet's, else the display currency in force. From then on its amount means what the user entered.

#include "data/store/data_set.h"
#include "data/store/record_change.h"

#include <QString>
#include <vector>

namespace elmaro {

// The stamped copies of the live budgets, goals, debts and events without a "currency"; empty when none lacks
// one.
std::vector<RecordChange> currencyStamps(const DataSet& set);

// The device preference that marks an account as stamped.
QString currencyStampsKey(const QString& account);

} // namespace elmaro
