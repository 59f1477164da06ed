#pragma once
// The home dashboard's figures and texts, computed from one snapshot at the snapshot clock's now: the
// page's shared figures (balances once, the total from them, this month's income and expense once),
// then what each card shows. Pure functions, so the tests pin the date and the page only formats money
// with the hide-amounts switch; money reaches the texts through the caller's formatter.

#include "data/finance/conversion.h"
#include "data/finance/range.h"
#include "data/finance/trend_point.h"
#include "data/models/lookups.h"
#include "data/models/me.h"
#include "data/models/views.h"
#include "data/store/data_set.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace elmaro::home {

using MoneyText = std::function<QString(double)>;

// The figures the page computes once per rebuild and hands to its cards.
struct PageFigures {
    QDateTime now;
    QHash<QString, double> balances;
    QString currency;    // the display currency: of the total and the month's figures
    double total = 0;
    double income = 0;   // this month
    double expense = 0;  // this month, a positive sum
    QString noRate;      // beside the total: the currencies it had to leave out
    QString monthNoRate; // beside the month's figures: the currencies no rate converts
    int billsDue = 0;
    int pending = 0;
    QString name;                       // the user's first name, "there" without a user
    std::optional<QString> displayName; // none without a user

    static PageFigures of(const DataSet& set, const Lookups& lookups, const std::optional<Me>& me);
};

// The included, not archived wallets' balances from the map, converted into the display currency.
ConvertedSum totalOf(const DataSet& set, const Conversion& conversion, const QHash<QString, double>& balances);
// Active items with a next due date not after now plus seven days (overdue ones too).
int billsDue(const DataSet& set, const QDateTime& now);

// The header and the SMS banner.
QString greetingLine(const QString& greeting, const QString& name);
QString billsLine(int billsDue);
QString avatarText(const QString& name, const std::optional<QString>& displayName);
QString smsTitle(int count);
QString smsSubtitle(int count);

// The balance card's featured wallet: the highest balance among included, not archived wallets, ties
// going to the wallet that comes first in the snapshot's order; balances in other currencies compared as
// `conversion` converts them (one without a rate by its own figure).
std::optional<Wallet> featuredWallet(const DataSet& set, const QHash<QString, double>& balances,
                                     const Conversion* conversion = nullptr);
// "•••• " and the last four characters, an empty text without a number.
QString accountLine(const std::optional<QString>& accountNumber);

// The month report card.
struct ReportFigures {
    QList<TrendPoint> points;
    std::optional<double> difference; // percent against the usual pace at today
    double top = 1.15;                // of the value axis
    std::vector<int> labelDays;       // 1, every 7 after it, the last
    double incomeLast = 0;
    double expenseLast = 0;
};
ReportFigures reportFigures(const DataSet& set, const QDateTime& now, const Conversion* conversion = nullptr);
std::optional<double> usualDifference(const QList<TrendPoint>& points, int today);
QString comparisonText(double difference);
double trendTop(const QList<TrendPoint>& points);
std::vector<int> trendLabelDays(int daysInMonth);
// The month before the one holding `today` (January gives December of the year before).
Range lastMonth(const QDate& today);

// The recent transactions card: the first five transactions.
struct RecentRow {
    Txn txn;
    QString title, subtitle, walletName;
    std::optional<QString> emoji, color, label;
    double amount = 0;
    QString currency; // the wallet's; empty for the display currency
};
std::vector<RecentRow> recentRows(const DataSet& set);

// The upcoming bills card: active items due within 14 days, earliest first (ties keep the snapshot's
// order), the first four.
struct UpcomingRow {
    QString emoji, label, title, subtitle;
    std::optional<QString> color;
    bool overdue = false;
    Money amount; // in the item's wallet's currency
};
std::vector<UpcomingRow> upcomingRows(const DataSet& set, const QDateTime& now);

// The top spending card: the first five slices of this month or this week.
Range topRange(const DataSet& set, const QDateTime& now, bool month);
struct TopRow {
    std::optional<QString> categoryId; // none for "Other": the row answers no tap
    QString title;
    std::optional<QString> emoji, color;
    QString label;
    double amount = 0;
    double percent = 0;
};
std::vector<TopRow> topRows(const DataSet& set, const QDateTime& now, bool month,
                            const Conversion* conversion = nullptr);
QString percentText(double percent);

// The running budgets card: current budgets by percent used, highest first, the first four.
struct BudgetRow {
    QString title, emoji, label;
    std::optional<QString> color;
    double limit = 0, spent = 0, percent = 0;
    QString currency; // of limit and spent
    QString noRate;
};
std::vector<BudgetRow> budgetRows(const DataSet& set, const Conversion* conversion = nullptr);
// "<left> left", or "Over <excess>" when spent passed the limit (`over` tells which).
QString budgetLeftText(const BudgetRow& row, const std::function<QString(const Money&)>& money,
                       bool* over = nullptr);

// The spending insight card.
struct Insight {
    double pace = 0;     // this month's spending per day so far
    double lastPace = 0; // last month's per day
    std::optional<double> change; // percent, none without spending last month
    bool lower() const { return change && *change < 0; }
    double ringPercent() const;
    QString ringText() const;
    QString compareText(const MoneyText& money) const;
};
// Last month's spending comes from the report card's figures, so the page reads it once.
Insight insight(const QDate& today, double monthExpense, double lastMonthExpense);

} // namespace elmaro::home
