#include "data/store/txn_facts.h"
#include "data/store/transfer_facts.h"

#include "core/utils/dates.h"
#include "core/utils/number_text.h"

#include <array>

namespace elmaro {

namespace {
bool flagOf(const JsonField& f) {
    switch (f.type) {
    case JsonField::Type::Bool: return f.boolean;
    case JsonField::Type::Int:
    case JsonField::Type::Double: return f.number != 0;
    case JsonField::Type::String: return f.text == "1" || QString::fromStdString(f.text).toLower() == QLatin1String("true");
    default: return false;
    }
}

// Points each target at its id: a view into the record for a plain string, else its text form kept in
// storage shared by every copy of the facts. Returns that storage (none when every id was plain).
std::shared_ptr<const std::array<std::string, 2>> readIds(const JsonField* ids, FactId* const* targets) {
    std::shared_ptr<std::array<std::string, 2>> store;
    for (size_t i = 0; i < 2; ++i) {
        const JsonField& id = ids[i];
        if (id.isMissing()) continue;
        if (id.type == JsonField::Type::String && (!id.plain.empty() || id.text.empty())) {
            *targets[i] = FactId(id.plain);
            continue;
        }
        std::string text = id.textForm();
        if (text.empty()) continue;
        if (!store) store = std::make_shared<std::array<std::string, 2>>();
        (*store)[i] = std::move(text);
        *targets[i] = FactId((*store)[i]);
    }
    return store;
}

std::int64_t dateKeyOf(const JsonField& f, std::int64_t now) {
    return f.isMissing() ? now : dateSortKey(std::string_view(f.textForm())).value_or(now);
}

double amountOf(const JsonField& f) {
    if (f.isNumber()) return f.number;
    if (f.type == JsonField::Type::String) return parseDouble(f.text).value_or(0.0);
    return 0.0;
}
} // namespace

TxnFacts TxnFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date", "amount", "walletSyncId", "categorySyncId", "excludeFromReport"};
    JsonField f[5];
    record.fields(keys, f);
    TxnFacts facts;
    facts.dateKey = dateKeyOf(f[0], now);
    facts.amount = amountOf(f[1]);
    facts.excludeFromReport = flagOf(f[4]);
    FactId* targets[2] = {&facts.walletId, &facts.categoryId};
    facts.unescaped_ = readIds(f + 2, targets);
    return facts;
}

TransferFacts TransferFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date", "amount", "fee", "fromWalletSyncId", "toWalletSyncId"};
    JsonField f[5];
    record.fields(keys, f);
    TransferFacts facts;
    facts.dateKey = dateKeyOf(f[0], now);
    facts.amount = amountOf(f[1]);
    facts.fee = amountOf(f[2]);
    FactId* targets[2] = {&facts.fromWalletId, &facts.toWalletId};
    facts.unescaped_ = readIds(f + 3, targets);
    return facts;
}

} // namespace elmaro
