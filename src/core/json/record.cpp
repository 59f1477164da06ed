#include "core/json/record.h"

#include "core/json/json_members.h"
#include "core/json/json_number.h"
#include "core/json/record_packing.h"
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

// A packed text: [Block][packed form], its syncId found inside it. A text kept as it is: [Block][where its
// syncId is][JSON text][SIMDJSON_PADDING readable bytes][syncId text, when it is not a plain string of the
// JSON]. In a slab the readable bytes after the text are the next record's, or the slab's tail.
struct alignas(8) Record::Block {
    struct Id {
        std::uint32_t offset = 0; // from json()
        std::uint32_t size = 0;
    };

    // A block of its own: its count of references (never near the top bit: each is a record of 8 bytes).
    // A block cut from a slab, whose records count on the slab: kInSlab with the block's distance from the
    // slab's start in 8-byte steps, which never changes. A word rather than a pointer to the slab: a
    // million records save a word each.
    std::atomic<std::uint32_t> word;
    std::uint32_t textLen : 31; // the text's bytes, or the packed form's
    std::uint32_t packed : 1;

    static constexpr std::uint32_t kInSlab = std::uint32_t{1} << 31;
    static constexpr std::size_t kStep = 8;

    // A block at `at`: of its own with `refs` references when `slab` is none, else cut from `slab`.
    static Block* make(void* at, std::size_t textLen, bool packed, std::uint32_t refs,
                       RecordArena::Slab* slab) {
        std::uint32_t word = refs;
        if (slab) {
            const auto distance =
                static_cast<std::size_t>(static_cast<char*>(at) - reinterpret_cast<char*>(slab));
            // Slabs hold blocks at steps from their start; one this far in would be many GiB long.
            if (distance % kStep != 0 || distance / kStep >= kInSlab) throw std::bad_alloc();
            word = kInSlab | static_cast<std::uint32_t>(distance / kStep);
        }
        return new (at) Block{{word}, static_cast<std::uint32_t>(textLen), packed ? 1u : 0u};
    }
    // The slab holding the block, else none.
    RecordArena::Slab* slab() const {
        const std::uint32_t w = word.load(std::memory_order_relaxed);
        if (!(w & kInSlab)) return nullptr;
        const char* start = reinterpret_cast<const char*>(this) - std::size_t{w & ~kInSlab} * kStep;
        return reinterpret_cast<RecordArena::Slab*>(const_cast<char*>(start));
    }

    // The bytes after the header that a packed form of `size` bytes, or a text kept of `size`, takes.
    static std::size_t payload(std::size_t size, bool packed) { return packed ? size : sizeof(Id) + size; }

    const char* json() const { return reinterpret_cast<const char*>(this + 1) + (packed ? 0 : sizeof(Id)); }
    char* mutableJson() { return reinterpret_cast<char*>(this + 1) + (packed ? 0 : sizeof(Id)); }
    std::string_view bytes() const { return {json(), textLen}; }
    // Only for a text kept as it is.
    Id& keptId() { return *reinterpret_cast<Id*>(this + 1); }
    const Id& keptId() const { return *reinterpret_cast<const Id*>(this + 1); }
};
static_assert(sizeof(Record::Block) == 8);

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

