#include "data/store/txn_facts.h"

#include "core/utils/dates.h"
#include "core/utils/number_text.h"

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
    facts.dateKey = f[0].isMissing() ? now : dateSortKey(std::string_view(f[0].textForm())).value_or(now);
    facts.amount = amountOf(f[1]);
    facts.excludeFromReport = flagOf(f[4]);
    // Plain string ids point into the record; anything else (escapes, numbers) is kept in its text form.
    std::string owned[2];
    bool needsOwned = false;
    std::string_view* targets[2] = {&facts.walletId, &facts.categoryId};
    for (int i = 0; i < 2; ++i) {
        const JsonField& id = f[2 + i];
        if (id.isMissing()) continue;
        if (id.type == JsonField::Type::String && (!id.plain.empty() || id.text.empty())) {
            *targets[i] = id.plain;
            continue;
        }
        owned[i] = id.textForm();
        needsOwned = needsOwned || !owned[i].empty();
    }
    if (needsOwned) {
        std::shared_ptr<std::string[]> store(new std::string[2]{std::move(owned[0]), std::move(owned[1])});
        for (int i = 0; i < 2; ++i)
            if (!store[i].empty()) *targets[i] = store[i];
        facts.unescaped_ = std::move(store);
    }
    return facts;
}

} // namespace elmaro
