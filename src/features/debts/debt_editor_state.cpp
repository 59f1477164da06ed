/*
 * Fills the debt editor's fields, either with defaults or from a stored debt, and turns them back
 * into a record. Amounts and interest stay as typed text until saved() reads and checks them.
 * saved() changes neither the fields nor the store: it returns a message for the user or the
 * finished record, and writing it is left to the caller.
 */
#include "features/debts/debt_editor_state.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/finance/conversion.h"

#include <QRegularExpression>

namespace elmaro {

DebtEditorState DebtEditorState::forNew(const DataSet& set, bool lent) {
    DebtEditorState s;
    s._lent = lent;
    s._wallet = set.prefs().defaultWalletSyncId();
    s._date = set.clock().now();
    return s;
}

DebtEditorState DebtEditorState::forDebt(const DataSet& set, const Debt& debt) {
    DebtEditorState s;
    s._lent = debt.isLent();
    s._amount = plainAmount(debt.amount());
    s._person = debt.personSyncId();
    s._name = debt.name();
    s._wallet = debt.walletSyncId();
    if (!s._wallet) s._wallet = set.prefs().defaultWalletSyncId();
    s._date = debt.date().value_or(set.clock().now());
    if (const auto due = debt.dueDate()) s._due = due->date();
    // Zero repayment and zero interest open as empty fields rather than as "0".
    if (debt.budgetedRepayment() > 0) s._monthly = plainAmount(debt.budgetedRepayment());
    if (debt.interestRate() > 0) s._interest = doubleQText(debt.interestRate());
    s._note = debt.note().value_or(QString());
    s._settled = debt.isSettled();
    return s;
}

// Accepts an optional sign, digits and one point, so " 4.5 ", "4." and ".5" are read, while "4,5",
// "4%" and "1e3" fail the pattern and give 0. A mistyped rate thus never stops the save.
double DebtEditorState::interestOf(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch()) return 0;
    return parseDouble(t.toStdString()).value_or(0.0);
}

std::variant<QString, Record> DebtEditorState::saved(const DataSet& set, const std::optional<Record>& existing) const {
    const auto amount = Fmt::evaluate(_amount);
    // Text that does not evaluate, zero and negative amounts all end with the same message, before
    // the other fields are looked at.
    if (!amount || *amount <= 0) return QStringLiteral("Enter the amount.");
    const auto readMonthly = Fmt::evaluateOrZero(_monthly);
    if (!readMonthly) return monthlyNotNumber;
    const double monthly = *readMonthly;
    if (!withinLargestAmount(*amount) || !withinLargestAmount(monthly)) return largestAmountMessage();
    QString name = _name.trimmed();
    // The typed name wins, then the chosen person's name, then "Loan" or "Debt" by side. A person
    // missing from the snapshot falls through to the last.
    if (name.isEmpty() && _person) {
        const auto it = set.personById().constFind(*_person);
        if (it != set.personById().constEnd()) name = it->name();
    }
    if (name.isEmpty()) name = _lent ? QStringLiteral("Loan") : QStringLiteral("Debt");
    // Editing starts from the stored record, so keys this editor does not set are carried over.
    OrderedJson map = existing ? existing->toJson() : OrderedJson::object();
    map["name"] = name.toStdString();
    map["type"] = _lent ? "Lent" : "Borrowed";
    // An emptied choice is written as null; skipping the key would leave the old value from the
    // existing record in place. Due date, wallet and note follow the same rule.
    map["personSyncId"] = _person ? OrderedJson(_person->toStdString()) : OrderedJson(nullptr);
    map["amount"] = *amount;
    // The currency the amount is in: the wallet's, else the one it was entered in (the display currency
    // for a new debt).
    map["currency"] =
        amountCurrencyOf(set, _wallet, existing ? Debt(*existing).currency() : std::nullopt).toStdString();
    map["budgetedRepayment"] = monthly;
    map["interestRate"] = interestOf(_interest);
    map["date"] = isoString(_date).toStdString();
    map["dueDate"] = _due ? OrderedJson(dayString(*_due).toStdString()) : OrderedJson(nullptr);
    map["walletSyncId"] = _wallet ? OrderedJson(_wallet->toStdString()) : OrderedJson(nullptr);
    map["isSettled"] = _settled;
    const QString note = _note.trimmed();
    map["note"] = note.isEmpty() ? OrderedJson(nullptr) : OrderedJson(note.toStdString());
    return Record::fromJson(map);
}

} // namespace elmaro
