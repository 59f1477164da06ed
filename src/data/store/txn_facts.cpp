#include "data/store/txn_facts.h"
#include "data/store/transfer_facts.h"

#include <QString>
#include <array>

namespace elmaro {

// A million of them make a large account's list.
static_assert(sizeof(TxnFacts) <= 112);

namespace {
// Points each target at its id: pooled, or a view into the record for a plain string, or its text form kept
// in `store` (made on first need).
template <size_t N> void readIds(const JsonField* ids, FactId* const* targets, KeptTexts<N>& store) {
    for (size_t i = 0; i < 2; ++i) {
        const JsonField& id = ids[i];
        if (id.isMissing()) continue;
        if (id.type == JsonField::Type::String && (!id.plain.empty() || id.text.empty())) {
            *targets[i] = FactId(id.plain);
            continue;
        }
        std::string text = id.textForm();
        if (text.empty()) continue;
        *targets[i] = FactId(store.keep(i, std::move(text)));
    }
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The searched text of a field: a view of a plain ASCII string as written (its letters folded when compared),
// else its text kept in `kept` at `slot` and lower-cased when it holds more than ASCII.
std::string_view searched(const JsonField& field, size_t slot, KeptTexts<4>& kept) {
    if (field.isMissing()) return {};
    const bool plain = field.type == JsonField::Type::String && (!field.plain.empty() || field.text.empty());
    if (plain && isAscii(field.plain)) return field.plain;
    std::string text = field.textForm();
    if (text.empty()) return {};
    if (!isAscii(text)) text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    return kept.keep(slot, std::move(text));
}

std::size_t hashOf(const JsonField& field) {
    if (field.isMissing()) return TxnFacts::idHash({});
    if (field.type == JsonField::Type::String) return TxnFacts::idHash(field.str());
    return TxnFacts::idHash(field.textForm());
}
} // namespace

TxnFacts TxnFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date",           "amount", "walletSyncId", "categorySyncId",
                                                "excludeFromReport", "note", "code",         "eventSyncId",
                                                "personSyncId",   "recurringSyncId"};
    JsonField f[10];
    record.fieldViews(keys, f);
    TxnFacts facts;
    facts.dateKey = f[0].dateKeyOr(now);
    facts.amount = f[1].toDouble();
    facts.excludeFromReport = f[4].toFlag(false);
    facts.eventHash = hashOf(f[7]);
    facts.personHash = hashOf(f[8]);
    facts.recurringHash = hashOf(f[9]);
    FactId* targets[2] = {&facts.walletId, &facts.categoryId};
    readIds(f + 2, targets, facts.kept_);
    const std::string_view note = searched(f[5], 2, facts.kept_), code = searched(f[6], 3, facts.kept_);
    facts.note_ = note.data();
    facts.noteSize_ = static_cast<std::uint32_t>(note.size());
    facts.code_ = code.data();
    facts.codeSize_ = static_cast<std::uint32_t>(code.size());
    return facts;
}

TransferFacts TransferFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date", "amount", "fee", "fromWalletSyncId", "toWalletSyncId"};
    JsonField f[5];
    record.fieldViews(keys, f);
    TransferFacts facts;
    facts.dateKey = f[0].dateKeyOr(now);
    facts.amount = f[1].toDouble();
    facts.fee = f[2].toDouble();
    FactId* targets[2] = {&facts.fromWalletId, &facts.toWalletId};
    readIds(f + 3, targets, facts.unescaped_);
    return facts;
}

} // namespace elmaro
