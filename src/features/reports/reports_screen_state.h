#pragma once
// The reports page's own state: which month or year is shown, for which wallet, expense or income by
// category and the selected donut slice; and the period that state names. Plain values, so the page's
// rules are tested without a window.

#include "data/finance/range.h"

#include <QDate>
#include <QString>
#include <optional>

namespace elmaro {

enum class ReportSpan { month, year };

struct ReportsScreenState {
    ReportSpan span = ReportSpan::month;
    QDate anchor;                    // the 1st of the shown month, or 1 January of the shown year
    std::optional<QString> walletId; // none for all wallets
    bool showIncome = false;
    int touched = -1;                // the selected donut slice, -1 for none

    // The current month, all wallets, expense, nothing selected.
    static ReportsScreenState start(const QDate& today);

    Range range() const;
    // "MMMM yyyy" of the anchor in a month, the year's number in a year.
    QString label() const;
    bool atPresent(const QDate& today) const;

    // Moves the period by `delta` months or years and clears the selection; no lower limit.
    void step(int delta);
    // Month goes to the current month, Year to the anchor's year; the selection stays.
    void chooseSpan(ReportSpan to, const QDate& today);
    // Flips expense and income and clears the selection.
    void flipCategories();
};

} // namespace elmaro
