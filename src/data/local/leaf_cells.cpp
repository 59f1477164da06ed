/*
 * Rebuilds table rows from a database's raw bytes, with no help from the engine. The page size is
 * settled first, since every later offset depends on it; the log's committed pages are then laid
 * over the file's. The pages are visited by number, not through the tree, and each goes from cell
 * to payload to values, keeping records whose value count the caller asked for. Pages are views
 * into the caller's buffers, which must stay alive during the call; the cells returned own their
 * bytes.
 */
#include "data/local/leaf_cells.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace elmaro {

namespace {

// The length is given so that the closing zero byte belongs to the view and is compared too.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderSize = 100;
constexpr std::uint8_t kTableLeaf = 0x0D;
constexpr std::uint8_t kTableInterior = 0x05;
constexpr std::uint8_t kIndexLeaf = 0x0A;
constexpr std::uint8_t kIndexInterior = 0x02;
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
// A record with more values than this is none of ours (the engine's own limit is 32,767).
constexpr std::uint64_t kMostValues = 2000;

// Put together byte by byte, so neither the host's byte order nor an unaligned address matters.
std::uint32_t be16(const unsigned char* p) {
    return std::uint32_t(p[0]) << 8 | p[1];
}
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
// Needed only for the log's checksums, whose words may be in either byte order.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}
const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Only a power of two shares no bit with the number below it: 4096 & 4095 is 0, 4100 & 4099 is
// 4096.
bool validPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// A varint at `at` of `data`, moving `at` past it; none when it runs past the end.
std::optional<std::uint64_t> varint(std::string_view data, std::size_t& at) {
    // Seven bits come from each byte while its high bit is set, and all eight from a ninth, which
    // makes 64. The bytes 0x81 0x00 give 1 << 7 | 0 = 128.
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= data.size()) return std::nullopt;
        const auto b = static_cast<unsigned char>(data[at++]);
        if (i == 8) return v << 8 | b;
        v = v << 7 | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return v;
}

// The caller must refuse types 10 and 11 first, as type - 12 would wrap around. From 12 on, the
// length is in the type: 16 is a blob of 2 bytes, 17 a text of 2.
std::uint64_t bodySize(std::uint64_t type) {
    static constexpr std::uint64_t sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) return sizes[type];
    return (type - 12) / 2;
}

// The pages as the file and its log leave them: page n (from 1) at n - 1.
class Pages {
public:
    // The size must not be zero: count() divides by it.
    Pages(std::string_view file, std::string_view wal, std::uint32_t size) : file_(file), size_(size) {
        readLog(wal);
    }

    std::uint64_t count() const {
        // Rounded up, so a last page cut short still counts: 10,000 bytes at 4096 make 3 pages.
        const std::uint64_t inFile = (file_.size() + size_ - 1) / size_;
        // The log can hold pages past the end of the file; its map is ordered, so the last key is
        // the highest.
        const std::uint64_t inLog = log_.empty() ? 0 : log_.rbegin()->first;
        return std::max(inFile, inLog);
    }
    // The bytes of page n that are there (a page cut short gives fewer); empty when none are.
    std::string_view page(std::uint64_t n) const {
        // Pages count from 1, and n - 1 would wrap here. An overflow chain that ends too early
        // also arrives with 0.
        if (n == 0) return {};
        if (const auto it = log_.find(n); it != log_.end()) return it->second;
        const std::uint64_t start = (n - 1) * size_;
        if (start >= file_.size()) return {};
        return file_.substr(start, std::min<std::uint64_t>(size_, file_.size() - start));
    }
    std::uint32_t size() const { return size_; }

private:
    // The frames up to the last commit whose checksums chain from the log's header.
    void readLog(std::string_view wal) {
        if (wal.size() < kWalHeader) return;
        const unsigned char* h = bytes(wal);
        const std::uint32_t magic = be32(h);
        // The lowest bit is masked off because it only tells the byte order of the checksum words.
        // A log of another page size is ignored whole, as its frames could not replace these
        // pages.
        if ((magic & 0xFFFFFFFE) != 0x377F0682 || be32(h + 8) != size_) return;
        const bool bigEndian = magic & 1;
        std::uint32_t s0 = 0, s1 = 0;
        // The two sums run on from the header through every frame and wrap at 32 bits by design,
        // so a frame matches only if all before it did.
        auto sum = [&](const unsigned char* p, std::size_t n) {
            for (std::size_t i = 0; i + 8 <= n; i += 8) {
                s0 += (bigEndian ? be32(p + i) : le32(p + i)) + s1;
                s1 += (bigEndian ? be32(p + i + 4) : le32(p + i + 4)) + s0;
            }
        };
        sum(h, 24);
        if (s0 != be32(h + 24) || s1 != be32(h + 28)) return;
        // Frames wait here until a commit frame arrives; those after the last commit are dropped
        // with the map.
        std::map<std::uint64_t, std::string_view> pending;
        for (std::size_t at = kWalHeader; at + kFrameHeader + size_ <= wal.size();
             at += kFrameHeader + size_) {
            const unsigned char* f = h + at;
            if (std::memcmp(f + 8, h + 16, 8) != 0) break; // salts of another generation of the log
            // The frame's page number and commit mark are summed, then its page; the salts and the
            // stored sums are not.
            sum(f, 8);
            sum(f + kFrameHeader, size_);
            if (s0 != be32(f + 16) || s1 != be32(f + 20)) break;
            const std::uint32_t page = be32(f);
            if (page == 0) break;
            pending[page] = wal.substr(at + kFrameHeader, size_);
            if (be32(f + 4) != 0) { // a commit: what it wrote counts
                for (auto& [n, bytes] : pending)
                    log_[n] = bytes;
                pending.clear();
            }
        }
    }

