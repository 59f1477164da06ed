#include "core/json/record_packing.h"

#include "core/utils/stamp_form.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

namespace elmaro::packing {

namespace {

// The keys the records here are written with, each packed as one byte: its place here, plus one. The
// order only matters within one run of the program (the packed form is never stored or sent).
constexpr std::string_view kKeys[] = {
    "syncId", "amount", "date", "categorySyncId", "walletSyncId", "note", "excludeFromReport", "updatedAt",
    "eventSyncId", "personSyncId", "recurringSyncId", "location", "code", "deleted", "name", "icon", "color",
    "type", "parentSyncId", "sortOrder", "isSystem", "isArchived", "includeInTotal", "initialBalance",
    "currency", "creditLimit", "accountNumber", "sender", "receivedAt", "body", "reference", "kind",
    "counterparty", "phone", "fee", "status", "balance", "fromWalletSyncId", "toWalletSyncId", "transferSyncId",
    "transactionSyncId", "goalSyncId", "debtSyncId", "targetAmount", "deadline", "isCompleted", "startDate",
    "endDate", "month", "year", "period", "rollover", "frequency", "interval", "nextDueDate", "lastPostedOn",
    "isBill", "isActive", "autoPost", "autoCreate", "remindDaysBefore", "reminderTime", "dueDate", "isSettled",
    "interestRate", "outstanding", "budgetedRepayment", "priority", "keywords", "match", "senderMatch",
    "minAmount", "maxAmount", "expenseCategorySyncId", "incomeCategorySyncId", "defaultWalletSyncId",
    "isEnabled", "isIgnored", "isRepeating", "simSlot", "lineNumber", "mobile", "displayName", "groupName",
    "coverImage", "fromTime", "toTime", "email", "symbol", "rate", "base", "baseCurrency", "firstDayOfWeek",
    "autoApprove", "ecmaRegex", "message", "settings", "isDefault", "description", "tags", "entity",
};
static_assert(std::size(kKeys) < 255);

// Keys whose values name another record, a kind or a source: few distinct values, each written into many
// records, so each is kept once in the shared store. Not the ids that name one record or the other side of
// one transfer: nearly every one of those is new.
bool sharesValues(std::string_view key) noexcept {
    constexpr std::string_view suffix = "SyncId";
    if (key == "transferSyncId" || key == "transactionSyncId") return false;
    if (key.size() > suffix.size() && key.ends_with(suffix)) return true;
    return key == "sender" || key == "kind" || key == "status" || key == "currency" || key == "type" ||
           key == "icon" || key == "color" || key == "frequency" || key == "period" || key == "baseCurrency";
}

// Keys whose values are dates, written as stamps.
bool holdsStamps(std::string_view key) noexcept {
    return key == "date" || key == "updatedAt" || key == "receivedAt" || key == "startDate" || key == "endDate" ||
           key == "nextDueDate" || key == "dueDate" || key == "deadline" || key == "lastPostedOn";
}

// The dictionary's places by key: open addressing over a cheap hash of the key's length and a few bytes.
class KeyIndex {
public:
    KeyIndex() noexcept {
        for (std::size_t i = 0; i < std::size(kKeys); ++i) {
            std::size_t at = hash(kKeys[i]);
            while (slots_[at] != 0) at = (at + 1) % kSlots;
            slots_[at] = static_cast<std::uint8_t>(i + 1);
            shares_[i + 1] = sharesValues(kKeys[i]);
            stamps_[i + 1] = holdsStamps(kKeys[i]);
        }
    }
    // The key's byte, 0 when it has none.
    std::uint8_t find(std::string_view key) const noexcept {
        if (key.empty()) return 0;
        for (std::size_t at = hash(key);; at = (at + 1) % kSlots) {
            const std::uint8_t k = slots_[at];
            if (k == 0 || kKeys[k - 1] == key) return k;
        }
    }
    bool shares(std::uint8_t k) const noexcept { return shares_[k]; }
    bool stamps(std::uint8_t k) const noexcept { return stamps_[k]; }

private:
    static constexpr std::size_t kSlots = 512;
    static std::size_t hash(std::string_view k) noexcept {
        const auto c = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(k[i])); };
        return (k.size() * 31 + c(0) * 7 + c(k.size() - 1) * 13 + c(k.size() / 2) * 3) % kSlots;
    }
    std::array<std::uint8_t, kSlots> slots_{};
    std::array<bool, 256> shares_{};
    std::array<bool, 256> stamps_{};
};

