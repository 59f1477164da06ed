/*
 * Derives ids for parsed texts, joins the two texts of one transfer, and turns a pending message
 * into the records that post it. Ids come from stableUuid over a prefixed key built from the
 * message, and the prefixes keep message, transaction and fee ids apart. The functions hold no
 * state and change neither the message nor the data set: they return keys or records for the
 * caller to store. Posting does not check the message itself, so missingForPost must return none
 * before postingRecords is called.
 */
#include "data/sms/sms_posting.h"

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "core/utils/number_text.h"
#include "data/models/kind.h"
#include "data/sms/ecma_regex.h"
#include "data/store/data_set.h"

#include <QLocale>
#include <cmath>

namespace elmaro {

namespace {

// An absent id becomes a JSON null, so the key is still present in the record.
OrderedJson textOrNull(const std::optional<QString>& text) {
    if (!text) return nullptr;
    return text->toStdString();
}

// Zero is a sign of its own, so it differs from both money in and money out.
int signOf(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

// Tries the strongest identity first. A reference alone decides the id, upper-cased so that "ab12"
// and "AB12" give one message. Without a reference or a date in the text, the body identifies it
// if the caller passes one. Otherwise sender, date and size do.
QString messageSyncId(const ParsedSms& parsed, const QString& senderName, const QDateTime& date,
                      const std::optional<QString>& bodyWhenUndated) {
    if (parsed.reference) return stableUuid(QStringLiteral("sms:") + parsed.reference->toUpper());
    if (!parsed.date && bodyWhenUndated) return messageTextId(senderName, *bodyWhenUndated);
    // Locale-free: the C locale's two decimals without grouping, whatever the desktop's.
    const QString amount = QLocale::c().toString(std::abs(parsed.amount), 'f', 2);
    // Sixteen characters are the length of yyyy-MM-ddTHH:mm, so seconds do not count. The amount
    // enters without its sign: -1500 and 1500 both give "1500.00". Changing any part of this key
    // changes the ids of messages already stored.
    return stableUuid(QStringLiteral("sms:") + senderName.toLower() + u'|' + isoString(date).left(16) + u'|' + amount);
}

QString messageTextId(const QString& senderName, const QString& body) {
    return stableUuid(QStringLiteral("sms:body:") + senderName.toLower() + u'|' + foldSpaces(body));
}

// Joins a second text of the same reference to the stored message when the two show opposite
// directions in two different wallets. Returns only the keys to change, or none when there is
// nothing to join.
std::optional<OrderedJson> mergeSameReference(const PendingMessage& message, const std::optional<QString>& walletSyncId,
                                              double amount, double fee) {
    // Both sides are in a transfer already: a further text of the reference is a repeat.
    if (message.kind() == SmsKind::transfer) return std::nullopt;
    const std::optional<QString> existingWallet = message.walletSyncId();
    if (!existingWallet || !walletSyncId || *existingWallet == *walletSyncId) return std::nullopt;
    const double e = message.amount();
    if (signOf(e) == signOf(amount)) return std::nullopt;
    OrderedJson keys = OrderedJson::object();
    // A merged transfer is always seen from the paying wallet, so the amount is negative. With
    // -500 stored in A and 500 arriving for B, A pays B; with 500 stored in A and -500 arriving
    // for B, B pays A.
    keys["amount"] = -std::abs(e);
    keys["walletSyncId"] = (e >= 0 ? *walletSyncId : *existingWallet).toStdString();
    keys["toWalletSyncId"] = (e < 0 ? *walletSyncId : *existingWallet).toStdString();
    keys["kind"] = SmsKind::transfer.toStdString();
    keys["categorySyncId"] = nullptr;
    // The fee is taken from the paying side's text; the receiving side's fee is dropped.
    keys["fee"] = e < 0 ? message.fee() : fee;
    return keys;
}

std::optional<QString> amountProblem(const PendingMessage& message) {
    if (withinLargestAmount(message.amount()) && withinLargestAmount(message.fee())) return std::nullopt;
    return QStringLiteral("The amount is above 999,999,999,999.99: edit the message before posting it.");
}

// Names the first thing that blocks posting, or none when the message is ready. The order matters:
// the later checks rely on the wallets having been found.
std::optional<QString> missingForPost(const PendingMessage& message, const DataSet& set) {
    // An id counts only while its record is in the set, so a deleted wallet or category reads as
    // not chosen.
    const auto live = [](const std::optional<QString>& id, const auto& byId) {
        return id && byId.contains(*id) ? id : std::nullopt;
    };
    const auto wallet = live(message.walletSyncId(), set.walletById());
    const auto toWallet = live(message.toWalletSyncId(), set.walletById());
    const auto category = live(message.categorySyncId(), set.categoryById());
    if (message.amount() == 0 || amountProblem(message)) return QStringLiteral("Amount");
    // A transfer whose other wallet is gone lacks a wallet, not a category.
    if (!wallet || (message.toWalletSyncId() && !toWallet)) return QStringLiteral("Wallet");
    // Only a plain transaction needs a category.
    if (!toWallet && !category) return QStringLiteral("Category");
    if (toWallet && *toWallet == *wallet) return QStringLiteral("Different wallets");
    if (transferCurrencies(message, set)) return QStringLiteral("One currency");
    return std::nullopt;
}

// Gives the paying and then the receiving currency when they differ. None also covers a wallet
// that is unset or not found, which missingForPost reports earlier as "Wallet".
std::optional<std::pair<QString, QString>> transferCurrencies(const PendingMessage& message,
                                                              const DataSet& set) {
    // Bound once, so that the finds and the end iterators they are compared with belong to the
    // same container.
    const auto& wallets = set.walletById();
    const auto own = message.walletSyncId() ? wallets.constFind(*message.walletSyncId()) : wallets.constEnd();
    const auto other =
        message.toWalletSyncId() ? wallets.constFind(*message.toWalletSyncId()) : wallets.constEnd();
    if (own == wallets.constEnd() || other == wallets.constEnd() || own->currency() == other->currency())
        return std::nullopt;
    // Money came in to the message's wallet from the other one, or went out of it.
    if (message.amount() > 0) return std::make_pair(other->currency(), own->currency());
    return std::make_pair(own->currency(), other->currency());
}

// Builds one transaction, plus one for a fee, or a single transfer when a second wallet is set.
// The updated message comes last in either case.
std::vector<RecordChange> postingRecords(const PendingMessage& message,
                                         const std::optional<QString>& feeCategorySyncId,
                                         const QDateTime& now) {
    const JsonField received = message.data().field("receivedAt");
    const QString date = received.isMissing() ? isoString(now) : QString::fromStdString(received.textForm());
    // A note of spaces alone counts as empty and gives way to the counterparty and reference,
    // whichever are present.
    QString note = message.note().value_or(QString()).trimmed();
    if (note.isEmpty()) {
        QStringList parts;
        if (const auto c = message.counterparty()) parts << *c;
        if (const auto r = message.reference()) parts << *r;
        note = parts.join(QStringLiteral(" \u00B7 "));
    }
    const OrderedJson noteValue = note.isEmpty() ? OrderedJson(nullptr) : OrderedJson(note.toStdString());
    const double fee = std::abs(message.fee());
    const QString id = message.syncId();
    // Derived from the message's id, so posting the same message again addresses the same record
    // instead of adding another.
    const QString postId = stableUuid(QStringLiteral("post:") + id);
    std::vector<RecordChange> out;
    // Starts from the message's full JSON so that fields not touched here are kept.
    OrderedJson posted = message.data().toJson();
    posted["status"] = "Posted";
    if (!message.toWalletSyncId()) {
        OrderedJson t = OrderedJson::object();
        t["syncId"] = postId.toStdString();
        t["amount"] = message.amount();
        t["date"] = date.toStdString();
        t["categorySyncId"] = textOrNull(message.categorySyncId());
        t["walletSyncId"] = textOrNull(message.walletSyncId());
        t["personSyncId"] = textOrNull(message.personSyncId());
        t["note"] = noteValue;
        t["excludeFromReport"] = false;
        out.push_back({Kind::transactions, Record::fromJson(t)});
        // The fee is a separate expense: an amount of -500 with a fee of 10 gives transactions of
        // -500 and -10.
        if (fee > 0) {
            OrderedJson f = OrderedJson::object();
            f["syncId"] = stableUuid(QStringLiteral("fee:") + id).toStdString();
            f["amount"] = -fee;
            f["date"] = date.toStdString();
            // Without a fee category the fee falls under the message's own category.
            f["categorySyncId"] = textOrNull(feeCategorySyncId ? feeCategorySyncId : message.categorySyncId());
            f["walletSyncId"] = textOrNull(message.walletSyncId());
            QString feeNote = QStringLiteral("Transaction cost");
            if (const auto r = message.reference()) feeNote += QStringLiteral(" \u00B7 ") + *r;
            f["note"] = feeNote.toStdString();
            f["excludeFromReport"] = false;
            out.push_back({Kind::transactions, Record::fromJson(f)});
        }
        posted["transactionSyncId"] = postId.toStdString();
        // Clears the other link, so a posted message points to either a transaction or a transfer,
        // not both.
        posted["transferSyncId"] = nullptr;
    } else {
        // The sign gives the direction, because a transfer stores its amount unsigned: -500 moves
        // 500 out of the message's wallet, 500 moves it in from the other one.
        const bool in = message.amount() >= 0;
        OrderedJson t = OrderedJson::object();
        t["syncId"] = postId.toStdString();
        t["fromWalletSyncId"] = textOrNull(in ? message.toWalletSyncId() : message.walletSyncId());
        t["toWalletSyncId"] = textOrNull(in ? message.walletSyncId() : message.toWalletSyncId());
        t["amount"] = std::abs(message.amount());
        t["fee"] = fee;
        t["date"] = date.toStdString();
        t["note"] = noteValue;
        out.push_back({Kind::transfers, Record::fromJson(t)});
        posted["transferSyncId"] = postId.toStdString();
        posted["transactionSyncId"] = nullptr;
    }
    out.push_back({Kind::pendingMessages, Record::fromJson(posted)});
    return out;
}

// The first match in list order wins, so the order of the categories decides between several.
// Income categories are passed over.
std::optional<QString> feeCategorySyncId(const QList<Category>& categories) {
    for (const Category& c : categories)
        if (c.isExpense() && (c.name().contains(QLatin1String("fee"), Qt::CaseInsensitive) ||
                              c.name().contains(QLatin1String("charge"), Qt::CaseInsensitive)))
            return c.syncId();
    return std::nullopt;
}

} // namespace elmaro
