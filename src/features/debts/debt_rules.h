#pragma once
// The rules of the debts pages, pure functions of a snapshot and its clock: which debts are open, the
// page's two lists and totals, a tile's texts, a debt's figures and fact rows, and the texts of rates and
// repayment plans. Sums come from DebtSums, so a page of many debts reads the payments once.

#include "data/finance/conversion.h"
#include "data/finance/debt_sums.h"
#include "data/models/views.h"
#include "data/store/data_set.h"

#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace elmaro {

struct DebtFigures {
    double paid = 0;
    double remaining = 0;
    double percent = 0; // paid / amount × 100, 0 without an amount; may pass 100
};

struct DebtLists {
    QList<Debt> open;    // of the side, by due date (undated as 1 January 2100), ties in snapshot order
    QList<Debt> settled; // of the side, in snapshot order
    // Remaining over every open borrowed and every open lent debt, each converted into the display currency.
    Money youOwe;
    Money owedToYou;
    QString youOweNoRate, owedToYouNoRate; // what each left out for want of a rate

    static DebtLists of(const DataSet& set, bool lentSide, const Conversion& conversion);
};

// One tile of the debts page.
struct DebtTileText {
    QString syncId;
    QString initials;
    QString name;
    QString line;
    bool overdue = false;
    bool lent = false;
    QString remainingText;
    QString ofText;
    double percent = 0;
};

// How amounts are written: `full` plain, `compact` in the compact form.
struct DebtMoney {
    std::function<QString(const Money&)> full;
    std::function<QString(const Money&)> compact;
};

// One fact row of a debt's page.
struct DebtFact {
    QString icon;
    QString first;
    QString second;
};

class DebtRules {
public:
    DebtRules() = delete;

    static inline const QColor lentColor{0xFF16C172u};
    static inline const QColor borrowedColor{0xFFEF6F6Cu};
    static QColor colorOf(const Debt& debt) { return debt.isLent() ? lentColor : borrowedColor; }

    static DebtFigures figures(const DebtSums& sums, const Debt& debt);
    // Not marked settled and something remains.
    static bool isOpen(const DebtSums& sums, const Debt& debt);
    static bool isOpen(const DataSet& set, const Debt& debt) { return isOpen(*DebtSums::of(set), debt); }
    // Open and due before today's day.
    static bool isOverdue(const DebtSums& sums, const Debt& debt, const QDate& today);

    // A debt's amounts as its pages show them (Conversion::viewOf).
    static AmountView viewOf(const Debt& debt, const Conversion& conversion) {
        return conversion.viewOf(debt.walletSyncId(), debt.currency());
    }
    static DebtTileText tile(const DataSet& set, const DebtSums& sums, const Debt& debt,
                             const Conversion& conversion, const DebtMoney& money);
    static QList<DebtFact> facts(const DataSet& set, const DebtSums& sums, const Debt& debt,
                                 const Conversion& conversion, const DebtMoney& money);

    // "12.0% interest", "12.5% interest".
    static QString interestText(double rate);
    // remaining / monthly rounded up; up to about 10^14 (the largest amount paid a cent at a time).
    static std::int64_t paymentsLeft(double remaining, double monthly);
    static QString paymentsLeftText(std::int64_t n);
};

} // namespace elmaro
