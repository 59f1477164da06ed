#pragma once
// The payment sheet of one debt: what it proposes when it opens (taken from the snapshot at that moment)
// and the batch that "Record" writes. The proposal keeps cents (min(repayment, remaining) in the editors'
// plain form), so recording it unchanged settles a remainder with cents without paying more than is owed.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/models/views.h"
#include "data/store/data_set.h"
#include "data/store/record_change.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace elmaro {

struct DebtPaymentWrite {
    std::vector<RecordChange> changes; // the payment, then the settled debt when it settles
    double amount = 0;
    bool settles = false;
};

struct DebtPaymentDraft {
    QString debtSyncId;
    double remaining = 0;
    QString amount;
    std::optional<QString> wallet;
    QDateTime date;
    QString note;

    static DebtPaymentDraft of(const DataSet& set, const Debt& debt);
    // A picked day replaces the moment, at midnight.
    void pickDay(const QDate& day);
    // The toast of a refused amount, or the batch to write.
    std::variant<QString, DebtPaymentWrite> written(const Debt& debt) const;
};

} // namespace elmaro