const KeyIndex& keyIndex() {
    static const KeyIndex index;
    return index;
}

// The values seen once by the keys that share them, by their hashes: a value enters the shared store only
// when it comes again, so one that is written into a single record never takes a place there. Each hash
// has one slot, so a value seen long ago may have to be seen twice more. Safe on several threads at once.
class SeenOnce {
public:
    // Whether the hash was seen (at its slot) before; it is marked seen either way.
    bool again(std::uint32_t hash) noexcept {
        const std::uint32_t mark = hash | 1; // 0 is an empty slot
        return slots_[(hash >> 1) % kSlots].exchange(mark, std::memory_order_relaxed) == mark;
    }

private:
    static constexpr std::uint32_t kSlots = 1u << 15;
    std::atomic<std::uint32_t> slots_[kSlots]{};
};

// The shared values: kept for the life of the program, so a view of one never dangles. Bounded: once full,
// values are written into each record instead. Only a value seen before is added (SeenOnce). Found without
// a lock; added under one.
class SharedTexts {
public:
    static constexpr std::uint32_t kMost = 8192;
    static constexpr std::size_t kShortest = 4; // a shorter value costs no more in the record itself
    static constexpr std::size_t kLongest = 64;

    constexpr SharedTexts() noexcept = default;

    std::optional<std::uint32_t> find(std::string_view text) {
        const std::uint32_t h = static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
        std::uint32_t at = h % kSlots;
        for (;; at = (at + 1) % kSlots) {
            const std::uint32_t k = slots_[at].load(std::memory_order_acquire);
            if (k == 0) break;
            const Entry& e = entries_[k - 1];
            if (e.hash == h && std::string_view(e.data, e.size) == text) return k - 1;
        }
        if (count_full_.load(std::memory_order_relaxed) || !seen_.again(h)) return std::nullopt;
        std::lock_guard lock(adding_);
        // Another thread may have added it, or anything, since: look again from the start.
        for (at = h % kSlots;; at = (at + 1) % kSlots) {
            const std::uint32_t k = slots_[at].load(std::memory_order_relaxed);
            if (k == 0) break;
            const Entry& e = entries_[k - 1];
            if (e.hash == h && std::string_view(e.data, e.size) == text) return k - 1;
        }
        if (count_ == kMost) return std::nullopt;
        if (left_ < text.size()) {
            constexpr std::size_t chunk = std::size_t{16} << 10;
            chunk_ = static_cast<char*>(::operator new(chunk)); // never given back: see above
            left_ = chunk;
        }
        std::memcpy(chunk_, text.data(), text.size());
        entries_[count_] = {chunk_, static_cast<std::uint32_t>(text.size()), h};
        chunk_ += text.size();
        left_ -= text.size();
        ++count_;
        slots_[at].store(count_, std::memory_order_release);
        if (count_ == kMost) count_full_.store(true, std::memory_order_relaxed);
        return count_ - 1;
    }

    std::uint32_t count() {
        std::lock_guard lock(adding_);
        return count_;
    }

    std::string_view at(std::uint32_t index) const noexcept {
        const Entry& e = entries_[index];
        return {e.data, e.size};
    }

private:
    static constexpr std::uint32_t kSlots = 2 * kMost;
    struct Entry {
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
    };
    std::atomic<std::uint32_t> slots_[kSlots]{}; // an entry's place plus one; 0 where free
    Entry entries_[kMost]{};
    std::mutex adding_;
    SeenOnce seen_;
    std::atomic<bool> count_full_{false};
    std::uint32_t count_ = 0;
    char* chunk_ = nullptr;
    std::size_t left_ = 0;
};

constinit SharedTexts shared;

// The packed form's bytes: a key's byte (0: the key's length and bytes follow), then a value's.
enum Tag : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kShared = 3,     // two bytes: the shared store's place, low byte first
    kLongString = 4, // a length, then the bytes
    kLongNumber = 5,
    kArray = 6,
    kObject = 7,
    kStamp = 8, // five bytes, low byte first
    kShortNumber = 0x40, // plus the length, under 64
    kShortString = 0x80, // plus the length, under 128
};

void putLength(std::string& out, std::size_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<char>(0x80 | (n & 0x7F)));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

