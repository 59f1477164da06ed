// The SMS ingest after the parser: the sender a text is put down to, the contact rule that applies, the
// suggested wallets, category and person, and the merge of the two sides of a move between the user's own
// wallets, over an account the input brings. Nothing crashes; the rules and suggestions read through the
// prepared index are those read from the lists; a sender found is an enabled one of the account's; the
// same message always gets the same id and posts as the same records.
//
// Input: a JSON object ("records": lists by kind; "sender", "simSlot", "receivedAt", "pending": the stored
// side of a message), a line break, then the text of the SMS.

#include "core/json/json_read.h"
#include "core/utils/dates.h"
#include "data/models/kind.h"
#include "data/sms/sms_parser.h"
#include "data/sms/sms_posting.h"
#include "data/sms/sms_suggest.h"
#include "data/store/data_set.h"

#include <QDateTime>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace elmaro;

namespace {

class PinnedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 7), QTime(10, 0)); }
};

bool sameChanges(const std::vector<RecordChange>& a, const std::vector<RecordChange>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].data != b[i].data) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto clock = std::make_shared<PinnedClock>();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    if (split == std::string_view::npos) return 0;
    OrderedJson head;
    try {
        head = decodeJson(input.substr(0, split));
    } catch (const OrderedJson::exception&) {
        return 0;
    }
    const QString body = QString::fromUtf8(input.data() + split + 1, qsizetype(input.size() - split - 1));
    const JsonRead read(head);

    std::vector<StoredRecord> rows;
    const OrderedJson records = read.obj("records");
    for (const QString& kind : Kind::all()) {
        const auto list = records.find(kind.toStdString());
        if (list == records.end() || !list->is_array()) continue;
        for (const OrderedJson& item : *list) {
            if (!item.is_object() || holdsUnreadable(item)) continue;
            const auto id = item.find("syncId");
            if (id == item.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) continue;
            rows.push_back({kind, Record::fromJson(item), QStringLiteral("2025-03-01T09:00:00"), false, false});
        }
    }
    const DataSet::Ptr set = DataSet::fromRecords(std::move(rows), clock);

    const QString sender = read.str("sender");
    std::optional<int> simSlot;
    if (const OrderedJson* slot = read.value("simSlot"); slot && slot->is_number_integer())
        simSlot = static_cast<int>(slot->get<std::int64_t>() % 8);
    if (const auto source = sourceFor(set->messageSources(), sender, simSlot)) {
        if (!source->isEnabled() || !set->record(Kind::messageSources, source->syncId())) std::abort();
    }
    if (const auto guessed = guessSource(body, set->messageSources()))
        if (!set->record(Kind::messageSources, guessed->syncId())) std::abort();

    const std::optional<QDateTime> receivedAt = [&]() -> std::optional<QDateTime> {
        const std::optional<QString> text = read.strOrNull("receivedAt");
        if (!text) return std::nullopt;
        return parseDate(*text);
    }();
    const std::optional<ParsedSms> parsed = parseSms(body, QStringLiteral("Alpha Beta"), {QStringLiteral("Gamma")});
    if (parsed) {
        const SuggestIndex index(set->categories(), set->people(), set->contactRules(), set->wallets());
        const std::optional<ContactRule> listed = ruleFor(*parsed, body, set->contactRules(), receivedAt);
        const std::optional<ContactRule> indexed = ruleFor(*parsed, body, index, receivedAt);
        if (listed.has_value() != indexed.has_value() || (listed && listed->syncId() != indexed->syncId()))
            std::abort();
        const std::optional<QString> sourceWallet = read.strOrNull("sourceWallet");
        const Suggestion a = suggest(*parsed, body, set->categories(), set->people(), receivedAt,
                                     set->contactRules(), sourceWallet, set->wallets());
        const Suggestion b = suggest(*parsed, body, index, receivedAt, sourceWallet);
        if (!(a == b)) std::abort();
        const QDateTime when = receivedAt.value_or(clock->now());
        const QString id = messageSyncId(*parsed, sender, when, body);
        if (id.isEmpty() || id != messageSyncId(*parsed, sender, when, body)) std::abort();
    }

    const OrderedJson pending = read.obj("pending");
    if (!holdsUnreadable(pending)) {
        const PendingMessage message(Record::fromJson(pending));
        const double amount = read.number("amount", 0);
        const double fee = read.number("fee", 0);
        if (const auto merged = mergeSameReference(message, read.strOrNull("wallet"), amount, fee))
            if (!merged->is_object()) std::abort();
        (void)missingForPost(message, *set);
        const std::optional<QString> feeCategory = feeCategorySyncId(set->categories());
        const std::vector<RecordChange> posted = postingRecords(message, feeCategory, clock->now());
        if (!sameChanges(posted, postingRecords(message, feeCategory, clock->now()))) std::abort();
        for (const RecordChange& change : posted)
            if (Kind::indexOf(change.kind) < 0) std::abort();
    }
    return 0;
}
