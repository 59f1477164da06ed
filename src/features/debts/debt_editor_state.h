#pragma once
// The debt editor's fields with their starting values and the record its save writes (or the toast of
// its one check). Amount and Monthly repayment open in the editors' plain amount form, cents kept, so a
// save that leaves them alone stores the debt unchanged.

#include "core/json/record.h"
#include "data/models/views.h"
#include "data/store/data_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>

namespace elmaro {

struct DebtEditorState {
    static inline const QString monthlyNotNumber = QStringLiteral("The monthly repayment is not a number.");
    bool _lent = false;
    QString _amount;
    std::optional<QString> _person;
    QString _name;
    std::optional<QString> _wallet;
    QDateTime _date;
    std::optional<QDate> _due;
    QString _monthly;
    QString _interest;
    QString _note;
    bool _settled = false;

    static DebtEditorState forNew(const DataSet& set, bool lent);
    static DebtEditorState forDebt(const DataSet& set, const Debt& debt);

    // "Interest %" as a plain decimal (blanks at both ends ignored), 0 when it does not read as one.
    static double interestOf(const QString& text);
    std::variant<QString, Record> saved(const DataSet& set, const std::optional<Record>& existing) const;
};

} // namespace elmaro
