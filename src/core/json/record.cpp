#include "core/json/record.h"

#include "core/json/json_members.h"
#include "core/json/json_number.h"
#include "core/memory/large_blocks.h"

#include "core/utils/dates.h"
#include "core/utils/in_parts.h"
#include "core/utils/number_text.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <cmath>
#include <limits>
#include <vector>
#include <cstring>
#include <new>
#include <stdexcept>

namespace elmaro {

// [Block][JSON text][SIMDJSON_PADDING readable bytes][syncId text, when it is not a plain string of the JSON]
// In a slab the readable bytes after the text are the next record's, or the slab's tail.
struct Record::Block {
    std::atomic<std::uint32_t> refs; // a block of its own; a slab's blocks count on the slab
    std::uint32_t textLen;
    std::uint32_t idOffset; // from json()
    std::uint32_t idLen;
    RecordArena::Slab* slab; // the slab holding the block, else none

    const char* json() const { return reinterpret_cast<const char*>(this + 1); }
    char* mutableJson() { return reinterpret_cast<char*>(this + 1); }
    const char* id() const { return json() + idOffset; }
};

struct RecordArena::Slab {
    std::atomic<std::size_t> refs; // the arena while it fills the slab, and every record cut from it
    std::size_t capacity;          // bytes after the header
    std::size_t used;

