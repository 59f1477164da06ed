#pragma once
// The transaction editor's state and the rules that need no page: the start values of a new entry or an
// existing transaction, the amount's shown text, the listed wallets and the one a new entry starts in,
// and the days of the "Today" and "Yesterday" chips.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/models/wallet.h"
#include "features/transactions/entry_kind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace elmaro {

class DataSet;

struct TransactionEditorState {
    EntryKind _kind = EntryKind::expense;
    QString _amount, _note, _location, _fee;
    std::optional<QString> _categoryId, _walletId, _toWalletId;
    QDateTime _date;
    std::optional<QString> _personId, _eventId;
    bool _exclude = false;
    bool _more = false;     // the details section is open
    bool _pad = true;       // the on-screen keypad is shown
    bool _suggested = false; // the category came from the note
    bool _saving = false;

    // The start values: an existing transaction (`txn`) is edited as an income when its amount is zero or
    // above, else as an expense; `kind`, `walletId` and `categoryId` fill a new entry.
    static TransactionEditorState start(const std::optional<Record>& txn, EntryKind kind,
                                        const std::optional<QString>& walletId,
                                        const std::optional<QString>& categoryId, const Clock& clock);

    // The amount as editors fill amount fields: no decimals when whole, else two, no grouping.
    static QString _plain(double amount);
    // The amount text as shown: digit runs outside decimals grouped by three, operators spaced, a minus
    // after a digit as " − ".
    static QString _display(const QString& text);
    // The text holds an operator: "+", "*", "/", "×", "÷", or a "-" right after a digit.
    static bool isExpression(const QString& text);

    // The wallets of the set in its order without archived ones, except the one `held`.
    static QList<Wallet> listedWallets(const DataSet& set, const std::optional<QString>& held);
    // The wallet a page without one takes: the settings' default wallet when it is listed, else the first
    // listed wallet, else none.
    static std::optional<QString> defaultWallet(const DataSet& set, const QList<Wallet>& listed);

    // The calendar day before today (not 24 hours ago, which misses a day across a clock change).
    static QDate yesterday(const Clock& clock);
    // The day with the hour and minute of `moment`, seconds dropped.
    static QDateTime onDay(const QDate& day, const QDateTime& moment);
};

} // namespace elmaro
