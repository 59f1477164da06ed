#include "data/sms/sms_scanner.h"


#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "data/models/kind.h"
#include "data/sms/ecma_regex.h"
#include "data/sms/sms_parser.h"
#include "data/sms/sms_posting.h"
#include "data/local/local_db.h"
#include "data/store/data_controller.h"
#include "data/store/state_error.h"

#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

namespace elmaro {

namespace {

OrderedJson textOrNull(const std::optional<QString>& text) {
    if (!text) return nullptr;
    return text->toStdString();
}

// Whether `body` is the text of the stored message, or one of the two texts of a merged one.
bool sameText(const PendingMessage& message, const QString& body) {
    const QString stored = message.body().value_or(QString());
    const QString text = foldSpaces(body);
    if (foldSpaces(stored) == text) return true;
    for (const QString& part : stored.split(QStringLiteral("\n\n")))
        if (foldSpaces(part) == text) return true;
    return false;
}

// One message of the batch being built.
struct Entry {
    QString id;
    OrderedJson map;
    bool isNew = false;
    bool autoPost = false;
};

} // namespace

const std::vector<DefaultSender>& defaultSenders() {
    static const std::vector<DefaultSender> senders{
        {QStringLiteral("M-PESA"), QStringLiteral("MPESA"), QStringLiteral("m-?pesa")},
        {QStringLiteral("Equity Bank"), QStringLiteral("EQUITY"), QStringLiteral("equity")},
        {QStringLiteral("KCB"), QStringLiteral("KCB"), QStringLiteral("kcb")},
        {QStringLiteral("Co-op Bank"), QStringLiteral("COOP"), QStringLiteral("co-?op")},
        {QStringLiteral("NCBA"), QStringLiteral("NCBA"), QStringLiteral("ncba|loop")},
        {QStringLiteral("I&M Bank"), QStringLiteral("IMBANK"), QStringLiteral("i ?& ?m")},
        {QStringLiteral("Absa"), QStringLiteral("ABSA"), QStringLiteral("absa")},
        {QStringLiteral("Stanbic"), QStringLiteral("STANBIC"), QStringLiteral("stanbic")},
        {QStringLiteral("Family Bank"), QStringLiteral("FAMILY"), QStringLiteral("family")},
        {QStringLiteral("Airtel Money"), QStringLiteral("AIRTEL"), QStringLiteral("airtel")},
    };
    return senders;
}

struct SmsScanner::Prepared {
    DataSet::Ptr set;
    SuggestIndex index;
    QHash<QString, PendingMessage> known;
    QStringList storedNames; // distinct, in order of the stored messages
    std::optional<QString> feeCategory;
};

SmsScanner::SmsScanner(SmsScannerParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    if (const auto text = parts_.preferences.getString(lastScanKey)) lastScan_ = parseDate(*text);
}

SmsScanner::~SmsScanner() = default;

QCoro::Task<std::optional<QString>> SmsScanner::scan(bool ask) {
    if (!ask) co_return std::nullopt;
    co_return QStringLiteral("Reading SMS works on Android phones. Use \"Paste messages\" here.");
}

QCoro::Task<> SmsScanner::ensureSources() {
    if (!parts_.data.state()->loaded()) co_return;
    const std::shared_ptr<LocalDb> db = parts_.data.db();
    if (seededIn_.lock() == db) co_return;
    // The scanner can go with its account while a read or write is under way: touch nothing of it then,
    // and seed nothing into an account that was closed meanwhile.
    const QPointer<SmsScanner> self(this);
    const auto stillOpen = [&] {
        if (!self) return false;
        try {
            return parts_.data.db() == db;
        } catch (const StateError&) {
            return false;
        }
    };
    auto reading = db->meta(seededKey);
    const std::optional<QString> seeded = co_await reading;
    if (!stillOpen()) co_return;
    if (seeded != QLatin1String("true")) {
        const DataSet::Ptr set = parts_.data.state();
        // An account that ever held a sender (its user may have removed them all, also before this account
        // kept its own flag) was seeded already, or set up by its user.
        if (set->recordsOf(Kind::messageSources).isEmpty()) {
            QList<Wallet> active;
            for (const Wallet& w : set->wallets())
                if (!w.isArchived()) active << w;
            std::vector<RecordChange> changes;
            for (const DefaultSender& d : defaultSenders()) {
                const QRegularExpression pattern = ecmaRegex(d.walletPattern);
                std::optional<QString> wallet;
                for (const Wallet& w : active)
                    if (matches(pattern, w.name())) {
                        wallet = w.syncId();
                        break;
                    }
                OrderedJson m = OrderedJson::object();
                m["syncId"] = stableUuid(QStringLiteral("source:") + d.senderMatch).toStdString();
                m["name"] = d.name.toStdString();
                m["senderMatch"] = d.senderMatch.toStdString();
                m["walletSyncId"] = textOrNull(wallet);
                m["isEnabled"] = d.senderMatch == QLatin1String("MPESA") || wallet.has_value();
                changes.push_back({Kind::messageSources, Record::fromJson(m)});
            }
            auto saving = parts_.data.saveAll(std::move(changes));
            co_await saving;
            if (!stillOpen()) co_return;
        }
        // Only once the senders are stored: a failed save seeds again next time.
        auto marking = db->setMeta(seededKey, QStringLiteral("true"));
        co_await marking;
        if (!stillOpen()) co_return;
    }
    seededIn_ = db;
}

std::shared_ptr<const SmsScanner::Prepared> SmsScanner::prepared(const DataSet::Ptr& set) {
    if (prepared_ && prepared_->set == set) return prepared_;
    auto p = std::make_shared<Prepared>(
        Prepared{set, SuggestIndex(set->categories(), set->people(), set->contactRules(), set->wallets()), {}, {}, {}});
    QSet<QString> seen;
    for (const PendingMessage& m : set->messages()) {
        p->known.insert(m.syncId(), m);
        if (const auto body = m.body())
            for (const QString& name : addressedNames(*body))
                if (!seen.contains(name)) {
                    seen.insert(name);
                    p->storedNames << name;
                }
    }
    p->feeCategory = feeCategorySyncId(set->categories());
    prepared_ = std::move(p);
    return prepared_;
}

QCoro::Task<IngestResult> SmsScanner::ingest(QList<IncomingSms> messages) {
    IngestResult result;
    if (messages.isEmpty()) co_return result;
    const QPointer<SmsScanner> self(this);
    auto ensuring = ensureSources();
    co_await ensuring;
    if (!self) co_return result;
    const DataSet::Ptr set = parts_.data.state();
    const std::shared_ptr<const Prepared> prep = prepared(set);
    const std::optional<QString> displayName = parts_.displayName ? parts_.displayName() : std::nullopt;

    QStringList names;
    QSet<QString> seen;
    const auto addName = [&](const QString& name) {
        if (seen.contains(name)) return;
        seen.insert(name);
        names << name;
    };
    for (const IncomingSms& m : messages)
        for (const QString& name : addressedNames(m.body)) addName(name);
    for (const QString& name : prep->storedNames) addName(name);

    std::stable_sort(messages.begin(), messages.end(),
                     [](const IncomingSms& a, const IncomingSms& b) { return a.date < b.date; });
    std::vector<Entry> batch;
    QHash<QString, std::size_t> at;
    const auto existingOf = [&](const QString& id, QHash<QString, std::size_t>::const_iterator inBatch) {
        std::optional<PendingMessage> existing;
        if (inBatch != at.constEnd())
            existing = PendingMessage(Record::fromJson(batch[*inBatch].map));
        else if (const auto known = prep->known.constFind(id); known != prep->known.constEnd())
            existing = *known;
        return existing;
    };
    const QList<MessageSource>& sources = set->messageSources();

    // A reversal that names the reversed code but no amount takes the size of that code's message, from
    // this batch or the inbox; one whose code comes later in the batch is read again after the rest.
    bool codeMissing = false;
    const AmountOfCode amountOfCode = [&](const QString& code) -> std::optional<double> {
        ParsedSms ofCode;
        ofCode.reference = code;
        const QString id = messageSyncId(ofCode, {}, {});
        const std::optional<PendingMessage> m = existingOf(id, at.constFind(id));
        if (!m || m->amount() == 0) {
            codeMissing = true;
            return std::nullopt;
        }
        return std::abs(m->amount());
    };
    QList<IncomingSms> later;

    for (int round = 0; round < 2; ++round)
        for (const IncomingSms& in : round == 0 ? messages : std::exchange(later, {})) {
            codeMissing = false;
            const std::optional<ParsedSms> parsed = parseSms(in.body, displayName, names, amountOfCode);
            if (!parsed) {
                if (round == 0 && codeMissing) later.append(in);
                continue;
            }
            // A pasted text names no sender the phone knows: it is guessed from the text alone.
            const bool pasted = in.sender == IncomingSms::pasted && !in.simSlot;
            std::optional<MessageSource> source =
                pasted ? std::nullopt : sourceFor(sources, in.sender, in.simSlot);
            if (!source) source = guessSource(in.body, sources);
            const QString senderName = source ? source->name() : in.sender;
            const QDateTime date = parsed->date.value_or(in.date);
            QString id =
                messageSyncId(*parsed, senderName, date, pasted ? std::optional(in.body) : std::nullopt);
            auto inBatch = at.constFind(id);
            std::optional<PendingMessage> existing = existingOf(id, inBatch);
            if (existing && sameText(*existing, in.body)) continue;
            // The id is taken by another text: without a reference (two equal debits of one day), or of the
            // same reference and sender but another movement (a Fuliza repayment beside the credit of its
            // code, a bank's charge under the reference of its debit). That one is known by its text instead
            // of being dropped. The same movement told again (its kind and amount) is a repeat; another
            // sender's text of the reference is the other side of one move, merged below.
            if (existing && parsed->reference && existing->sender() == senderName) {
                const std::optional<QString> kind = existing->kind();
                if (!kind || *kind == SmsKind::transfer) continue;
                if (*kind == parsed->kind && existing->amount() == parsed->amount) continue;
            }
            if (existing && (!parsed->reference || existing->sender() == senderName)) {
                id = messageTextId(senderName, in.body);
                inBatch = at.constFind(id);
                existing = existingOf(id, inBatch);
                if (existing) continue;
            }
            const Suggestion s =
                suggest(*parsed, in.body, prep->index, pasted ? std::nullopt : std::optional(in.date),
                        source ? source->walletSyncId() : std::nullopt);

            OrderedJson m = OrderedJson::object();
            m["syncId"] = id.toStdString();
            m["sender"] = senderName.toStdString();
            m["receivedAt"] = isoString(date).toStdString();
            m["body"] = in.body.toStdString();
            m["reference"] = textOrNull(parsed->reference);
            m["kind"] = parsed->kind.toStdString();
            m["amount"] = parsed->amount;
            m["fee"] = parsed->fee;
            m["balance"] = parsed->balance.value_or(0.0);
            m["counterparty"] = textOrNull(parsed->counterparty);
            m["phone"] = textOrNull(parsed->phone);
            m["walletSyncId"] = textOrNull(s.walletSyncId);
            m["toWalletSyncId"] = textOrNull(s.toWalletSyncId);
            m["categorySyncId"] = textOrNull(s.categorySyncId);
            m["personSyncId"] = textOrNull(s.personSyncId);
            m["note"] = nullptr;
            m["status"] = s.ignored ? "Ignored" : "Pending";

            Entry entry{id, {}, false, false};
            if (!existing) {
                entry.map = std::move(m);
                entry.isNew = true;
            } else {
                if (!existing->isPending()) continue;
                const auto merge = mergeSameReference(*existing, s.walletSyncId, parsed->amount, parsed->fee);
                if (!merge) continue;
                entry.map = existing->data().toJson();
                for (auto it = merge->begin(); it != merge->end(); ++it)
                    entry.map[it.key()] = it.value();
                // A merged transfer waits in the inbox, however its first side came in.
                entry.map.erase("autoPost");
                entry.map["body"] =
                    (existing->body().value_or(QString()) + QStringLiteral("\n\n") + in.body).toStdString();
                entry.isNew = inBatch != at.constEnd() && batch[*inBatch].isNew;
                ++result.merged;
            }
            if (s.autoPost && inBatch == at.constEnd() && entry.isNew &&
                !missingForPost(PendingMessage(Record::fromJson(entry.map)), *set))
                entry.autoPost = true;
            if (inBatch != at.constEnd()) {
                batch[*inBatch] = std::move(entry);
            } else {
                at.insert(id, batch.size());
                batch.push_back(std::move(entry));
            }
        }

    std::vector<RecordChange> changes;
    changes.reserve(batch.size() + 8);
    const QDateTime now = parts_.clock->now();
    for (Entry& e : batch) {
        if (e.isNew) ++(e.autoPost ? result.posted : result.added);
        Record record = Record::fromJson(e.map);
        if (e.autoPost) {
            for (RecordChange& c : postingRecords(PendingMessage(record), prep->feeCategory, now))
                changes.push_back(std::move(c));
        } else {
            changes.push_back({Kind::pendingMessages, std::move(record)});
        }
    }
    if (!changes.empty()) {
        auto saving = parts_.data.saveAll(std::move(changes));
        co_await saving;
    }
    co_return result;
}

} // namespace elmaro