    char* bytes() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

constexpr std::string_view kEmptyObject = "{}";

simdjson::ondemand::parser& readParser() {
    thread_local simdjson::ondemand::parser parser;
    return parser;
}

simdjson::dom::parser& checkParser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

// A plain string's text is copied into `text` unless `viewOnly`.
JsonField readValue(simdjson::ondemand::value& v, bool viewOnly = false) {
    using JT = simdjson::ondemand::json_type;
    JsonField f;
    JT type;
    if (v.type().get(type)) return f;
    switch (type) {
    case JT::null: f.type = JsonField::Type::Null; break;
    case JT::boolean: {
        bool b = false;
        if (!v.get_bool().get(b)) {
            f.type = JsonField::Type::Bool;
            f.boolean = b;
        }
        break;
    }
    case JT::number: {
        // From the number's own text: the on-demand reader misreads long fractions (0.5 followed by
        // twenty zeros comes out as 0.131).
        const std::optional<JsonNumber> n = readJsonNumber(v.raw_json_token());
        if (!n) break;
        if (const auto whole = n->asInt64()) {
            f.type = JsonField::Type::Int;
            f.integer = *whole;
        } else {
            f.type = JsonField::Type::Double;
        }
        f.number = n->number;
        break;
    }
    case JT::string: {
        // The text between the quotes where it holds no escapes: the string as it stands in the record.
        const std::string_view token = v.raw_json_token();
        std::optional<std::string_view> plain;
        if (token.size() >= 2 && token.front() == '"') {
            const std::string_view inner = token.substr(1, token.find_last_of('"') - 1);
            if (inner.find('\\') == std::string_view::npos) plain = inner;
        }
        if (viewOnly && plain) { // nothing to unescape
            f.type = JsonField::Type::String;
            f.plain = *plain;
            break;
        }
        std::string_view s;
        if (!v.get_string().get(s)) {
            if (plain) f.plain = *plain;
            f.type = JsonField::Type::String;
            if (!viewOnly || f.plain.empty()) f.text.assign(s);
        }
        break;
    }
    case JT::array:
    case JT::object: {
        std::string_view raw;
        if (!simdjson::to_json_string(v).get(raw)) {
            f.type = type == JT::array ? JsonField::Type::Array : JsonField::Type::Object;
            f.text.assign(raw);
        }
        break;
    }
    }
    return f;
}

} // namespace

std::string JsonField::textForm() const {
    switch (type) {
    case Type::Absent:
    case Type::Null: return {};
    case Type::Bool: return boolean ? "true" : "false";
    case Type::Int: return std::to_string(integer);
    case Type::Double: return doubleText(number);
    default: return std::string(str());
    }
}

double JsonField::toDouble() const {
    if (isNumber()) return number;
    if (type == Type::String) return parseDouble(str()).value_or(0.0);
    return 0.0;
}

std::int64_t JsonField::toInteger(std::int64_t fallback) const {
    if (type == Type::Int) return integer;
    if (type == Type::Double) {
        if (!std::isfinite(number)) return fallback;
        const double t = std::trunc(number);
        if (t >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (t <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(t);
    }
    if (type == Type::String) return parseInteger(str()).value_or(fallback);
    return fallback; // absent, null, true/false, lists and objects have no integer text
}

bool JsonField::toFlag(bool fallback) const {
    switch (type) {
    case Type::Bool: return boolean;
    case Type::Int:
    case Type::Double: return number != 0;
    case Type::String: {
        const std::string_view t = str();
        return t == "1" || QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toLower() == QLatin1String("true");
    }
    default: return fallback;
    }
}

std::int64_t JsonField::dateKeyOr(std::int64_t now) const {
    if (isMissing()) return now;
    if (type == Type::String) return dateSortKey(str()).value_or(now);
    return dateSortKey(std::string_view(textForm())).value_or(now);
}

Record::Record(const Record& other) noexcept : block_(other.block_) {
    if (!block_) return;
    if (block_->slab)
        block_->slab->refs.fetch_add(1, std::memory_order_relaxed);
    else
        block_->refs.fetch_add(1, std::memory_order_relaxed);
}

namespace {

Record::Block* allocateBlock(std::string_view json, std::string_view ownedId) {
    const size_t bytes = sizeof(Record::Block) + json.size() + simdjson::SIMDJSON_PADDING + ownedId.size();
    void* raw = ::operator new(bytes);
    auto* block = new (raw) Record::Block{{1}, static_cast<std::uint32_t>(json.size()), 0, 0, nullptr};
    char* out = block->mutableJson();
    std::memcpy(out, json.data(), json.size());
    std::memset(out + json.size(), 0, simdjson::SIMDJSON_PADDING);
    if (!ownedId.empty()) {
        block->idOffset = static_cast<std::uint32_t>(json.size() + simdjson::SIMDJSON_PADDING);
        block->idLen = static_cast<std::uint32_t>(ownedId.size());
        std::memcpy(out + block->idOffset, ownedId.data(), ownedId.size());
    }
    return block;
}

bool hasDuplicateKeys(const simdjson::dom::object& object);

void freeBlock(Record::Block* block) {
    block->~Block();
    ::operator delete(block);
}

void releaseSlab(RecordArena::Slab* slab) {
    if (slab->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const std::size_t bytes = sizeof(RecordArena::Slab) + slab->capacity;
    slab->~Slab();
    largemem::release(slab, bytes);
}

// Both validators of parse: simdjson's DOM reader over the block's padded text, then a duplicate-key check.
enum class Validity { Valid, Invalid, DuplicateKeys };
Validity validate(const Record::Block* block, std::string* error) {
    simdjson::dom::element root;
    if (auto err = checkParser().parse(block->json(), block->textLen, false).get(root)) {
        if (error) *error = simdjson::error_message(err);
        return Validity::Invalid;
    }
    simdjson::dom::object object;
    if (root.get_object().get(object)) {
        if (error) *error = "not a JSON object";
        return Validity::Invalid;
    }
    return hasDuplicateKeys(object) ? Validity::DuplicateKeys : Validity::Valid;
}

// Points the block's id at "syncId" when it is a plain string inside the JSON text; else returns the id's
// text form for a block of its own.
std::optional<std::string> locateSyncId(Record::Block* block) {
    auto& parser = readParser();
    simdjson::padded_string_view view(block->json(), block->textLen, block->textLen + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    simdjson::ondemand::value value;
    if (parser.iterate(view).get(doc) || doc.get_object().get(object) ||
        object.find_field_unordered("syncId").get(value))
        return std::nullopt;
    const std::string_view token = value.raw_json_token();
    if (token.size() >= 2 && token.front() == '"') {
        const std::string_view inner = token.substr(1, token.find_last_of('"') - 1);
        if (inner.find('\\') == std::string_view::npos) {
            block->idOffset = static_cast<std::uint32_t>(inner.data() - block->json());
            block->idLen = static_cast<std::uint32_t>(inner.size());
            return std::nullopt;
        }
    }
    std::string owned = readValue(value).textForm();
    if (owned.empty()) return std::nullopt;
    return owned;
}

bool hasDuplicateKeys(const simdjson::dom::object& object) {
    std::string_view seen[32];
    size_t count = 0;
    for (auto field : object) {
        for (size_t i = 0; i < count; ++i)
            if (seen[i] == field.key) return true;
        if (count == std::size(seen)) {
            // Large objects: fall back to a sorted copy of every key.
            std::vector<std::string_view> keys;
            for (auto f : object) keys.push_back(f.key);
            std::sort(keys.begin(), keys.end());
            return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
        }
        seen[count++] = field.key;
    }
    return false;
}

} // namespace

Record::~Record() {
    if (!block_) return;
    if (block_->slab)
        releaseSlab(block_->slab);
    else if (block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        freeBlock(block_);
}

std::optional<Record> Record::parse(std::string_view json, std::string* error) {
    Block* block = allocateBlock(json, {});
    std::string unique;
    switch (validate(block, error)) {
    case Validity::Invalid: freeBlock(block); return std::nullopt;
    case Validity::DuplicateKeys: {
        // A key given twice: the last value counts, as for every JSON decoder here; keep one form only,
        // and that form is the record's text from here on.
        freeBlock(block);
        unique = jsonWithUniqueKeys(json);
        json = unique;
        block = allocateBlock(json, {});
        break;
    }
    case Validity::Valid: break;
    }
    if (auto owned = locateSyncId(block)) {
        Block* withId = allocateBlock(json, *owned);
        freeBlock(block);
        block = withId;
    }
    return Record(block);
}

namespace {
constexpr std::size_t kFirstSlab = std::size_t{64} << 10;
constexpr std::size_t kLargestSlab = std::size_t{4} << 20;
} // namespace

// Texts placed in a run are read by one thread; see place.
constexpr std::size_t kRun = 256;
// Parts this large are never handed over while the placing goes on.
constexpr std::size_t kNoReadAhead = std::size_t{1} << 40;

// Handing a part's records over costs a few dozen nanoseconds each: a thread takes at least this many parts.
constexpr std::size_t kPartsPerTaker = 4;

// The texts of one part, and once read, their records in the same order.
struct RecordArena::Part {
    std::size_t first = 0; // the place of the first text among those placed
    std::vector<Record::Block*> blocks;
    std::vector<bool> also; // by text: whether `also` sees its record; empty when the readers have none
    std::vector<std::optional<Record>> records;

    // The records that are their blocks are counted on their slab once for each stretch of them in one slab,
    // not one by one: the slab's count shares its line with the free end that the placing thread moves on.
    void read(const AlsoRead& alsoRead) {
        records.reserve(blocks.size());
        Slab* slab = nullptr;
        std::size_t uncounted = 0;
        const auto count = [&] {
            if (uncounted > 0) slab->refs.fetch_add(uncounted, std::memory_order_relaxed);
            uncounted = 0;
        };
        try {
            for (Record::Block* block : blocks) {
                std::optional<Record> record = RecordArena::read(block, nullptr, false);
                if (record && record->block_ == block) {
                    if (block->slab != slab) {
                        count();
                        slab = block->slab;
                    }
                    ++uncounted;
                }
                records.push_back(std::move(record)); // reserved: cannot throw
                const std::size_t k = records.size() - 1;
                if (records[k] && !also.empty() && also[k]) alsoRead(first + k, *records[k]);
            }
        } catch (...) {
            count();
            throw;
        }
        count();
    }
};

// The threads that read parts while the texts are still being placed. Every part is kept, in the order
// placed; the queue holds those no thread has taken yet.
struct RecordArena::Readers {
    std::size_t perPart;
    AlsoRead also;
    bool large = false; // a whole part's worth of texts is to come
    std::mutex mutex;
    std::condition_variable waiting; // a part was queued, or no more will come
    std::vector<std::unique_ptr<Part>> parts;
    std::deque<Part*> queue;
    bool done = false;
    std::exception_ptr failed;
    std::vector<std::thread> threads;

    Readers(std::size_t perPart, AlsoRead also) : perPart(perPart), also(std::move(also)) {}
    // Given up (the placing failed): what no thread has taken is not read.
    ~Readers() {
        {
            std::lock_guard lock(mutex);
            queue.clear();
        }
        finish();
    }

    // The next part no thread has taken; none once the queue is empty and no more will come (or, `alone`,
    // as soon as it is empty).
    Part* next(bool alone) {
        std::unique_lock lock(mutex);
        if (!alone) waiting.wait(lock, [&] { return !queue.empty() || done; });
        if (queue.empty()) return nullptr;
        Part* part = queue.front();
        queue.pop_front();
        return part;
    }
    void readQueued(bool alone) {
        while (Part* part = next(alone)) {
            try {
                part->read(also);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failed) failed = std::current_exception();
            }
        }
    }
    // `last`: no more parts will come, so no thread is started for this one.
    void add(std::unique_ptr<Part> part, bool last = false) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(part.get());
            parts.push_back(std::move(part));
        }
        waiting.notify_one();
        // A thread more for each part handed over, up to a few: a small account starts none.
        const std::size_t most = std::min<std::size_t>(kMostParts, std::max(2u, std::thread::hardware_concurrency())) - 1;
        if (!last && threads.size() < most) {
            try {
                threads.emplace_back([this] { readQueued(false); });
            } catch (const std::system_error&) {
                // No thread to be had: what is queued is read by readPlaced.
            }
        }
    }
    // No more parts will come: the calling thread reads what is queued beside the readers, then waits for
    // them.
    void finish() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        waiting.notify_all();
        readQueued(true);
        for (auto& t : threads) t.join();
        threads.clear();
    }
};

RecordArena::RecordArena() = default;

RecordArena::~RecordArena() {
    // Readers first: the records they made hold slabs of their own, and they read from the held ones.
    readers_.reset();
    placing_.reset();
    for (Slab* slab : held_) releaseSlab(slab);
    if (!slab_) return;
    // The last slab is rarely full: what no record took goes back now rather than with the slab.
    slab_->capacity = largemem::shrink(slab_, sizeof(Slab) + slab_->capacity,
                                       sizeof(Slab) + slab_->used + simdjson::SIMDJSON_PADDING) -
                      sizeof(Slab);
    releaseSlab(slab_);
}

namespace {
std::size_t slotOf(std::size_t textLen) {
    constexpr std::size_t align = alignof(Record::Block);
    return (sizeof(Record::Block) + textLen + align - 1) / align * align;
}
} // namespace

Record::Block* RecordArena::cut(std::string_view json) {
    using Block = Record::Block;
    const std::size_t need = sizeof(Block) + json.size() + simdjson::SIMDJSON_PADDING;
    if (!slab_ || slab_->used + need > slab_->capacity) {
        // Slabs double up to kLargestSlab, so a small account does not hold a large one; the large ones are
        // whole huge pages. A load known to be large starts at one: the small slabs before it cost a fault
        // for every 4 KiB page, where a huge page costs one.
        const std::size_t first = readers_ && readers_->large ? largemem::kHugePage : kFirstSlab;
        nextSize_ = nextSize_ == 0 ? first : std::min(kLargestSlab, nextSize_ * 2);
        const std::size_t capacity = std::max(nextSize_ - sizeof(Slab), need);
        auto* slab = new (largemem::allocate(sizeof(Slab) + capacity)) Slab{{1}, capacity, 0};
        if (slab_ && slab_->used > 0 && placing_)
            held_.push_back(slab_);
        else if (slab_)
            releaseSlab(slab_);
        slab_ = slab;
    }
    auto* block = new (slab_->bytes() + slab_->used) Block{{0}, static_cast<std::uint32_t>(json.size()), 0, 0, slab_};
    char* out = block->mutableJson();
    std::memcpy(out, json.data(), json.size());
    std::memset(out + json.size(), 0, simdjson::SIMDJSON_PADDING);
    return block;
}

std::optional<Record> RecordArena::read(Record::Block* block, std::string* error, bool counted) {
    const std::string_view json(block->json(), block->textLen);
    switch (validate(block, error)) {
    case Validity::Invalid: return std::nullopt;
    case Validity::DuplicateKeys: return Record::parse(jsonWithUniqueKeys(json));
    case Validity::Valid: break;
    }
    // An id that is no plain string of the text (escaped, or a number) needs bytes of its own: rare enough
    // for a block of its own.
    if (auto owned = locateSyncId(block)) return Record(allocateBlock(json, *owned));
    if (counted) block->slab->refs.fetch_add(1, std::memory_order_relaxed);
    return Record(block);
}

std::optional<Record> RecordArena::parse(std::string_view json, std::string* error) {
    Record::Block* block = cut(json);
    std::optional<Record> record = read(block, error);
    // Only a record that is its block keeps the block's place in the slab; else the next text takes it.
    if (record && record->block_ == block) slab_->used += slotOf(json.size());
    return record;
}

void RecordArena::readAhead(std::size_t perPart, AlsoRead also, std::size_t expected) {
    if (readers_) return;
    const std::size_t runs = std::max<std::size_t>(1, (std::min(perPart, kNoReadAhead) + kRun - 1) / kRun);
    readers_ = std::make_unique<Readers>(runs * kRun, std::move(also));
    readers_->large = expected >= readers_->perPart;
}

void RecordArena::place(std::string_view json, bool alsoRead) {
    if (!placing_) {
        placing_ = std::make_unique<Part>();
        placing_->first = placed_;
    }
    if (readers_ && placing_->blocks.empty()) placing_->blocks.reserve(readers_->perPart);
    // A text is read with the padding after it, which the next text fills. Placed in runs, the last text of
    // a run keeps its padding to itself, so different threads may read two runs while one writes the next.
    if (slab_ && placed_ > 0 && placed_ % kRun == 0)
        slab_->used = std::min(slab_->capacity, slab_->used + simdjson::SIMDJSON_PADDING);
    Record::Block* block = cut(json);
    slab_->used += slotOf(json.size());
    placing_->blocks.push_back(block);
    if (readers_ && readers_->also) placing_->also.push_back(alsoRead);
    ++placed_;
    if (readers_ && placing_->blocks.size() == readers_->perPart) handOver();
}

void RecordArena::handOver() {
    auto next = std::make_unique<Part>();
    next->first = placed_;
    readers_->add(std::exchange(placing_, std::move(next)));
}

void RecordArena::readPlaced(const std::function<void(std::size_t, std::optional<Record>)>& take) {
    if (!readers_) readAhead(kNoReadAhead);
    if (placing_ && !placing_->blocks.empty()) {
        // The last texts go in smaller parts, whole runs each, which the readers share with this thread.
        const std::vector<Record::Block*>& blocks = placing_->blocks;
        const std::vector<bool>& also = placing_->also;
        const std::size_t n = blocks.size();
        const std::size_t runs = (n + kRun - 1) / kRun;
        const std::size_t step = readers_->threads.empty() ? n : (runs + kMostParts - 1) / kMostParts * kRun;
        for (std::size_t from = 0; from < n; from += step) {
            const auto begin = static_cast<std::ptrdiff_t>(from);
            const auto end = static_cast<std::ptrdiff_t>(std::min(n, from + step));
            auto part = std::make_unique<Part>();
            part->first = placing_->first + from;
            part->blocks.assign(blocks.begin() + begin, blocks.begin() + end);
            if (!also.empty()) part->also.assign(also.begin() + begin, also.begin() + end); // one flag a text
            readers_->add(std::move(part), true);
        }
    }
    placing_.reset();
    placed_ = 0;
    readers_->finish();
    const std::unique_ptr<Readers> readers = std::move(readers_);
    if (readers->failed) std::rethrow_exception(readers->failed);
    // Handed over in parts too: each part's records under their places, a few parts to a thread.
    const auto& parts = readers->parts;
    inParts(
        parts.size(),
        [&](std::size_t from, std::size_t to) {
            for (std::size_t p = from; p < to; ++p)
                for (std::size_t k = 0; k < parts[p]->records.size(); ++k)
                    take(parts[p]->first + k, std::move(parts[p]->records[k]));
        },
        kPartsPerTaker);
    // Every record read holds its slab now; the arena lets go of the full ones.
    for (Slab* slab : held_) releaseSlab(slab);
    held_.clear();
}

Record Record::fromJson(const OrderedJson& object) {
    if (!object.is_object()) throw std::invalid_argument("a record must be a JSON object");
    Block* block = allocateBlock(object.dump(-1, ' ', false, OrderedJson::error_handler_t::replace), {});
    if (auto owned = locateSyncId(block)) {
        Block* withId = allocateBlock(std::string_view(block->json(), block->textLen), *owned);
        freeBlock(block);
        block = withId;
    }
    return Record(block);
}

OrderedJson Record::toJson() const {
    if (!block_) return OrderedJson::object();
    return OrderedJson::parse(text());
}

std::string_view Record::text() const {
    if (!block_) return kEmptyObject;
    return {block_->json(), block_->textLen};
}

QByteArray Record::textBytes() const {
    const auto t = text();
    return QByteArray(t.data(), static_cast<qsizetype>(t.size()));
}

std::string_view Record::syncId() const {
    if (!block_) return {};
    return {block_->id(), block_->idLen};
}

QString Record::syncIdString() const {
    const auto id = syncId();
    return QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
}

bool Record::isEmpty() const {
    if (!block_) return true;
    bool any = false;
    forEachField([&](std::string_view, const JsonField&) { any = true; });
    return !any;
}

JsonField Record::field(std::string_view key) const {
    if (!block_) return {};
    auto& parser = readParser();
    simdjson::padded_string_view view(block_->json(), block_->textLen, block_->textLen + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    if (parser.iterate(view).get(doc)) return {};
    simdjson::ondemand::object object;
    if (doc.get_object().get(object)) return {};
    simdjson::ondemand::value value;
    if (object.find_field_unordered(key).get(value)) return {};
    return readValue(value);
}

void Record::readFields(std::span<const std::string_view> keys, std::span<JsonField> out, bool viewOnly) const {
    for (auto& f : out) f = JsonField();
    if (!block_) return;
    auto& parser = readParser();
    simdjson::padded_string_view view(block_->json(), block_->textLen, block_->textLen + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    if (parser.iterate(view).get(doc) || doc.get_object().get(object)) return;
    for (auto entry : object) {
        simdjson::ondemand::raw_json_string rawKey;
        if (entry.key().get(rawKey)) return;
        simdjson::ondemand::value value;
        if (entry.value().get(value)) return;
        // Records are validated on decode, so comparing the raw key cannot read past its text.
        // Most keys differ from each asked one in their first letter.
        const char first = *rawKey.raw();
        for (size_t i = 0; i < keys.size() && i < out.size(); ++i) {
            if (!keys[i].empty() && keys[i][0] != first) continue;
            if (rawKey.unsafe_is_equal(keys[i])) {
                out[i] = readValue(value, viewOnly);
                break;
            }
        }
    }
}

void Record::fields(std::span<const std::string_view> keys, std::span<JsonField> out) const {
    readFields(keys, out, false);
}

void Record::fieldViews(std::span<const std::string_view> keys, std::span<JsonField> out) const {
    readFields(keys, out, true);
}

std::optional<Record> Record::withStringReplaced(std::string_view plain, std::string_view json) const {
    const std::string_view all = text();
    const auto begin = reinterpret_cast<std::uintptr_t>(all.data());
    const auto at = reinterpret_cast<std::uintptr_t>(plain.data());
    if (!block_ || !plain.data() || at <= begin || at + plain.size() >= begin + all.size()) return std::nullopt;
    const size_t open = static_cast<size_t>(at - begin) - 1;
    const size_t close = open + 1 + plain.size();
    if (all[open] != '"' || all[close] != '"') return std::nullopt;
    std::string out;
    out.reserve(all.size() - plain.size() - 2 + json.size());
    out.append(all.substr(0, open));
    out.append(json);
    out.append(all.substr(close + 1));
    return parse(out);
}

std::optional<std::string_view> Record::plainString(std::string_view key) const {
    const JsonField f = field(key);
    if (f.type != JsonField::Type::String || (f.plain.empty() && !f.text.empty())) return std::nullopt;
    return f.plain;
}

bool Record::has(std::string_view key) const { return field(key).type != JsonField::Type::Absent; }

void Record::forEachField(const std::function<void(std::string_view, const JsonField&)>& visit) const {
    if (!block_) return;
    auto& parser = readParser();
    simdjson::padded_string_view view(block_->json(), block_->textLen, block_->textLen + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    if (parser.iterate(view).get(doc)) return;
    simdjson::ondemand::object object;
    if (doc.get_object().get(object)) return;
    for (auto entry : object) {
        std::string_view key;
        if (entry.unescaped_key().get(key)) return;
        const std::string ownedKey(key); // the key's storage is reused when the value is decoded
        simdjson::ondemand::value raw;
        if (entry.value().get(raw)) return;
        visit(ownedKey, readValue(raw));
    }
}

} // namespace elmaro
