#pragma once
// The record map: an immutable, string-keyed JSON object.
//
// A record is kept as its JSON text in one shared, reference-counted block, exactly as it was received or
// written: key order, integer versus floating numbers and keys nobody here knows all survive a load, an
// edit and a save. Most texts are held packed (record_packing.h), which gives back the same bytes; the
// rest as they are. Reads decode the one key asked for; edits work on an ordered_json copy (toJson) that
// becomes a new record (fromJson). Copies share the block, so snapshots and views cost a pointer each.
// Records read together (an account's load) are cut from the large slabs of a RecordArena instead.

#include <nlohmann/json.hpp>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace elmaro {

class RecordArena;

using OrderedJson = nlohmann::ordered_json;

// One value read out of a record.
struct JsonField {
    enum class Type : std::uint8_t { Absent, Null, Bool, Int, Double, String, Array, Object };
    Type type = Type::Absent;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;
    std::string text; // String: the unescaped text; Array and Object: their JSON text
    // String without escapes: a view of it inside the record's own bytes (or the values every record
    // shares), valid while the record lives; empty for a packed stamp, which is written out into `text`.
    std::string_view plain;

    bool isMissing() const { return type == Type::Absent || type == Type::Null; }
    // A string's unescaped text: `plain` where only that was read (Record::fieldViews), else `text`.
    std::string_view str() const { return text.empty() ? plain : std::string_view(text); }
    bool isNumber() const { return type == Type::Int || type == Type::Double; }
    // The value as text: a string as it is, a number as digits (a double in its shortest form with ".0" on
    // whole values), true or false, a list or object as its JSON; empty for absent and null.
    std::string textForm() const;

    // The tolerant reading rules every reader of records shares:
    // a number as a double; a text parsed as one; 0 otherwise (absent, null, flags, lists, objects).
    double toDouble() const;
    // A number truncated toward zero; a text parsed as an integer; the fallback otherwise.
    std::int64_t toInteger(std::int64_t fallback) const;
    // A boolean as it is; a number unless 0; a text when "true" (any case) or "1"; the fallback otherwise.
    bool toFlag(bool fallback) const;
    // The ordering key of the value read as a date (dateSortKey); `now` when absent or unreadable.
    std::int64_t dateKeyOr(std::int64_t now) const;
};

