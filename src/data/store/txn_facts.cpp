#include "data/store/txn_facts.h"
#include "data/models/txn.h"
#include "data/store/dated_list.h"
#include "data/store/transfer_facts.h"

#include <QString>
#include <array>
#include <new>

namespace elmaro {

// A million of them make a large account's list: with its view, an item of 48 bytes.
static_assert(sizeof(TxnFacts) <= 40);
static_assert(sizeof(DatedList<Txn, TxnFacts>::Item) <= 48);

namespace {
// Points each target at its id: pooled, or a view into the record for a plain string, or a copy kept in
// `store` (a text made from an escaped string or another value, or one too long for a view).
template <size_t N> void readIds(const JsonField* ids, FactId* const* targets, KeptTexts<N>& store) {
    for (size_t i = 0; i < 2; ++i) {
        const JsonField& id = ids[i];
        if (id.isMissing()) continue;
        const auto keep = [&store, i](std::string bytes) -> const std::string& {
            return store.keep(i, std::move(bytes));
        };
        if (id.type == JsonField::Type::String && (!id.plain.empty() || id.text.empty())) {
            *targets[i] = FactId::of(id.plain, FactId::Text::Lasting, keep);
            continue;
        }
        *targets[i] = FactId::of(id.textForm(), FactId::Text::Passing, keep);
    }
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The searched text of a field: a view of a plain ASCII string as written (its letters folded when compared),
// else its text kept in `kept` at `slot` and lower-cased when it holds more than ASCII.
template <size_t N> std::string_view searched(const JsonField& field, size_t slot, KeptTexts<N>& kept) {
    if (field.isMissing()) return {};
    const bool plain = field.type == JsonField::Type::String && (!field.plain.empty() || field.text.empty());
    if (plain && isAscii(field.plain)) return field.plain;
    std::string text = field.textForm();
    if (text.empty()) return {};
    if (!isAscii(text)) text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    return kept.keep(slot, std::move(text));
}

// The text of a tag's id as the grouped counts hash it: a string unescaped, any other value's text form
// (made in `made`).
std::string_view tagText(const JsonField& field, std::string& made) {
    if (field.isMissing()) return {};
    if (field.type == JsonField::Type::String) return field.str();
    made = field.textForm();
    return made;
}

constexpr std::string_view kTagKeys[] = {"eventSyncId", "personSyncId", "recurringSyncId"};
} // namespace

std::size_t TxnFacts::hashOf(Tag tag, const Record& record) const {
    const std::uint32_t c = code(tag);
    if (c == 0) return idHash({});
    if (c != kUnpooled) return FactId::numbered(c).hash();
    std::string made;
    return idHash(tagText(record.field(kTagKeys[static_cast<int>(tag)]), made));
}

TxnFacts TxnFacts::of(const Record& record, std::int64_t now) {
    static constexpr std::string_view keys[] = {"date",           "amount", "walletSyncId", "categorySyncId",
                                                "excludeFromReport", "note", "code",         "eventSyncId",
                                                "personSyncId",   "recurringSyncId"};
    JsonField f[10];
    record.fieldViews(keys, f);
    TxnFacts facts;
    facts.dateKey = f[0].dateKeyOr(now);
    facts.amount = f[1].toDouble();
    if (f[4].toFlag(false)) facts.tags_ |= kExcluded;
    for (int t = 0; t < 3; ++t) {
        // Numbered by the pool where it takes the text; a text it does not hold is read again when needed.
        std::string made;
        const std::string_view text = tagText(f[7 + t], made);
        if (text.empty()) continue;
        const std::uint32_t number = FactId::offer(text);
        facts.setCode(static_cast<Tag>(t), number ? number : kUnpooled);
    }
    Kept kept;
    for (size_t i = 0; i < 2; ++i) {
        // An id the pool does not take is copied rather than viewed, so that its slot among the kept texts
        // stands for it.
        const JsonField& id = f[2 + i];
        if (id.isMissing()) continue;
        const auto keep = [&kept, i](std::string bytes) -> const std::string& {
            return kept.keep(i, std::move(bytes));
        };
        const bool plain = id.type == JsonField::Type::String && (!id.plain.empty() || id.text.empty());
        const std::string form = plain ? std::string() : id.textForm();
        const FactId made =
            FactId::of(plain ? id.plain : std::string_view(form), FactId::Text::Passing, keep);
        if (!made.empty()) facts.ids_[i] = made.pooled() ? made.number() : kKeptId;
    }
    // A view is its size and its offset from the record's block; a text too long, or too far from the block's
    // start, for 16 bits each is found among those kept.
    const auto base = reinterpret_cast<std::uintptr_t>(record.identity());
    std::string_view views[2];
    const auto place = [&](const JsonField& field, size_t slot, int shift) {
        const std::string_view text = searched(field, slot, kept);
        if (text.empty() || kept.at(slot).data() == text.data()) return;
        const auto address = reinterpret_cast<std::uintptr_t>(text.data());
        if (text.size() < kInKept && address >= base && address - base <= kMostOffset) {
            facts.texts_ |= std::uint64_t{text.size()} << (shift + 16) | std::uint64_t{address - base} << shift;
            views[slot - 2] = text;
            return;
        }
        kept.keep(slot, std::string(text));
    };
    place(f[5], 2, kNoteShift);
    place(f[6], 3, 0);
    if (Kept::Texts* texts = kept.release()) {
        // Texts of their own: the note and the code go with them (a copy where it is a view), and their
        // address takes the texts' word.
        for (size_t slot = 2; slot < 4; ++slot)
            if (!views[slot - 2].empty()) texts->texts[slot] = std::string(views[slot - 2]);
        const auto address = reinterpret_cast<std::uintptr_t>(texts);
        if ((address & ~kAddress) != 0) {
            // Past what the word holds (no heap of this system gives such an address): none to be had.
            Kept::drop(texts);
            throw std::bad_alloc();
        }
        facts.texts_ = address | (std::uint64_t{kInKept} << kSizeShift);
    }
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
