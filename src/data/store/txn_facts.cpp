#include "data/store/txn_facts.h"
#include "data/store/transfer_facts.h"

#include <QString>
#include <array>

namespace elmaro {

namespace {
// Points each target at its id: pooled, or a view into the record for a plain string, or its text form kept
// in `store` (made on first need).
template <size_t N>
void readIds(const JsonField* ids, FactId* const* targets, std::shared_ptr<std::array<std::string, N>>& store) {
    for (size_t i = 0; i < 2; ++i) {
        const JsonField& id = ids[i];
        if (id.isMissing()) continue;
        if (id.type == JsonField::Type::String && (!id.plain.empty() || id.text.empty())) {
            *targets[i] = FactId(id.plain);
            continue;
        }
        std::string text = id.textForm();
        if (text.empty()) continue;
        if (!store) store = std::make_shared<std::array<std::string, N>>();
        (*store)[i] = std::move(text);
        *targets[i] = FactId((*store)[i]);
    }
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The searched text of a field: a view of a plain ASCII string as written (its letters folded when compared),
// else its text kept in `kept` at `slot` and lower-cased when it holds more than ASCII.
std::string_view searched(const JsonField& field, size_t slot, std::shared_ptr<std::array<std::string, 4>>& kept) {
    if (field.isMissing()) return {};
    const bool plain = field.type == JsonField::Type::String && (!field.plain.empty() || field.text.empty());
    if (plain && isAscii(field.plain)) return field.plain;
    std::string text = plain ? std::string(field.plain)
                       : field.type == JsonField::Type::String ? field.text
                                                               : field.textForm();
    if (text.empty()) return {};
    if (!isAscii(text)) text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    if (!kept) kept = std::make_shared<std::array<std::string, 4>>();
    (*kept)[slot] = std::move(text);
    return (*kept)[slot];
}

std::size_t hashOf(const JsonField& field) {
    if (field.isMissing()) return TxnFacts::idHash({});
    if (field.type == JsonField::Type::String) return TxnFacts::idHash(field.text);
    return TxnFacts::idHash(field.textForm());
}
} // namespace

TxnFacts TxnFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date",           "amount", "walletSyncId", "categorySyncId",
                                                "excludeFromReport", "note", "code",         "eventSyncId",
                                                "personSyncId",   "recurringSyncId"};
    JsonField f[10];
    record.fields(keys, f);
    TxnFacts facts;
    facts.dateKey = f[0].dateKeyOr(now);
    facts.amount = f[1].toDouble();
    facts.excludeFromReport = f[4].toFlag(false);
    facts.eventHash = hashOf(f[7]);
    facts.personHash = hashOf(f[8]);
    facts.recurringHash = hashOf(f[9]);
    std::shared_ptr<std::array<std::string, 4>> kept;
    FactId* targets[2] = {&facts.walletId, &facts.categoryId};
    readIds(f + 2, targets, kept);
    const std::string_view note = searched(f[5], 2, kept), code = searched(f[6], 3, kept);
    facts.note_ = note.data();
    facts.noteSize_ = static_cast<std::uint32_t>(note.size());
    facts.code_ = code.data();
    facts.codeSize_ = static_cast<std::uint32_t>(code.size());
    facts.kept_ = std::move(kept);
    return facts;
}

TransferFacts TransferFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date", "amount", "fee", "fromWalletSyncId", "toWalletSyncId"};
    JsonField f[5];
    record.fields(keys, f);
    TransferFacts facts;
    facts.dateKey = f[0].dateKeyOr(now);
    facts.amount = f[1].toDouble();
    facts.fee = f[2].toDouble();
    std::shared_ptr<std::array<std::string, 2>> unescaped;
    FactId* targets[2] = {&facts.fromWalletId, &facts.toWalletId};
    readIds(f + 3, targets, unescaped);
    facts.unescaped_ = std::move(unescaped);
    return facts;
}

} // namespace elmaro