class Record {
public:
    Record() noexcept = default; // the empty object {}
    Record(const Record& other) noexcept;
    Record(Record&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    Record& operator=(Record other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~Record();

    // Validates JSON text that must be an object; none (with a reason in *error) for anything else.
    static std::optional<Record> parse(std::string_view json, std::string* error = nullptr);
    // From an edited copy; throws std::invalid_argument when the value is not an object.
    static Record fromJson(const OrderedJson& object);

    // An editing copy with every key, in order.
    OrderedJson toJson() const;
    // The JSON text of the record, written out of its packed form where it is held packed.
    std::string jsonText() const;
    QByteArray textBytes() const;
    // The same record's block: copies of one record answer the same, other records never do (equal texts
    // may still be different records; see ==).
    const void* identity() const noexcept { return block_; }

    // The text form of "syncId"; empty when absent or null.
    std::string_view syncId() const;
    QString syncIdString() const;
    // Whether that form is a plain string of the record itself (or there is none), rather than a number's
    // or an escaped string's text form, held apart.
    bool syncIdInText() const;

    JsonField field(std::string_view key) const;
    bool has(std::string_view key) const;
    // Several keys decoded in one pass: out[i] receives the value of keys[i] (Absent when missing; the
    // last one when a key is given twice).
    void fields(std::span<const std::string_view> keys, std::span<JsonField> out) const;
    // As fields, but a string without escapes is only viewed: its `plain` set and its `text` left empty
    // (read it with str()), so reading many records copies no text. A packed stamp is still copied.
    void fieldViews(std::span<const std::string_view> keys, std::span<JsonField> out) const;
    // A copy in which the string value of `key` is replaced with its quotes by the JSON text `json`, every
    // other byte kept as it is: an edit of one value without decoding the record. None when the record has
    // no string under `key`, or when `json` is no JSON value.
    std::optional<Record> withStringReplaced(std::string_view key, std::string_view json) const;
    bool isEmpty() const;
    // Every top-level key with its value, in order, decoded in one pass.
    void forEachField(const std::function<void(std::string_view key, const JsonField& value)>& visit) const;

    // The same JSON text.
    bool operator==(const Record& other) const;

    // Asks for the shared block early: a copy or a release reads it, and a loop over many records far
    // apart in memory (a list's block of items) waits on each in turn unless it is fetched ahead.
    void prefetch() const noexcept { __builtin_prefetch(block_); }

    struct Block; // the shared storage (record.cpp)

private:
    friend class RecordArena;
    explicit Record(Block* block) noexcept : block_(block) {}
    void readFields(std::span<const std::string_view> keys, std::span<JsonField> out, bool viewOnly) const;
    Block* block_ = nullptr;
};

// Many records parsed in one go share slabs of a few MiB, one allocation for hundreds of records instead of
// a heap block (and its padding) each: every record follows the one before it, and the slab's tail keeps
// the reader's padding for the last text. A slab lives while any record cut from it does, so a record stays
// valid however long it is held; what it costs is that one survivor keeps its whole slab.
class RecordArena {
public:
    RecordArena();
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    // As Record::parse, the record cut from this arena's current slab.
    std::optional<Record> parse(std::string_view json, std::string* error = nullptr);

    // Many texts read while they come: `place` copies each text into the arena unread, as fast as the rows
    // come. After readAhead(perPart), every `perPart` placed texts go to one of a few reading threads,
    // which read them as parse would while the caller goes on placing. `readPlaced` reads what is left,
    // waits for the readers and hands take(i, record) the record of the i-th placed text (none where parse
    // would refuse it), from the calling thread or, for a large arena, from a few threads at once, each
    // index once. Each reading thread writes the records it makes into slabs of its own, and a slab placed
    // into goes as soon as every text in it has been read.
    // `also(i, record)` is called by the thread that read the i-th text, for each text placed `alsoRead`
    // that gave a record: work on a record while it is fresh, from several threads at once, each index once.
    // `expected`: how many texts are to come, where known; from a whole part's worth, the slabs start at a
    // huge page.
    using AlsoRead = std::function<void(std::size_t, const Record&)>;
    void readAhead(std::size_t perPart, AlsoRead also = {}, std::size_t expected = 0);
    void place(std::string_view json, bool alsoRead = false);
    void readPlaced(const std::function<void(std::size_t, std::optional<Record>)>& take);

    struct Slab;   // record.cpp
    struct Writer; // fills slabs one after the other (record.cpp)
    struct Output; // the reading threads' slabs
    struct Run;    // the records of a run of placed texts, before they have their room

private:
    // Copies the text and its padding to the current slab's free end (a new slab when it does not fit).
    Record::Block* cut(std::string_view json);
    // What parse makes of the text cut into `block`: packed in place of the text, counted on the slab.
    std::optional<Record> readInPlace(Record::Block* block, std::string* error);
    // What parse makes of a placed text: a record of its own, or none with the record's bytes added to
    // `run` under `text`, its place in the part (none either when refused); its own slab is not touched.
    static std::optional<Record> stage(Record::Block* block, std::size_t text, Run& run);

    struct Part;
    struct Readers;
    // Hands the texts placed since the last part to the readers: whole runs of texts (record.cpp), as many
    // as readAhead asked for, rounded up.
    void handOver();

    std::unique_ptr<Writer> writer_;   // the slabs texts are cut into
    std::unique_ptr<Part> placing_;    // the texts placed since the last part was handed over
    std::size_t placed_ = 0;           // texts placed since the last readPlaced
    std::unique_ptr<Readers> readers_; // after readAhead
};

} // namespace elmaro
