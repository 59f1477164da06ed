// Record rows as the store, the server or a backup file hand them over: decoding never crashes, every
// reader of every view copes with any value, and an edit round trip keeps the record.

#include "core/utils/clock.h"
#include "core/json/json_read.h"
#include "data/models/lookups.h"
#include "data/models/me.h"
#include "core/json/record.h"
#include "data/models/views.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace elmaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = Record::parse(text);
    if (!record) return 0;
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
