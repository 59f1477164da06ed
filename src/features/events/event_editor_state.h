#pragma once
// The event editor's fields with their starting values and the record its save writes (or the toast of
// its checks). The budget opens in the editors' plain amount form, cents kept (1500.75), so a save
// that leaves the field alone stores the budget unchanged.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/models/money_event.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

namespace elmaro {

struct EventEditorState {
    static inline const QString budgetNotNumber = QStringLiteral("The budget is not a number.");
    QString _icon = QStringLiteral("\U0001F389");
    QString _name;
    QDateTime _start;
    std::optional<QDate> _end;
    QString _budget;
    QString _note;
    bool _done = false;
    QString _currency; // the budget's: the one it was entered in, else the display currency; written as
                       // "currency"

    static EventEditorState forNew(const Clock& clock);
    static EventEditorState forEvent(const MoneyEvent& event, const Clock& clock);

    std::variant<QString, Record> saved(const std::optional<Record>& existing) const;
};

} // namespace elmaro
