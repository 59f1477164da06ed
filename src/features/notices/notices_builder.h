#pragma once
// The notices of one data set, in two steps: the drafts (every figure, stamp and title, which is where the
// budget figures are computed) once per snapshot, then the bodies, which only write the drafts' amounts in
// the display currency and honour the hide-amounts switch. A change of currency or of the switch
// rewrites the bodies without computing any figure again.

#include "data/finance/conversion.h"
#include "data/store/data_set.h"
#include "features/notices/notice.h"

#include <QDateTime>
#include <QString>

namespace elmaro {

struct NoticeDraft {
    enum class Kind { sms, bill, budget };
    Notice notice; // without its body
    Kind kind = Kind::sms;
    double amount = 0; // the bill's amount without its sign, or the budget's amount
    double spent = 0;  // the budget's spent sum
    QDateTime due;     // the bill's due date
    int daysLeft = 0;  // the budget period's days left
    QString currency;  // of amount and spent; empty for the display currency
    QString noRate;    // what the budget's spending left out for want of a rate
};

using NoticeDrafts = QList<NoticeDraft>;

// "2025-3-5": year, month and day without leading zeros.
QString noticeDay(const QDate& day);
// Empty while the data set is not loaded; else the SMS notice, the bills, then the budgets, whose spending
// over every wallet is converted into the display currency by `conversion` when one is given.
NoticeDrafts draftNotices(const DataSet& set, const Conversion* conversion = nullptr);
QString noticeBody(const NoticeDraft& draft, const QString& currency, bool hidden);
NoticeList writeNotices(const NoticeDrafts& drafts, const QString& currency, bool hidden);

} // namespace elmaro
