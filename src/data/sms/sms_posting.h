#pragma once
// The rules of a pending message that the ingest and the SMS inbox share: its stable id, the merge of the
// two sides of one move between the user's own wallets, what it still lacks before it can be posted, the
// records that post it, and the category its fee goes to. Pure functions; they write nothing.

#include "core/json/record.h"
#include "data/models/views.h"
#include "data/sms/parsed_sms.h"
#include "data/store/record_change.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace elmaro {

class DataSet;

// "sms:" and the reference; without one, the sender name, the minute and the amount. A text with neither
// reference nor date of its own (`bodyWhenUndated` given: a pasted text) is known by its folded body
// instead, since the minute it was pasted says nothing about it.
QString messageSyncId(const ParsedSms& parsed, const QString& senderName, const QDateTime& date,
                      const std::optional<QString>& bodyWhenUndated = std::nullopt);

// The id of a message known by its sender and folded text alone: an undated paste, or a second message
// whose usual id another text already holds.
QString messageTextId(const QString& senderName, const QString& body);

// The keys to put over the stored side `message` when a second text of the same reference reports the
// other direction in another wallet; none when it is no such second side (also when `message` is a merged
// transfer already). The fee is the one of the side whose money left.
std::optional<OrderedJson> mergeSameReference(const PendingMessage& message, const std::optional<QString>& walletSyncId,
                                              double amount, double fee);

// The line a card shows when the message's amount or fee is beyond what any record may hold; none when
// both are within it.
std::optional<QString> amountProblem(const PendingMessage& message);

// What the message lacks before it can be posted: "Amount" (also for an amount or fee beyond the largest
// amount), "Wallet", "Category", "Different wallets", "One currency" (a transfer between wallets of two
// currencies, which one amount cannot record), or none. A wallet, other wallet or category that names no live
// record of `set` counts as missing.
std::optional<QString> missingForPost(const PendingMessage& message, const DataSet& set);
// The currencies of a transfer's paying and receiving wallets when they differ; none otherwise.
std::optional<std::pair<QString, QString>> transferCurrencies(const PendingMessage& message,
                                                              const DataSet& set);

// The transaction (with its fee transaction) or the transfer that posts the message, then the message
// marked "Posted"; ids derive from the message's, so posting again rewrites the same records. `now` dates
// a message without "receivedAt".
std::vector<RecordChange> postingRecords(const PendingMessage& message, const std::optional<QString>& feeCategorySyncId,
                                         const QDateTime& now);

// The first expense category whose name holds "fee" or "charge" in any letter case.
std::optional<QString> feeCategorySyncId(const QList<Category>& categories);

} // namespace elmaro