    std::string_view file_;
    std::uint32_t size_;
    std::map<std::uint64_t, std::string_view> log_;
};

// Whether `page` (number n) has the header of a b-tree page that fits in it.
bool looksLikePage(std::string_view page, std::uint64_t n, std::uint32_t size) {
    const std::size_t base = n == 1 ? kHeaderSize : 0;
    if (page.size() < base + 8) return false;
    const unsigned char* p = bytes(page) + base;
    const std::uint8_t type = p[0];
    if (type != kTableLeaf && type != kTableInterior && type != kIndexLeaf && type != kIndexInterior)
        return false;
    // Interior pages have four more header bytes than leaves, before the cell pointers.
    const std::size_t header = base + (type == kTableLeaf || type == kIndexLeaf ? 8 : 12);
    const std::uint32_t cells = be16(p + 3);
    std::uint32_t content = be16(p + 5);
    // 65536 does not fit in two bytes, so it is stored as 0.
    if (content == 0) content = 65536;
    // The two-byte cell pointers must end before the cell content starts: a leaf with 10 cells
    // needs its content at 28 or later. A page without cells is no evidence of a page size.
    return cells > 0 && content <= size && header + 2 * std::size_t(cells) <= content;
}

class CellReader {
public:
    // The pages and columns are kept by reference and must outlive the reader.
    CellReader(const Pages& pages, std::uint32_t usable, const std::vector<int>& columns)
        : pages_(pages), usable_(usable), columns_(columns) {}

    void readLeaf(std::string_view page, std::uint64_t n, std::vector<LeafCell>& out) const {
        const std::size_t base = n == 1 ? kHeaderSize : 0;
        if (page.size() < base + 8) return;
        const unsigned char* p = bytes(page) + base;
        // The tree above a leaf is never consulted, so a lost parent costs nothing, but a leaf no
        // longer in use may give old rows.
        if (p[0] != kTableLeaf) return;
        const std::uint32_t cells = be16(p + 3);
        const std::size_t pointers = base + 8;
        for (std::uint32_t i = 0; i < cells; ++i) {
            const std::size_t at = pointers + 2 * std::size_t(i);
            if (at + 2 > page.size()) return;
            const std::size_t cell = be16(bytes(page) + at);
            // A pointer into the header or the pointer list, or past the bytes present, costs this
            // cell only.
            if (cell < pointers + 2 * std::size_t(cells) || cell >= page.size()) continue;
            readCell(page, cell, out);
        }
    }

private:
    void readCell(std::string_view page, std::size_t at, std::vector<LeafCell>& out) const {
        const auto payloadSize = varint(page, at);
        const auto rowid = varint(page, at);
        if (!payloadSize || !rowid || *payloadSize > (std::uint64_t{1} << 31)) return;
        const std::uint64_t total = *payloadSize;
        // How much of the payload the page holds (the engine's rule for table leaves), the rest in a chain.
        const std::uint64_t most = usable_ - 35;
        std::uint64_t local = total;
        if (total > most) {
            // With 4096 usable bytes, most is 4061 and least 489. A payload of 5000 gives k = 489
            // + 4511 % 4092 = 908, so 908 bytes stay here and 4092 fill one overflow page. A
            // payload of 4561 gives k = 4561, too many, so only 489 stay.
            const std::uint64_t least = (std::uint64_t(usable_) - 12) * 32 / 255 - 23;
            const std::uint64_t k = least + (total - least) % (usable_ - 4);
            local = k <= most ? k : least;
        }
        if (at + local > page.size()) return;
        std::string payload(page.substr(at, local));
        if (local < total) {
            if (at + local + 4 > page.size()) return;
            std::uint64_t next = be32(bytes(page) + at + local);
            // Each page of the chain carries usable - 4 bytes, so its length is known: a loop cannot go on.
            while (payload.size() < total) {
                // Each overflow page starts with the number of the next. A missing page comes back
                // empty, and the whole cell is given up rather than returned in part.
                const std::string_view overflow = pages_.page(next);
                if (overflow.size() < 4 || next > pages_.count()) return;
                const std::size_t take =
                    std::min<std::uint64_t>({total - payload.size(), usable_ - 4, overflow.size() - 4});
                if (take == 0) return;
                payload.append(overflow.substr(4, take));
                next = be32(bytes(overflow));
            }
        }
        LeafCell cell;
        cell.rowid = static_cast<std::int64_t>(*rowid);
        if (readRecord(payload, cell.values)) out.push_back(std::move(cell));
    }

