#include "data/store/txn_facts.h"
#include "data/store/transfer_facts.h"

#include <QString>
#include <array>

namespace elmaro {

namespace {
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

} // namespace

namespace {
std::string lowered(const JsonField& field) {
    if (field.isMissing()) return {};
    std::string text = field.type == JsonField::Type::String ? field.text : field.textForm();
    bool ascii = true;
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii) return text;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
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
    facts.search_ = lowered(f[5]);
    facts.noteSize_ = static_cast<std::uint32_t>(facts.search_.size());
    if (std::string code = lowered(f[6]); !code.empty()) {
        facts.search_ += '\n';
        facts.search_ += code;
    }
    facts.eventHash = hashOf(f[7]);
    facts.personHash = hashOf(f[8]);
    facts.recurringHash = hashOf(f[9]);
    FactId* targets[2] = {&facts.walletId, &facts.categoryId};
    facts.unescaped_ = readIds(f + 2, targets);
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
    FactId* targets[2] = {&facts.fromWalletId, &facts.toWalletId};
    facts.unescaped_ = readIds(f + 3, targets);
    return facts;
}

} // namespace elmaro
