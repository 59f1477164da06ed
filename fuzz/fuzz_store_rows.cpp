// Rows of an account file as the store reads them: the texts placed into an arena and read by its threads
// in small parts while more are placed, the facts of live transactions read beside them, and the stamp of
// each row's updated column. Every row reads as it would on its own (Record::parse), each once, its facts
// as the list would read them from the record, and its stamp as its text.
//
// Input: rows split at "\n"; a row's first byte picks its kind and deleted mark, the text up to the first
// "\t" is its stamp, the rest its data.

#include "core/json/record.h"
#include "core/utils/clock.h"
#include "data/local/record_stamp.h"
#include "data/models/kind.h"
#include "data/store/txn_facts.h"
#include "data/store/txn_facts_reading.h"

#include <QDateTime>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace elmaro;

namespace {

class PinnedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 7), QTime(10, 0)); }
};

struct Row {
    QString kind;
    bool deleted = false;
    std::string_view stamp;
    std::string_view data;
};

bool sameNumber(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// `got` was read from `read`, `want` from `alone`: two parses of one text.
void checkFacts(const TxnFacts& got, const Record& read, const TxnFacts& want, const Record& alone) {
    if (got.dateKey != want.dateKey || !sameNumber(got.amount, want.amount) ||
        got.walletId().view() != want.walletId().view() || got.categoryId().view() != want.categoryId().view() ||
        got.excludeFromReport() != want.excludeFromReport() || got.noteText(read) != want.noteText(alone) ||
        got.codeText(read) != want.codeText(alone))
        std::abort();
    for (const TxnFacts::Tag tag : {TxnFacts::Tag::Event, TxnFacts::Tag::Person, TxnFacts::Tag::Recurring})
        if (got.has(tag) != want.has(tag) || got.hashOf(tag, read) != want.hashOf(tag, alone)) std::abort();
}

void checkStamp(std::string_view text) {
    const RecordStamp stamp = RecordStamp::fromUtf8(text);
    const QString asText = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (stamp.toString() != asText || !(stamp == asText) || stamp.isEmpty() != text.empty()) std::abort();
    QByteArray spare;
    if (stamp.utf8(spare) != std::string_view(stamp.toStdString())) std::abort();
    const RecordStamp copy = stamp;
    RecordStamp moved = RecordStamp(asText);
    if (!(copy == stamp) || !(moved == stamp)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PinnedClock clock;
    static const QStringList kinds{Kind::transactions, Kind::transactions, Kind::wallets, Kind::transfers};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<Row> rows;
    for (std::size_t at = 0; at < input.size() && rows.size() < 512;) {
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        const auto pick = static_cast<unsigned char>(line.front());
        line.remove_prefix(1);
        const std::size_t tab = line.find('\t');
        const bool stamped = tab != std::string_view::npos;
        rows.push_back(Row{kinds[pick % kinds.size()], (pick & 0x10) != 0,
                           stamped ? line.substr(0, tab) : std::string_view(), stamped ? line.substr(tab + 1) : line});
    }
    if (rows.empty()) return 0;

    // As an open reads them: counted first (here sometimes one short, as when a row comes in meanwhile),
    // then placed while threads read them in parts of three.
    auto facts = std::make_shared<TxnFactsReading>(clock);
    const std::size_t counted = (data[0] & 1) && rows.size() > 1 ? rows.size() - 1 : rows.size();
    facts->expect(counted);
    std::vector<std::optional<Record>> read(rows.size());
    std::vector<int> handed(rows.size(), 0);
    {
        RecordArena arena;
        arena.readAhead(3, [&](std::size_t i, const Record& r) { facts->read(i, r); }, counted);
        for (const Row& row : rows) arena.place(row.data, facts->wants(row.kind, row.deleted));
        arena.readPlaced([&](std::size_t i, std::optional<Record> r) {
            read[i] = std::move(r);
            ++handed[i];
        });
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (handed[i] != 1) std::abort();
        const std::optional<Record> alone = Record::parse(rows[i].data);
        if (alone.has_value() != read[i].has_value()) std::abort();
        checkStamp(rows[i].stamp);
        if (!alone) continue;
        if (read[i]->jsonText() != alone->jsonText() || read[i]->syncId() != alone->syncId()) std::abort();
        if (kept != i) facts->moved(i, kept);
        const std::optional<TxnFacts> got = facts->take(kept);
        const bool wanted = facts->wants(rows[i].kind, rows[i].deleted) && i < counted;
        if (got.has_value() && !wanted) std::abort();
        if (got) checkFacts(*got, *read[i], TxnFacts::of(*alone, facts->now()), *alone);
        ++kept;
    }
    return 0;
}
