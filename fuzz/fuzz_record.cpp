// Record rows as the store, the server or a backup file hand them over: decoding never crashes, every
// reader of every view copes with any value, an edit round trip keeps the record, and a text held packed
// writes back byte for byte and reads as the same text held as it is (its twin with a space after the
// opening brace, which is never packed).

#include "core/utils/clock.h"
#include "core/json/json_read.h"
#include "data/models/lookups.h"
#include "data/models/me.h"
#include "core/json/record.h"
#include "core/json/record_packing.h"
#include "data/models/views.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace elmaro;

namespace {

// A string is a view or a copy depending on where its bytes stand; its text is the same.
bool sameField(const JsonField& a, const JsonField& b) {
    return a.type == b.type && a.boolean == b.boolean && a.integer == b.integer &&
           (a.number == b.number || (a.number != a.number && b.number != b.number)) && a.str() == b.str() &&
           (a.type == JsonField::Type::String || a.text == b.text);
}

// The record read beside its twin held as it is.
void compareWithKept(const Record& record, std::string_view text) {
    if (text.empty() || text.front() != '{') return;
    const std::string spaced = "{ " + std::string(text.substr(1));
    const auto kept = Record::parse(spaced);
    if (!kept) std::abort(); // a space after the brace changes no JSON
    std::string packed;
    if (packing::pack(spaced, packed)) std::abort();
    if ("{ " + record.jsonText().substr(1) != kept->jsonText()) std::abort();
    if (record.syncId() != kept->syncId() || record.syncIdInText() != kept->syncIdInText()) std::abort();
    std::vector<std::string> keys;
    std::vector<JsonField> values;
    record.forEachField([&](std::string_view key, const JsonField& f) {
        keys.emplace_back(key);
        values.push_back(f);
    });
    std::size_t k = 0;
    kept->forEachField([&](std::string_view key, const JsonField& f) {
        if (k >= keys.size() || key != keys[k] || !sameField(f, values[k])) std::abort();
        ++k;
    });
    if (k != keys.size()) std::abort();
    std::vector<std::string_view> asked(keys.begin(), keys.end());
    std::vector<JsonField> a(asked.size()), b(asked.size());
    record.fieldViews(asked, a);
    kept->fieldViews(asked, b);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (!sameField(a[i], b[i]) || !sameField(record.field(asked[i]), kept->field(asked[i]))) std::abort();
        // An edit writes any value in place: a number, a text, a stamp (which a packed form holds apart),
        // an empty text or null.
        for (const std::string_view json : {std::string_view("0"), std::string_view("\"text\""),
                                            std::string_view("\"2026-03-05T09:30:00\""),
                                            std::string_view("\"\""), std::string_view("null")}) {
            const auto edited = record.withStringReplaced(asked[i], json);
            const auto editedKept = kept->withStringReplaced(asked[i], json);
            if (edited.has_value() != editedKept.has_value()) std::abort();
            if (edited && "{ " + edited->jsonText().substr(1) != editedKept->jsonText()) std::abort();
            if (edited && !sameField(edited->field(asked[i]), editedKept->field(asked[i]))) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = Record::parse(text);
    if (!record) return 0;
    std::string packed;
    if (packing::pack(text, packed)) {
        std::string back;
        packing::unpack(packed, back);
        if (back != text || packed.size() > text.size()) std::abort();
    }
    compareWithKept(*record, record->jsonText());
    const SystemClock clock;
    const Wallet w(*record);
    (void)w.displayIcon();
    (void)w.sortOrder();
    (void)w.includeInTotal();
    const Recurring r(*record);
    (void)r.interval();
    (void)r.nextDueDate();
    (void)Txn(*record).date(clock);
    (void)Txn(*record).amount();
    (void)Budget(*record).month(clock);
    (void)Prefs(*record).firstDayOfWeek();
    (void)ContactRule(*record).summary();
    (void)MessageSource(*record).lineLabel();
    record->forEachField([](std::string_view, const JsonField& f) { (void)f.textForm(); });

    const OrderedJson copy = record->toJson();
    const Record back = Record::fromJson(copy);
    // A "syncId" that is not a text has no stable text form: the store sets such rows aside.
    const JsonField id = record->field("syncId");
    const bool textId = id.isMissing() || id.type == JsonField::Type::String;
    if (textId && back.syncId() != record->syncId()) std::abort();
    if (Record::fromJson(back.toJson()) != back) std::abort();
    (void)Lookups::fromJson(copy);
    (void)Me::fromJson(copy).firstName();
    return 0;
}
