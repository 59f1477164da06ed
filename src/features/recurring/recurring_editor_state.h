#pragma once
// The recurring editor's fields with their starting values, and the record its save writes (or the
// first check that fails, as the toast's text). The save starts from a copy of the stored map, so keys
// the editor does not know survive; an unlisted frequency or reminder stays as it was read.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/models/recurring.h"
#include "data/store/data_set.h"

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

namespace elmaro {

struct RecurringEditorState {
    QString _amount;
    std::optional<QString> _category;
    QString _name;
    std::optional<QString> _wallet;
    QString _interval = QStringLiteral("1");
    QString _frequency = QStringLiteral("Monthly");
    QDate _next;
    std::optional<QDate> _end;
    bool _bill = false;
    int _remind = 2;
    bool _auto = true;
    bool _active = true;
    QString _note;

    static RecurringEditorState forNew(bool isBill, const DataSet& set, const Clock& clock);
    static RecurringEditorState forItem(const Recurring& item, const DataSet& set, const Clock& clock);

    // The map to save over `existing` (none for a new item), or the text of the first failed check.
    std::variant<QString, Record> saved(const std::optional<Record>& existing, const DataSet& set) const;
};

// "<n> recorded · last <date>" of the live transactions the item recorded (by "recurringSyncId"); empty
// when it recorded none.
QString recordedLine(const DataSet& set, const QString& recurringSyncId);

// The six reminder choices in their order, and how each reads.
inline constexpr int remindChoices[] = {0, 1, 2, 3, 5, 7};
QString remindLabel(int days);

} // namespace elmaro