// A number's text as a whole number within int64 or else a double; left absent when it is no number.
void readNumber(std::string_view text, JsonField& f) {
    const std::optional<JsonNumber> n = readJsonNumber(text);
    if (!n) return;
    if (const auto whole = n->asInt64()) {
        f.type = JsonField::Type::Int;
        f.integer = *whole;
    } else {
        f.type = JsonField::Type::Double;
    }
    f.number = n->number;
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
    case JT::number:
        // From the number's own text: the on-demand reader misreads long fractions (0.5 followed by
        // twenty zeros comes out as 0.131).
        readNumber(v.raw_json_token(), f);
        break;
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
    if (RecordArena::Slab* slab = block_->slab())
        slab->refs.fetch_add(1, std::memory_order_relaxed);
    else
        block_->word.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// A text kept as it is, its id not yet found, at `at`.
Record::Block* keptBlockAt(void* at, std::string_view json, std::uint32_t refs, RecordArena::Slab* slab) {
    auto* block = Record::Block::make(at, json.size(), false, refs, slab);
    new (&block->keptId()) Record::Block::Id{};
    std::memcpy(block->mutableJson(), json.data(), json.size());
    return block;
}

Record::Block* allocateBlock(std::string_view json, std::string_view ownedId) {
    const size_t bytes = sizeof(Record::Block) + Record::Block::payload(json.size(), false) +
                         simdjson::SIMDJSON_PADDING + ownedId.size();
    Record::Block* block = keptBlockAt(::operator new(bytes), json, 1, nullptr);
    char* out = block->mutableJson();
    std::memset(out + json.size(), 0, simdjson::SIMDJSON_PADDING);
    if (!ownedId.empty()) {
        block->keptId() = {static_cast<std::uint32_t>(json.size() + simdjson::SIMDJSON_PADDING),
                           static_cast<std::uint32_t>(ownedId.size())};
        std::memcpy(out + block->keptId().offset, ownedId.data(), ownedId.size());
    }
    return block;
}

// A packed form in a block of its own: nothing reads past it, so it needs no padding.
Record::Block* allocatePacked(std::string_view packed) {
    void* raw = ::operator new(sizeof(Record::Block) + packed.size());
    auto* block = Record::Block::make(raw, packed.size(), true, 1, nullptr);
    std::memcpy(block->mutableJson(), packed.data(), packed.size());
    return block;
}

// The packed form of a valid text, in a buffer of the calling thread's (valid until its next call); none
// where the text is kept as it is.
std::optional<std::string_view> packedForm(std::string_view json) {
    thread_local std::string packed;
    if (!packing::pack(json, packed)) return std::nullopt;
    return std::string_view(packed);
}

bool hasDuplicateKeys(const simdjson::dom::object& object);

void freeBlock(Record::Block* block) {
    block->~Block();
    ::operator delete(block);
}

void releaseSlab(RecordArena::Slab* slab, std::size_t count = 1) {
    if (slab->refs.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    const std::size_t bytes = sizeof(RecordArena::Slab) + slab->capacity;
    slab->~Slab();
    largemem::release(slab, bytes);
}

// Both validators of parse: simdjson's DOM reader over padded text, then a duplicate-key check.
enum class Validity { Valid, Invalid, DuplicateKeys };
Validity validate(const char* padded, std::size_t size, std::string* error) {
    simdjson::dom::element root;
    if (auto err = checkParser().parse(padded, size, false).get(root)) {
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
Validity validate(const Record::Block* block, std::string* error) {
    return validate(block->json(), block->textLen, error);
}
// Any text, copied with its padding into a buffer of the calling thread's.
Validity validateText(std::string_view json, std::string* error) {
    thread_local std::string padded;
    padded.assign(json);
    padded.append(simdjson::SIMDJSON_PADDING, '\0');
    return validate(padded.data(), json.size(), error);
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
            block->keptId() = {static_cast<std::uint32_t>(inner.data() - block->json()),
                               static_cast<std::uint32_t>(inner.size())};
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

// A valid text with each key once as a record of its own: packed where it can be.
Record::Block* blockOf(std::string_view json) {
    if (const auto packed = packedForm(json)) return allocatePacked(*packed);
    Record::Block* block = allocateBlock(json, {});
    if (auto owned = locateSyncId(block)) {
        Record::Block* withId = allocateBlock(json, *owned);
        freeBlock(block);
        block = withId;
    }
    return block;
}

// A packed member's value, as readValue reads the same value from the text.
JsonField valueOf(const packing::Member& m, bool viewOnly) {
    using packing::ValueKind;
    JsonField f;
    switch (m.kind) {
    case ValueKind::Null: f.type = JsonField::Type::Null; break;
    case ValueKind::True:
    case ValueKind::False:
        f.type = JsonField::Type::Bool;
        f.boolean = m.kind == ValueKind::True;
        break;
    case ValueKind::Number: readNumber(m.value, f); break;
    case ValueKind::String:
        f.type = JsonField::Type::String;
        if (m.stamp) { // written out for this read: a copy, as an escaped string's is
            packing::appendStamp(m.stampBits, f.text);
            break;
        }
        f.plain = m.value;
        if (!viewOnly) f.text.assign(m.value);
        break;
    case ValueKind::Array:
    case ValueKind::Object:
        f.type = m.kind == ValueKind::Array ? JsonField::Type::Array : JsonField::Type::Object;
        f.text.assign(m.value);
        break;
    }
    return f;
}

} // namespace

Record::~Record() {
    if (!block_) return;
    if (RecordArena::Slab* slab = block_->slab())
        releaseSlab(slab);
    else if (block_->word.fetch_sub(1, std::memory_order_acq_rel) == 1)
        freeBlock(block_);
}

std::optional<Record> Record::parse(std::string_view json, std::string* error) {
    std::string unique;
    switch (validateText(json, error)) {
    case Validity::Invalid: return std::nullopt;
    case Validity::DuplicateKeys:
        // A key given twice: the last value counts, as for every JSON decoder here; keep one form only,
        // and that form is the record's text from here on.
        unique = jsonWithUniqueKeys(json);
        json = unique;
        break;
    case Validity::Valid: break;
    }
    return Record(blockOf(json));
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

namespace {
std::size_t slotOf(std::size_t bytes) {
    constexpr std::size_t align = alignof(Record::Block);
    return (sizeof(Record::Block) + bytes + align - 1) / align * align;
}
} // namespace

// Blocks written one after another into slabs: the writer holds its current slab until it moves on or is
// done, and each block written counts on its slab once its record is made.
struct RecordArena::Writer {
    Slab* slab = nullptr;
    std::size_t nextSize = 0;
    bool large = false; // a large load: the slabs start at a huge page

    Writer() = default;
    explicit Writer(bool large) : large(large) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { finish(); }

    // Room for `bytes` at the current slab's free end, with the reader's padding still inside the slab
    // after them (a new slab when they do not fit).
    char* room(std::size_t bytes) {
        const std::size_t need = bytes + simdjson::SIMDJSON_PADDING;
        if (!slab || slab->used + need > slab->capacity) {
            // Slabs double up to kLargestSlab, so a small account does not hold a large one; the large ones
            // are whole huge pages. A load known to be large starts at one: the small slabs before it cost a
            // fault for every 4 KiB page, where a huge page costs one.
            nextSize = nextSize == 0 ? (large ? largemem::kHugePage : kFirstSlab) : std::min(kLargestSlab, nextSize * 2);
            const std::size_t capacity = std::max(nextSize - sizeof(Slab), need);
            auto* next = new (largemem::allocate(sizeof(Slab) + capacity)) Slab{{1}, capacity, 0};
            if (slab) releaseSlab(slab);
            slab = next;
        }
        return slab->bytes() + slab->used;
    }
    // Room for one block of `bytes` after its header (Block::payload).
    void* blockRoom(std::size_t bytes) { return room(sizeof(Record::Block) + bytes); }
    // The block just made at the free end takes `bytes` after its header from here on.
    void took(std::size_t bytes) { slab->used += slotOf(bytes); }

    // The last slab is rarely full: what no block took goes back now rather than with the slab.
    void finish() noexcept {
        if (!slab) return;
        slab->capacity = largemem::shrink(slab, sizeof(Slab) + slab->capacity,
                                          sizeof(Slab) + slab->used + simdjson::SIMDJSON_PADDING) -
                         sizeof(Slab);
        releaseSlab(slab);
        slab = nullptr;
    }
};

namespace {

// Placed texts are released from their slabs a stretch at a time: a slab's count shares its line with the
// free end that the placing thread moves on.
class PlacedRelease {
public:
    PlacedRelease() = default;
    PlacedRelease(const PlacedRelease&) = delete;
    PlacedRelease& operator=(const PlacedRelease&) = delete;
    ~PlacedRelease() { flush(); }
    void add(RecordArena::Slab* slab) {
        if (slab != slab_) {
            flush();
            slab_ = slab;
        }
        ++count_;
    }
    void flush() noexcept {
        if (count_ > 0) releaseSlab(slab_, count_);
        count_ = 0;
    }

private:
    RecordArena::Slab* slab_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace

// The records of a run of placed texts, as they will stand in the readers' slabs: their bytes one after the
// other, and where each goes.
struct RecordArena::Run {
    struct Entry {
        std::size_t text; // its place in the part
        std::size_t from; // in `bytes`
        std::uint32_t size;
        Record::Block::Id keptId; // for a text kept as it is
        bool packed;
    };
    std::string bytes;
    std::vector<Entry> entries;
    std::size_t room = 0; // the bytes the blocks take in a slab, headers and alignment included
    bool anyKept = false;  // a text kept as it is: the run is followed by the reader's padding

    void clear() {
        bytes.clear();
        entries.clear();
        room = 0;
        anyKept = false;
    }
    void add(std::size_t text, std::string_view b, bool packed, Record::Block::Id keptId = {}) {
        entries.push_back({text, bytes.size(), static_cast<std::uint32_t>(b.size()), keptId, packed});
        bytes.append(b);
        room += slotOf(Record::Block::payload(b.size(), packed));
        anyKept = anyKept || !packed;
    }
};

// The slabs the reading threads write their records into, one after the other: a run of records at a time
// is given its room under the lock and written outside it.
struct RecordArena::Output {
    std::mutex mutex;
    Writer writer;

    explicit Output(bool large) : writer(large) {}
    // Room for `bytes` of `blocks` blocks, counted on the slab that holds them.
    char* reserve(std::size_t bytes, std::size_t blocks, Slab*& slab) {
        std::lock_guard lock(mutex);
        char* at = writer.room(bytes);
        writer.slab->used += bytes;
        writer.slab->refs.fetch_add(blocks, std::memory_order_relaxed);
        slab = writer.slab;
        return at;
    }
};

// The texts of one part, and once read, their records in the same order. Each placed text holds its slab
// until it is read (or given up).
struct RecordArena::Part {
    std::size_t first = 0; // the place of the first text among those placed
    std::vector<Record::Block*> blocks;
    std::vector<bool> also; // by text: whether `also` sees its record; empty when the readers have none
    std::vector<std::optional<Record>> records;
    bool taken = false; // a thread has read it, or is reading it

    void read(const AlsoRead& alsoRead, Output& out) {
        records.resize(blocks.size());
        PlacedRelease release;
        thread_local Run run;
        std::size_t done = 0;
        try {
            for (std::size_t from = 0; from < blocks.size(); from += kRun) {
                const std::size_t to = std::min(blocks.size(), from + kRun);
                run.clear();
                for (std::size_t k = from; k < to; ++k) records[k] = RecordArena::stage(blocks[k], k, run);
                if (!run.entries.empty()) {
                    Slab* slab = nullptr;
                    const std::size_t padding = run.anyKept ? simdjson::SIMDJSON_PADDING : 0;
                    char* at = out.reserve(run.room + padding, run.entries.size(), slab);
                    for (const Run::Entry& e : run.entries) {
                        const std::string_view bytes(run.bytes.data() + e.from, e.size);
                        Record::Block* block = nullptr;
                        if (e.packed) {
                            block = Record::Block::make(at, e.size, true, 0, slab);
                            std::memcpy(block->mutableJson(), bytes.data(), bytes.size());
                        } else {
                            block = keptBlockAt(at, bytes, 0, slab);
                            block->keptId() = e.keptId;
                        }
                        at += slotOf(Record::Block::payload(e.size, e.packed));
                        records[e.text] = Record(block);
                    }
                }
                for (std::size_t k = from; k < to; ++k) {
                    release.add(blocks[k]->slab());
                    ++done;
                }
                for (std::size_t k = from; k < to; ++k)
                    if (records[k] && !also.empty() && also[k]) alsoRead(first + k, *records[k]);
            }
        } catch (...) {
            // What is left is not read: its texts let go of their slabs all the same.
            for (std::size_t rest = done; rest < blocks.size(); ++rest)
                release.add(blocks[rest]->slab());
            throw;
        }
    }
    // A part no thread took.
    void giveUp() {
        PlacedRelease release;
        for (Record::Block* block : blocks)
            release.add(block->slab());
        blocks.clear();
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
    std::unique_ptr<Output> out; // made with the first part
    std::vector<std::thread> threads;

    Readers(std::size_t perPart, AlsoRead also) : perPart(perPart), also(std::move(also)) {}
    // Given up (the placing failed): what no thread has taken is not read.
    ~Readers() {
        {
            std::lock_guard lock(mutex);
            queue.clear();
        }
        finish();
        for (auto& part : parts)
            if (!part->taken) part->giveUp();
    }

    // The next part no thread has taken; none once the queue is empty and no more will come (or, `alone`,
    // as soon as it is empty).
    Part* next(bool alone) {
        std::unique_lock lock(mutex);
        if (!alone) waiting.wait(lock, [&] { return !queue.empty() || done; });
        if (queue.empty()) return nullptr;
        Part* part = queue.front();
        queue.pop_front();
        part->taken = true;
        return part;
    }
    void readQueued(bool alone) {
        while (Part* part = next(alone)) {
            try {
                part->read(also, *out);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failed) failed = std::current_exception();
            }
        }
    }
    // `last`: no more parts will come, so no thread is started for this one.
    void add(std::unique_ptr<Part> part, bool last = false) {
        if (!out) out = std::make_unique<Output>(large);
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
    // them. The slabs written are done with after it.
    void finish() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        waiting.notify_all();
        readQueued(true);
        for (auto& t : threads) t.join();
        threads.clear();
        if (out) out->writer.finish();
    }
};

RecordArena::RecordArena() : writer_(std::make_unique<Writer>()) {}

RecordArena::~RecordArena() {
    // Readers first: they read from the slabs placed into.
    readers_.reset();
    if (placing_) placing_->giveUp();
    placing_.reset();
}

Record::Block* RecordArena::cut(std::string_view json) {
    void* at = writer_->blockRoom(Record::Block::payload(json.size(), false)); // may start a slab
    Record::Block* block = keptBlockAt(at, json, 0, writer_->slab);
    std::memset(block->mutableJson() + json.size(), 0, simdjson::SIMDJSON_PADDING);
    return block;
}

std::optional<Record> RecordArena::readInPlace(Record::Block* block, std::string* error) {
    const std::string_view json(block->json(), block->textLen);
    switch (validate(block, error)) {
    case Validity::Invalid: return std::nullopt;
    case Validity::DuplicateKeys: return Record::parse(jsonWithUniqueKeys(json));
    case Validity::Valid: break;
    }
    if (const auto packed = packedForm(json)) {
        // Never longer than the text: it takes the text's place.
        block->packed = 1;
        block->textLen = static_cast<std::uint32_t>(packed->size());
        std::memcpy(block->mutableJson(), packed->data(), packed->size());
    } else if (auto owned = locateSyncId(block)) {
        // An id that is no plain string of the text (escaped, or a number) needs bytes of its own: rare
        // enough for a block of its own.
        return Record(allocateBlock(json, *owned));
    }
    writer_->took(Record::Block::payload(block->textLen, block->packed));
    block->slab()->refs.fetch_add(1, std::memory_order_relaxed);
    return Record(block);
}

std::optional<Record> RecordArena::stage(Record::Block* placed, std::size_t text, Run& run) {
    const std::string_view json(placed->json(), placed->textLen);
    switch (validate(placed, nullptr)) {
    case Validity::Invalid: return std::nullopt;
    case Validity::DuplicateKeys: return Record::parse(jsonWithUniqueKeys(json));
    case Validity::Valid: break;
    }
    if (const auto packed = packedForm(json)) {
        run.add(text, *packed, true);
        return std::nullopt;
    }
    if (auto owned = locateSyncId(placed)) return Record(allocateBlock(json, *owned));
    run.add(text, json, false, placed->keptId());
    return std::nullopt;
}

std::optional<Record> RecordArena::parse(std::string_view json, std::string* error) {
    return readInPlace(cut(json), error);
}

void RecordArena::readAhead(std::size_t perPart, AlsoRead also, std::size_t expected) {
    if (readers_) return;
    const std::size_t runs = std::max<std::size_t>(1, (std::min(perPart, kNoReadAhead) + kRun - 1) / kRun);
    readers_ = std::make_unique<Readers>(runs * kRun, std::move(also));
    readers_->large = expected >= readers_->perPart;
    writer_->large = readers_->large;
}

void RecordArena::place(std::string_view json, bool alsoRead) {
    if (!placing_) {
        placing_ = std::make_unique<Part>();
        placing_->first = placed_;
    }
    if (readers_ && placing_->blocks.empty()) placing_->blocks.reserve(readers_->perPart);
    // A text is read with the padding after it, which the next text fills. Placed in runs, the last text of
    // a run keeps its padding to itself, so different threads may read two runs while one writes the next.
    Slab* slab = writer_->slab;
    if (slab && placed_ > 0 && placed_ % kRun == 0)
        slab->used = std::min(slab->capacity, slab->used + simdjson::SIMDJSON_PADDING);
    Record::Block* block = cut(json);
    writer_->took(Record::Block::payload(json.size(), false));
    // The text holds its slab until it is read.
    block->slab()->refs.fetch_add(1, std::memory_order_relaxed);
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
    // The slab being placed into goes as soon as its texts are read: nothing more is placed in it.
    writer_->finish();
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
}

Record Record::fromJson(const OrderedJson& object) {
    if (!object.is_object()) throw std::invalid_argument("a record must be a JSON object");
    return Record(blockOf(object.dump(-1, ' ', false, OrderedJson::error_handler_t::replace)));
}

OrderedJson Record::toJson() const {
    if (!block_) return OrderedJson::object();
    return OrderedJson::parse(jsonText());
}

std::string Record::jsonText() const {
    if (!block_) return std::string(kEmptyObject);
    if (!block_->packed) return std::string(block_->bytes());
    std::string out;
    out.reserve(block_->textLen * 2);
    packing::unpack(block_->bytes(), out);
    return out;
}

QByteArray Record::textBytes() const {
    if (!block_ || !block_->packed) {
        const std::string_view t = block_ ? block_->bytes() : kEmptyObject;
        return QByteArray(t.data(), static_cast<qsizetype>(t.size()));
    }
    return QByteArray::fromStdString(jsonText());
}

std::string_view Record::syncId() const {
    if (!block_) return {};
    if (block_->packed) return packing::firstId(block_->bytes());
    const Block::Id& id = block_->keptId();
    return {block_->json() + id.offset, id.size};
}

QString Record::syncIdString() const {
    const auto id = syncId();
    return QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
}

bool Record::syncIdInText() const {
    // A packed form holds its id; in a text kept as it is, an id held apart lies after the padding.
    return !block_ || block_->packed || block_->keptId().size == 0 || block_->keptId().offset < block_->textLen;
}

bool Record::operator==(const Record& other) const {
    if (block_ == other.block_) return true;
    const bool packed = block_ && block_->packed;
    const bool otherPacked = other.block_ && other.block_->packed;
    if (!packed && !otherPacked) {
        const std::string_view a = block_ ? block_->bytes() : kEmptyObject;
        const std::string_view b = other.block_ ? other.block_->bytes() : kEmptyObject;
        return a == b;
    }
    // One text has one packed form while the shared store has room; the texts decide in any case.
    if (packed && otherPacked && block_->bytes() == other.block_->bytes()) return true;
    return jsonText() == other.jsonText();
}

bool Record::isEmpty() const {
    if (!block_) return true;
    if (block_->packed) return block_->textLen == 0;
    bool any = false;
    forEachField([&](std::string_view, const JsonField&) { any = true; });
    return !any;
}

JsonField Record::field(std::string_view key) const {
    if (!block_) return {};
    if (block_->packed) {
        packing::MemberReader reader(block_->bytes());
        packing::Member m;
        while (reader.next(m))
            if (m.key == key) return valueOf(m, false);
        return {};
    }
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
    if (block_->packed) {
        packing::MemberReader reader(block_->bytes());
        packing::Member m;
        while (reader.next(m)) {
            for (size_t i = 0; i < keys.size() && i < out.size(); ++i) {
                if (keys[i].size() != m.key.size() || keys[i] != m.key) continue;
                out[i] = valueOf(m, viewOnly);
                break;
            }
        }
        return;
    }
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

std::optional<Record> Record::withStringReplaced(std::string_view key, std::string_view json) const {
    if (!block_) return std::nullopt;
    std::string out;
    if (block_->packed) {
        // The new value packed on its own, as the one member of an object, takes the old member's place;
        // a value that does not pack (an escaped string, one with spaces) goes through the whole text.
        if (key.find_first_of("\"\\") == std::string_view::npos) {
            std::string one;
            one.reserve(key.size() + json.size() + 5);
            one.append("{\"").append(key).append("\":").append(json).push_back('}');
            if (validateText(one, nullptr) == Validity::Valid) {
                if (const auto member = packedForm(one)) {
                    if (!packing::replaceMember(block_->bytes(), key, *member, out)) return std::nullopt;
                    return Record(allocatePacked(out));
                }
            }
        }
        if (!packing::unpackReplacing(block_->bytes(), key, json, out)) return std::nullopt;
        return parse(out);
    }
    // The value's token as it stands in the text, from its opening quote to its closing one.
    auto& parser = readParser();
    simdjson::padded_string_view view(block_->json(), block_->textLen, block_->textLen + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc;
    simdjson::ondemand::object object;
    simdjson::ondemand::value value;
    if (parser.iterate(view).get(doc) || doc.get_object().get(object) || object.find_field_unordered(key).get(value))
        return std::nullopt;
    simdjson::ondemand::json_type type;
    if (value.type().get(type) || type != simdjson::ondemand::json_type::string) return std::nullopt;
    const std::string_view token = value.raw_json_token();
    const std::size_t close = token.find_last_of('"');
    if (token.empty() || token.front() != '"' || close == 0 || close == std::string_view::npos) return std::nullopt;
    const std::string_view all = block_->bytes();
    const auto open = static_cast<std::size_t>(token.data() - all.data());
    out.reserve(all.size() + json.size());
    out.append(all.substr(0, open));
    out.append(json);
    out.append(all.substr(open + close + 1));
    return parse(out);
}

bool Record::has(std::string_view key) const { return field(key).type != JsonField::Type::Absent; }

void Record::forEachField(const std::function<void(std::string_view, const JsonField&)>& visit) const {
    if (!block_) return;
    if (block_->packed) {
        packing::MemberReader reader(block_->bytes());
        packing::Member m;
        while (reader.next(m)) visit(m.key, valueOf(m, false));
        return;
    }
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