std::size_t takeLength(const unsigned char*& at) noexcept {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *at++;
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if (b < 0x80) return n;
    }
}

void putBytes(std::string& out, Tag longTag, std::uint8_t shortTag, std::size_t shortest, std::string_view bytes) {
    if (bytes.size() < shortest) {
        out.push_back(static_cast<char>(shortTag | bytes.size()));
    } else {
        out.push_back(static_cast<char>(longTag));
        putLength(out, bytes.size());
    }
    out.append(bytes);
}

// The end of the list or object that starts at `from`: the place after its closing bracket, or npos.
std::size_t endOfNested(std::string_view json, std::size_t from, std::size_t end) noexcept {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = from; i < end; ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

bool isNumberByte(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

std::size_t sharedValues() {
    return shared.count();
}

std::size_t sharedValuesAtMost() {
    return SharedTexts::kMost;
}

bool pack(std::string_view json, std::string& out) {
    out.clear();
    if (json.size() < 2 || json.front() != '{' || json.back() != '}') return false;
    const std::size_t close = json.size() - 1;
    const KeyIndex& keys = keyIndex();
    std::size_t i = 1;
    while (i < close) {
        if (json[i] != '"') return false;
        const std::size_t keyEnd = json.find('"', i + 1);
        if (keyEnd == std::string_view::npos || keyEnd >= close) return false;
        const std::string_view key = json.substr(i + 1, keyEnd - i - 1);
        if (key.find('\\') != std::string_view::npos) return false;
        i = keyEnd + 1;
        if (json[i] != ':') return false;
        ++i;
        const std::uint8_t k = keys.find(key);
        out.push_back(static_cast<char>(k));
        if (k == 0) {
            putLength(out, key.size());
            out.append(key);
        }
        const bool isId = k == 1;
        const char c = json[i];
        if (c == '"') {
            const std::size_t end = json.find('"', i + 1);
            if (end == std::string_view::npos || end >= close) return false;
            const std::string_view text = json.substr(i + 1, end - i - 1);
            if (text.find('\\') != std::string_view::npos) return false;
            i = end + 1;
            const auto byte = [&](std::size_t c) { return static_cast<unsigned char>(text[c]); };
            const std::uint64_t stamp = k != 0 && keys.stamps(k) ? stampform::pack(text.size(), byte) : 0;
            std::optional<std::uint32_t> place;
            if (!stamp && k != 0 && keys.shares(k) && text.size() >= SharedTexts::kShortest &&
                text.size() <= SharedTexts::kLongest)
                place = shared.find(text);
            if (stamp) {
                out.push_back(static_cast<char>(kStamp));
                for (int b = 0; b < stampform::kBits / 8; ++b) out.push_back(static_cast<char>((stamp >> (8 * b)) & 0xFF));
            } else if (place) {
                out.push_back(static_cast<char>(kShared));
                out.push_back(static_cast<char>(*place & 0xFF));
                out.push_back(static_cast<char>(*place >> 8));
            } else {
                putBytes(out, kLongString, kShortString, 0x80, text);
            }
        } else if (c == 'n' && json.substr(i, 4) == "null") {
            out.push_back(static_cast<char>(kNull));
            i += 4;
        } else if (isId) {
            return false; // an id held apart from the text: kept as it is
        } else if (c == 't' && json.substr(i, 4) == "true") {
            out.push_back(static_cast<char>(kTrue));
            i += 4;
        } else if (c == 'f' && json.substr(i, 5) == "false") {
            out.push_back(static_cast<char>(kFalse));
            i += 5;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t from = i;
            while (i < close && isNumberByte(json[i])) ++i;
            putBytes(out, kLongNumber, kShortNumber, 0x40, json.substr(from, i - from));
        } else if (c == '[' || c == '{') {
            const std::size_t end = endOfNested(json, i, close);
            if (end == std::string_view::npos) return false;
            out.push_back(static_cast<char>(c == '[' ? kArray : kObject));
            putLength(out, end - i);
            out.append(json.substr(i, end - i));
            i = end;
        } else {
            return false;
        }
        if (i == close) break;
        if (json[i] != ',' || i + 1 >= close) return false;
        ++i;
    }
    if (out.size() > json.size()) return false;
    // Kept only where it writes back to the very text.
    thread_local std::string back;
    back.clear();
    unpack(out, back);
    return back == json;
}

bool MemberReader::next(Member& m) noexcept {
    if (at_ >= end_) return false;
    const std::uint8_t k = *at_++;
    if (k == 0) {
        const std::size_t n = takeLength(at_);
        m.key = {reinterpret_cast<const char*>(at_), n};
        at_ += n;
    } else {
        m.key = kKeys[k - 1];
    }
    const std::uint8_t tag = *at_++;
    m.stamp = false;
    std::size_t n = 0;
    if (tag >= kShortString) {
        m.kind = ValueKind::String;
        n = tag & 0x7F;
    } else if (tag >= kShortNumber) {
        m.kind = ValueKind::Number;
        n = tag & 0x3F;
    } else {
        switch (tag) {
        case kNull: m.kind = ValueKind::Null; m.value = {}; return true;
        case kTrue: m.kind = ValueKind::True; m.value = {}; return true;
        case kFalse: m.kind = ValueKind::False; m.value = {}; return true;
        case kShared:
            m.kind = ValueKind::String;
            m.value = shared.at(static_cast<std::uint32_t>(at_[0]) | static_cast<std::uint32_t>(at_[1]) << 8);
            at_ += 2;
            return true;
        case kStamp: {
            std::uint64_t bits = 0;
            for (int b = 0; b < stampform::kBits / 8; ++b) bits |= std::uint64_t(at_[b]) << (8 * b);
            at_ += stampform::kBits / 8;
            m.kind = ValueKind::String;
            m.value = {};
            m.stamp = true;
            m.stampBits = bits;
            return true;
        }
        case kLongString: m.kind = ValueKind::String; break;
        case kLongNumber: m.kind = ValueKind::Number; break;
        case kArray: m.kind = ValueKind::Array; break;
        default: m.kind = ValueKind::Object; break;
        }
        n = takeLength(at_);
    }
    m.value = {reinterpret_cast<const char*>(at_), n};
    at_ += n;
    return true;
}

namespace {
// `replaced`: the key whose string value is written as `json` instead; none when its data is null.
bool unpackInto(std::string_view packed, std::string& out, std::string_view replaced, std::string_view json) {
    out.reserve(out.size() + packed.size() * 2 + json.size() + 32);
    out.push_back('{');
    MemberReader reader(packed);
    Member m;
    bool first = true;
    bool found = false;
    while (reader.next(m)) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('"');
        out.append(m.key);
        out.append("\":", 2);
        switch (m.kind) {
        case ValueKind::String:
            if (replaced.data() && m.key == replaced && !found) {
                out.append(json);
                found = true;
                break;
            }
            out.push_back('"');
            if (m.stamp)
                appendStamp(m.stampBits, out);
            else
                out.append(m.value);
            out.push_back('"');
            break;
        case ValueKind::Null: out.append("null", 4); break;
        case ValueKind::True: out.append("true", 4); break;
        case ValueKind::False: out.append("false", 5); break;
        default: out.append(m.value); break;
        }
    }
    out.push_back('}');
    return found;
}
} // namespace

void unpack(std::string_view packed, std::string& out) { unpackInto(packed, out, {}, {}); }

bool unpackReplacing(std::string_view packed, std::string_view key, std::string_view json, std::string& out) {
    return unpackInto(packed, out, key.data() ? key : std::string_view("", 0), json);
}

std::string_view idOf(std::string_view packed) noexcept {
    // Nearly every record starts with its id.
    MemberReader reader(packed);
    Member m;
    while (reader.next(m))
        if (m.key.data() == kKeys[0].data()) return m.kind == ValueKind::String ? m.value : std::string_view();
    return {};
}

bool replaceMember(std::string_view packed, std::string_view key, std::string_view member, std::string& out) {
    MemberReader one(member);
    Member m;
    if (!one.next(m) || m.key != key || one.next(m)) return false;
    MemberReader reader(packed);
    for (std::size_t start = 0; reader.next(m); start = reader.offset(packed)) {
        if (m.key != key) continue;
        if (m.kind != ValueKind::String) return false;
        const std::size_t end = reader.offset(packed);
        out.assign(packed.substr(0, start));
        out.append(member);
        out.append(packed.substr(end));
        return true;
    }
    return false;
}

void appendStamp(std::uint64_t bits, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + stampform::kLength);
    stampform::write(bits, out.data() + at);
}


} // namespace elmaro::packing
