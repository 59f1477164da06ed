#pragma once
// The packed form a record's text is held in while it is in memory.
//
// An account holds its records as JSON text, and most of that text is the same dozen keys, their quotes,
// colons and commas, written again in every record, and the same few ids (a wallet's, a category's) in
// most of them. Packed, a record's keys are one byte each, a value's quotes and separators are a byte
// that also gives its length, the values of the keys that name another record or a kind are kept once
// for the whole program once they are seen a second time (a bounded store, never freed), and a date key's
// value in the stamp form this program writes (yyyy-MM-ddTHH:mm:ss) takes five bytes. Every other string
// keeps its bytes, in the packed form or in that shared store, so a reader still views it where it lies; the
// packed form is always written back to exactly the text it came from.
//
// Only a text that writes back byte for byte is packed: an object with no spaces between its members and
// no escapes in its keys or strings (what this program, and most senders, write). Any other text is kept
// as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace elmaro::packing {

enum class ValueKind : std::uint8_t { Null, True, False, String, Number, Array, Object };

struct Member {
    std::string_view key;   // as written, between its quotes
    ValueKind kind = ValueKind::Null;
    std::string_view value; // a string's bytes between its quotes; a number's, a list's or an object's text
    // A stamp's five bytes, for a string with no bytes of its own (`value` empty): written out by
    // appendStamp. Every other string's bytes lie in the packed form or the shared store.
    bool stamp = false;
    std::uint64_t stampBits = 0;
};

// A stamp member's text, appended to `out`.
void appendStamp(std::uint64_t bits, std::string& out);

// How many values the shared store holds, and how many it can: past that, values are written into each
// record.
std::size_t sharedValues();
std::size_t sharedValuesAtMost();

// Packs valid JSON text of an object into `out` (replacing what it held), no longer than the text itself.
// False, with `out` undefined, when the text is not in the form that writes back exactly, or when its
// "syncId" is there but is neither a string nor null.
bool pack(std::string_view json, std::string& out);

// The JSON text of a packed form, appended to `out`.
void unpack(std::string_view packed, std::string& out);
// As unpack, with the string value of `key` written as the JSON text `json` in place of it and its quotes.
// False, with `out` undefined, when the packed form has no string under that key.
bool unpackReplacing(std::string_view packed, std::string_view key, std::string_view json, std::string& out);

// Reads the packed form's members in order, each once.
class MemberReader {
public:
    explicit MemberReader(std::string_view packed) noexcept
        : at_(reinterpret_cast<const unsigned char*>(packed.data())), end_(at_ + packed.size()) {}
    // The next member; false after the last.
    bool next(Member& member) noexcept;
    // The bytes of the packed form read so far.
    std::size_t offset(std::string_view packed) const noexcept {
        return static_cast<std::size_t>(reinterpret_cast<const char*>(at_) - packed.data());
    }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// The packed form's "syncId" string; empty when it has none (absent or null).
std::string_view idOf(std::string_view packed) noexcept;
// The same, where "syncId" is the first member and a short string, as in nearly every record.
inline std::string_view firstId(std::string_view packed) noexcept {
    const auto* b = reinterpret_cast<const unsigned char*>(packed.data());
    if (packed.size() >= 2 && b[0] == 1 && b[1] >= 0x80 && std::size_t(b[1] & 0x7F) + 2 <= packed.size())
        return {packed.data() + 2, std::size_t(b[1] & 0x7F)};
    return idOf(packed);
}

// The packed form with the string member of `key` replaced by `member`, the packed form of an object with
// that one key; false, with `out` undefined, where the packed form has no string under that key or
// `member` is not one member.
bool replaceMember(std::string_view packed, std::string_view key, std::string_view member, std::string& out);

} // namespace elmaro::packing
