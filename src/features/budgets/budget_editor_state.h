#pragma once
// The budget editor's fields and rules without the page: the starting values of a new or an existing
// budget, the period and start-day rules, the budget the preview line measures, the checks and the map a
// save writes (a copy of the record with the editor's keys set, blanks written as null).
// A whole-year budget of a month-based period (stored with "month" 0) keeps month 0 until the period or
// the start is changed, so an untouched save does not turn it into a one-month budget.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/models/budget.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace elmaro {

struct BudgetEditorState {
    QString _amount;
    QString _name;
    std::optional<QString> _category;
    std::optional<QString> _wallet;
    QString _period = QStringLiteral("Monthly");
    QDate _start;
    std::optional<QDate> _end;
    bool _repeat = true;
    bool _rollover = false;
    bool _wholeYear = false; // the stored month 0 still holds
    QString _currency; // the amount's: its wallet's, else the one it was entered in; written as "currency"

    static BudgetEditorState forNew(const Clock& clock);
    static BudgetEditorState forBudget(const Budget& budget, const Clock& clock);

    // The period chosen in the list: the start and the end proposed for it; repeat and roll-over stay.
    void _setPeriod(const QString& period, const QDate& today, int firstDayOfWeek);
    // A day chosen in the start picker: the 1st of its month for "Monthly", 1 January for "Yearly".
    void _pickStart(const QDate& day);
    void pickEnd(const QDate& day) { _end = day; }

    bool isCustom() const { return _period == QLatin1String("Custom"); }
    // The "month" written: 0 for "Yearly" and for a whole-year budget kept as it was stored.
    int month() const;
    // The budget of the fields (no roll-over), for the date button's label and the preview line.
    Budget preview() const;

    static inline const QString amountMissing = QStringLiteral("Enter the budget amount.");
    static inline const QString endMissing = QStringLiteral("Pick an end date after the start.");
    // The record to save over `stored` (empty for a new budget), or the message that stops the save.
    std::variant<QString, Record> saved(const std::optional<Record>& stored) const;
};

} // namespace elmaro