    bool readRecord(std::string_view payload, std::vector<CellValue>& values) const {
        std::size_t at = 0;
        const auto headerSize = varint(payload, at);
        // The header's size includes the varint that states it, so it cannot be less than what was
        // just read.
        if (!headerSize || *headerSize < at || *headerSize > payload.size()) return false;
        std::vector<std::uint64_t> types;
        while (at < *headerSize) {
            const auto type = varint(payload, at);
            if (!type || *type == 10 || *type == 11 || types.size() >= kMostValues) return false;
            types.push_back(*type);
        }
        // A type that ran over the header's end has taken bytes of the body, so this is no record.
        if (at != *headerSize) return false;
        // Checked before any value is decoded, which drops most other tables' rows cheaply.
        if (std::find(columns_.begin(), columns_.end(), int(types.size())) == columns_.end()) return false;
        std::size_t body = at;
        for (const std::uint64_t type : types) {
            const std::uint64_t n = bodySize(type);
            // body never exceeds the payload, so this subtraction cannot wrap, while body + n
            // could with a huge length.
            if (n > payload.size() - body) return false;
            const unsigned char* p = bytes(payload) + body;
            CellValue v;
            if (type == 0) {
                v.type = CellValue::Type::Null;
            } else if (type <= 6) {
                v.type = CellValue::Type::Integer;
                // Starting from all ones keeps a short negative number negative: the single byte
                // 0xFE becomes -2, not 254.
                std::uint64_t u = (p[0] & 0x80) ? ~std::uint64_t{0} : 0; // sign-extended
                for (std::uint64_t i = 0; i < n; ++i)
                    u = u << 8 | p[i];
                v.integer = static_cast<std::int64_t>(u);
            } else if (type == 7) {
                v.type = CellValue::Type::Real;
                std::uint64_t u = 0;
                for (int i = 0; i < 8; ++i)
                    u = u << 8 | p[i];
                std::memcpy(&v.real, &u, sizeof v.real);
            } else if (type == 8 || type == 9) {
                v.type = CellValue::Type::Integer;
                v.integer = type == 9 ? 1 : 0;
            } else {
                v.type = type % 2 ? CellValue::Type::Text : CellValue::Type::Blob;
                v.bytes.assign(payload.substr(body, n));
            }
            body += n;
            values.push_back(std::move(v));
        }
        return true;
    }

    const Pages& pages_;
    std::uint32_t usable_;
    const std::vector<int>& columns_;
};

} // namespace

std::uint32_t LeafCells::pageSize(std::string_view file, std::string_view wal) {
    if (file.size() >= kHeaderSize && file.substr(0, kMagic.size()) == kMagic) {
        std::uint32_t size = be16(bytes(file) + 16);
        // 65536 does not fit in this two-byte field either; here it is written as 1.
        if (size == 1) size = 65536;
        if (validPageSize(size)) return size;
    }
    if (wal.size() >= kWalHeader && (be32(bytes(wal)) & 0xFFFFFFFE) == 0x377F0682 &&
        validPageSize(be32(bytes(wal) + 8)))
        return be32(bytes(wal) + 8);
    // The size at which the most places look like b-tree pages (the first page aside, its header may be
    // gone); a smaller size wins a tie, as a page of twice the size starts at every other of its places.
    std::uint32_t best = 0;
    // Starting at zero with a strict comparison means that a file with no likely page gives size
    // 0.
    std::uint64_t bestCount = 0;
    for (std::uint32_t size = 512; size <= 65536; size *= 2) {
        std::uint64_t count = 0;
        // Starts at the second page; the page number 2 passed below makes the check look for the
        // page header at offset 0.
        for (std::uint64_t start = size; start < file.size(); start += size)
            if (looksLikePage(file.substr(start, std::min<std::uint64_t>(size, file.size() - start)), 2,
                              size))
                ++count;
        if (count > bestCount) {
            best = size;
            bestCount = count;
        }
    }
    return best;
}

std::vector<LeafCell> LeafCells::read(std::string_view file, std::string_view wal,
                                      const std::vector<int>& columns) {
    std::vector<LeafCell> out;
    const std::uint32_t size = pageSize(file, wal);
    if (!size) return out;
    // The bytes each page keeps for extensions, from the header when it is there.
    std::uint32_t reserved = 0;
    if (file.size() >= kHeaderSize && file.substr(0, kMagic.size()) == kMagic) reserved = bytes(file)[20];
    // A usable size under 480 is not valid, so the header byte is taken as damaged. A 512-byte
    // page can reserve at most 32.
    if (size - reserved < 480) reserved = 0;
    const Pages pages(file, wal, size);
    const CellReader reader(pages, size - reserved, columns);
    const std::uint64_t count = pages.count();
    // A page from the log is read at its own number, in place of the file's copy.
    for (std::uint64_t n = 1; n <= count; ++n)
        reader.readLeaf(pages.page(n), n, out);
    return out;
}

} // namespace elmaro
