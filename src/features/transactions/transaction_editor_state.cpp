/*
 * Holds the editor's rules that work on plain values: start() fills the state from a transaction
 * or from the opening choices, _display() formats the typed amount, and the rest pick wallets and
 * days. Apart from the state that start() returns, nothing is kept between calls.
 */
#include "features/transactions/transaction_editor_state.h"

#include "core/utils/number_text.h"
#include "data/models/txn.h"
#include "data/store/data_set.h"

#include <cmath>

namespace elmaro {

TransactionEditorState TransactionEditorState::start(const std::optional<Record>& txn, EntryKind kind,
                                                     const std::optional<QString>& walletId,
                                                     const std::optional<QString>& categoryId, const Clock& clock) {
    TransactionEditorState s;
    // A new entry may have no wallet here, and its keypad stays shown by the field's default.
    if (!txn) {
        s._kind = kind;
        s._categoryId = categoryId;
        s._walletId = walletId;
        s._date = clock.now();
        return s;
    }
    const Txn t(*txn);
    s._kind = t.amount() >= 0 ? EntryKind::income : EntryKind::expense;
    // The amount loses its sign, which the kind now carries: -250 becomes an expense of 250.
    s._amount = _plain(std::abs(t.amount()));
    s._note = t.note().value_or(QString());
    s._location = t.location().value_or(QString());
    s._categoryId = t.categorySyncId() ? t.categorySyncId() : categoryId;
    s._walletId = t.walletSyncId() ? t.walletSyncId() : walletId;
    s._date = t.date(clock);
    s._personId = t.personSyncId();
    s._eventId = t.eventSyncId();
    s._exclude = t.excludeFromReport();
    // The details section opens when one of its fields already holds something, so that the value
    // is visible.
    s._more = s._personId || s._eventId || t.location() || s._exclude;
    s._pad = false;
    return s;
}

QString TransactionEditorState::_plain(double amount) { return plainAmount(amount); }

QString TransactionEditorState::_display(const QString& text) {
    QString grouped;
    grouped.reserve(text.size() + text.size() / 3);
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isDigit()) {
            grouped += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].isDigit()) ++end;
        // Digits right after a point are decimals and stay ungrouped.
        const bool decimals = i > 0 && text[i - 1] == QLatin1Char('.');
        const qsizetype length = end - i;
        for (qsizetype k = 0; k < length; ++k) {
            // A comma goes in where a multiple of three digits remains: in 1234567 that is at k =
            // 1 (6 left) and k = 4 (3 left), which gives 1,234,567.
            if (!decimals && k > 0 && (length - k) % 3 == 0) grouped += QLatin1Char(',');
            grouped += text[i + k];
        }
        i = end;
    }
    QString out;
    out.reserve(grouped.size() * 2);
    for (qsizetype i = 0; i < grouped.size(); ++i) {
        const QChar c = grouped[i];
        if (c == QLatin1Char('*')) out += QStringLiteral(" \u00D7 ");
        else if (c == QLatin1Char('/')) out += QStringLiteral(" \u00F7 ");
        else if (c == QLatin1Char('+')) out += QStringLiteral(" + ");
        else if (c == QLatin1Char('-') && i > 0 && grouped[i - 1].isDigit()) out += QStringLiteral(" \u2212 ");
        else out += c;
    }
    return out;
}

bool TransactionEditorState::isExpression(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('/') || c == QChar(0x00D7) ||
            c == QChar(0x00F7))
            return true;
        if (c == QLatin1Char('-') && i > 0 && text[i - 1].isDigit()) return true;
    }
    return false;
}

QList<Wallet> TransactionEditorState::listedWallets(const DataSet& set, const std::optional<QString>& held) {
    QList<Wallet> out;
    // The held wallet stays listed even when archived, so an old transaction still shows its own.
    for (const Wallet& w : set.wallets())
        if (!w.isArchived() || (held && w.syncId() == *held)) out << w;
    return out;
}

std::optional<QString> TransactionEditorState::defaultWallet(const DataSet& set, const QList<Wallet>& listed) {
    // The preferred id counts only if it is in the given list, so a default wallet left out of
    // that list is passed over.
    if (const auto preferred = set.prefs().defaultWalletSyncId())
        for (const Wallet& w : listed)
            if (w.syncId() == *preferred) return preferred;
    if (!listed.isEmpty()) return listed.first().syncId();
    return std::nullopt;
}

QDate TransactionEditorState::yesterday(const Clock& clock) { return clock.today().addDays(-1); }

QDateTime TransactionEditorState::onDay(const QDate& day, const QDateTime& moment) {
    return QDateTime(day, QTime(moment.time().hour(), moment.time().minute()), Qt::LocalTime);
}

} // namespace elmaro
