#include "data/exchange/data_exchange.h"

#include "core/json/json_members.h"
#include "core/json/json_number.h"
#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/ids.h"
#include "core/utils/in_parts.h"
#include "core/utils/number_text.h"
#include "core/utils/plain_text.h"
#include "data/models/kind.h"
#include "data/store/amount_gate.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <simdjson.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace elmaro {

namespace {

// 0x80 to 0x9F of Windows-1252; the rest of its bytes are Latin-1. Unassigned bytes stay as their C1 code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// Whether the bytes hold one well-formed UTF-8 sequence of two to four bytes.
bool holdsUtf8Sequence(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    const auto cont = [&](qsizetype i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && p[i] >= lo && p[i] <= hi;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0xC2 || b > 0xF4) continue;
        if (b <= 0xDF) {
            if (cont(i + 1)) return true;
        } else if (b <= 0xEF) {
            const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
            if (cont(i + 1, lo, hi) && cont(i + 2)) return true;
        } else {
            const unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
            if (cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3)) return true;
        }
    }
    return false;
}

// Writes compact JSON text again with one blank of indent per level, each member and item on its own
// line and a blank after each colon; every number and string is copied as it stands.
class Indenter {
public:
    explicit Indenter(std::string& out) : out_(out) {}

    void value(std::string_view json, int depth) {
        const size_t n = json.size();
        for (size_t i = 0; i < n; ++i) {
            const char c = json[i];
            switch (c) {
            case '"': {
                const size_t start = i++;
                while (i < n && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
                out_.append(json.substr(start, i - start + 1));
                break;
            }
            case '{':
            case '[': {
                size_t next = i + 1;
                while (next < n && isBlank(json[next])) ++next;
                if (next < n && (json[next] == '}' || json[next] == ']')) {
                    out_.push_back(c);
                    out_.push_back(json[next]);
                    i = next;
                    break;
                }
                out_.push_back(c);
                newline(++depth);
                break;
            }
            case '}':
            case ']':
                newline(--depth);
                out_.push_back(c);
                break;
            case ',':
                out_.push_back(',');
                newline(depth);
                break;
            case ':':
                out_.append(": ");
                break;
            case ' ':
            case '\n':
            case '\r':
            case '\t':
                break;
            default:
                out_.push_back(c);
            }
        }
    }

    void newline(int depth) {
        out_.push_back('\n');
        out_.append(size_t(std::max(depth, 0)), ' ');
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    std::string& out_;
};

// Text as a JSON string with the escapes the JSON writer uses: the two that must be, the short forms of
// the controls that have one, \u00XX for the other controls, and every other character as it is.
void appendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    size_t plain = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(utf8.substr(plain, i - plain));
        plain = i + 1;
        out.push_back('\\');
        switch (c) {
        case '"':
            out.push_back('"');
            break;
        case '\\':
            out.push_back('\\');
            break;
        case '\b':
            out.push_back('b');
            break;
        case '\f':
            out.push_back('f');
            break;
        case '\n':
            out.push_back('n');
            break;
        case '\r':
            out.push_back('r');
            break;
        case '\t':
            out.push_back('t');
            break;
        default:
            out.append("u00");
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    out.append(utf8.substr(plain));
    out.push_back('"');
}

void appendJsonString(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    appendJsonString(out, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// The record's text without "id", as written into a backup.
std::string withoutId(const Record& r) {
    if (!r.has("id")) return r.jsonText();
    OrderedJson copy = r.toJson();
    copy.erase("id");
    return copy.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// A row's cell as read (trimmed); empty past the row's end.
const QString& cellOf(const QStringList& row, int column) {
    static const QString none;
    if (column < 0 || column >= row.size()) return none;
    return row[column];
}

bool startsFormula(const QString& text, qsizetype at = 0) {
    if (text.size() <= at) return false;
    const QChar c = text[at];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// A name or note that a spreadsheet would run as a formula goes out behind an apostrophe, which the
// spreadsheet shows as text and the import takes off again.
QString textCell(const QString& text) {
    return startsFormula(text) ? u'\'' + text : text;
}

QString importedText(QString cell) {
    if (cell.startsWith(u'\'') && startsFormula(cell, 1)) cell.remove(0, 1);
    return cell;
}

struct DayParts {
    int first = 0, second = 0, year = 0;
};

// One or two digits, a separator, one or two digits, a separator and two to four digits; anything after.
std::optional<DayParts> dayParts(const QString& text) {
    const int n = int(text.size());
    int i = 0;
    auto number = [&](int minDigits, int maxDigits) -> std::optional<int> {
        int value = 0, digits = 0;
        while (i < n && digits < maxDigits && text[i].isDigit() && text[i].unicode() < 128) {
            value = value * 10 + (text[i].unicode() - '0');
            ++i;
            ++digits;
        }
        if (digits < minDigits) return std::nullopt;
        return value;
    };
    auto separator = [&] {
        if (i < n && (text[i] == u'/' || text[i] == u'.' || text[i] == u'-')) {
            ++i;
            return true;
        }
        return false;
    };
    const auto first = number(1, 2);
    if (!first || !separator()) return std::nullopt;
    const auto second = number(1, 2);
    if (!second || !separator()) return std::nullopt;
    const auto year = number(2, 4);
    if (!year) return std::nullopt;
    return DayParts{*first, *second, *year <= 99 ? *year + 2000 : *year};
}

std::optional<QDate> calendarDay(int year, int month, int day) {
    if (year < 1800 || !QDate::isValid(year, month, day)) return std::nullopt;
    return QDate(year, month, day);
}

// Finds, for a backup the JSON reader refused, the first number it could not hold (beyond 64 bits, or
// beyond a double's range) and says where it is: which record of which kind, and which of its fields.
class NumberFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<QString> found;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t value, const string_t& text) override {
        scalar();
        // A whole number comes here only when it does not fit in 64 bits.
        if (text.find_first_of(".eE") != string_t::npos && std::isfinite(value)) return true;
        report();
        return false;
    }
    bool string(string_t& text) override {
        if (frames_.size() == recordDepth() + 1 && frames_.back().key == "syncId") syncId_ = text;
        return scalar();
    }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t& key) override {
        frames_.back().key = key;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        if (error.id == 406) report(); // a number beyond a double's range
        return false;
    }

private:
    struct Frame {
        bool array = false;
        std::string key;
        std::size_t next = 0, current = 0;
    };

    // How deep a record's own object lies: in the settings member itself, else in a kind's list.
    std::size_t recordDepth() const {
        if (frames_.empty()) return 0;
        return frames_[0].key == "settings" ? 1 : 2;
    }
    bool scalar() {
        if (!frames_.empty() && frames_.back().array) frames_.back().current = frames_.back().next++;
        return true;
    }
    bool open(bool array) {
        scalar();
        if (frames_.size() == recordDepth()) syncId_.clear();
        frames_.push_back({array, {}, 0, 0});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }
    void report() {
        const auto text = [](const std::string& s) { return QString::fromStdString(s); };
        if (frames_.empty()) return;
        const std::string& member = frames_[0].key;
        const bool isKind = Kind::indexOf(text(member)) >= 0;
        const std::size_t depth = recordDepth();
        if (isKind && frames_.size() > depth) {
            QString where = member == "settings"
                                ? QStringLiteral("The settings record")
                                : QStringLiteral("Record %1 of %2").arg(frames_[1].current + 1).arg(text(member));
            if (!syncId_.empty()) where += QStringLiteral(" (syncId \"%1\")").arg(text(syncId_));
            found = where + QStringLiteral(": the number in \"%1\" is too large to be read.").arg(text(frames_[depth].key));
        } else {
            found = QStringLiteral("The number in \"%1\" is too large to be read.").arg(text(member));
        }
    }

    std::vector<Frame> frames_;
    std::string syncId_;
};

// Whether a record's JSON text may hold a control character: an escape, a DEL or a C1 code.
bool mayHoldControls(std::string_view json) {
    if (json.find("\\u") != std::string_view::npos || json.find('\x7F') != std::string_view::npos)
        return true;
    for (size_t at = json.find('\xC2'); at != std::string_view::npos; at = json.find('\xC2', at + 1))
        if (at + 1 < json.size() && static_cast<unsigned char>(json[at + 1]) <= 0x9F) return true;
    return false;
}

// Takes the control characters out of every string of the value; true when some were there.
bool dropControlsIn(OrderedJson& value) {
    if (value.is_string()) return dropControls(value.get_ref<std::string&>());
    bool dropped = false;
    if (value.is_structured())
        for (auto& item : value)
            dropped = dropControlsIn(item) || dropped;
    return dropped;
}

std::optional<QString> unreadableNumber(const QByteArray& utf8) {
    NumberFinder finder;
    nlohmann::json::sax_parse(utf8.cbegin(), utf8.cend(), &finder);
    return finder.found;
}

} // namespace

DecodedText DataExchange::decodeText(const QByteArray& bytes, TextFile file) {
    const auto at = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
        QStringDecoder decoder(at(0) == 0xFF ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Default);
        DecodedText out;
        out.text = decoder.decode(bytes.sliced(2));
        out.malformed = decoder.hasError();
        out.utf16 = true;
        return out;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    DecodedText out;
    out.text = utf8.decode(bytes);
    out.malformed = utf8.hasError();
    // Text from an old spreadsheet holds single bytes above 127 and nothing that UTF-8 could have written.
    if (out.malformed && file == TextFile::Csv && !holdsUtf8Sequence(bytes)) {
        out.text = fromWindows1252(bytes);
        out.malformed = false;
        out.windows1252 = true;
        return out;
    }
    if (out.text.startsWith(QChar(0xFEFF))) out.text.remove(0, 1);
    return out;
}

void DataExchange::writeFile(const QString& path, const QByteArray& bytes, const ExchangeProgress& progress) {
    // Unbuffered, so that every write's failure is seen here: bytes left in a buffer fail at the commit
    // without a word and the file would be renamed over the earlier one all the same.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error(file.errorString().toStdString());
    const auto fail = [&file](QString reason) {
        file.cancelWriting(); // replaces the error's text with its own
        throw std::runtime_error(reason.toStdString());
    };
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) fail(file.errorString());
    constexpr qsizetype step = 1 << 22;
    for (qsizetype at = 0; at < bytes.size();) {
        // A short write carries no reason: the next one, of the rest, fails with it.
        const qsizetype wrote = file.write(bytes.constData() + at, std::min(step, bytes.size() - at));
        if (wrote <= 0) fail(file.errorString());
        at += wrote;
        if (progress.cancel && progress.cancel->load()) {
            file.cancelWriting();
            throw ExchangeCancelled{};
        }
    }
#ifdef Q_OS_UNIX
    // The commit ignores a failed sync, and a full disk may only show there.
    if (::fsync(file.handle()) != 0) fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (!file.commit()) throw std::runtime_error(file.errorString().toStdString());
}

QString DataExchange::stamp(const QDateTime& local) {
    return dayString(local) + u'_' + local.time().toString(QStringLiteral("HHmm"));
}

QString DataExchange::backupFileName(const QDateTime& local) {
    return QStringLiteral("elmaro-vendimo_") + stamp(local) + QStringLiteral(".json");
}

QString DataExchange::csvFileName(const QDateTime& local) {
    return QStringLiteral("elmaro-vendimo_transactions_") + stamp(local) + QStringLiteral(".csv");
}

ExportedFile DataExchange::exchangeJson(const DataSet& set, const Lookups& lookups,
                                        const QDateTime& exportedAt, const QSet<QString>& kinds,
                                        const ExchangeProgress& progress, const BackupUser& user) {
    std::string out;
    Indenter indent(out);
    out.append("{\n \"format\": ");
    appendJsonString(out, exchangeTag);
    out.append(",\n \"version\": 2,\n \"exportedAt\": ");
    appendJsonString(out, isoString(exportedAt));
    out.append(",\n \"baseCurrency\": ");
    appendJsonString(out, set.prefs().baseCurrency());
    // Whose records these are, so that a restore into another account can say so.
    if (!user.oid.isEmpty()) {
        out.append(",\n \"user\": {\n  \"oid\": ");
        appendJsonString(out, user.oid);
        out.append(",\n  \"name\": ");
        appendJsonString(out, user.name);
        out.append("\n }");
    }
    out.append(",\n \"currencies\": ");
    {
        OrderedJson list = OrderedJson::array();
        for (const CurrencyInfo& c : lookups.currencies())
            list.push_back(c.toJson());
        indent.value(list.dump(), 1);
    }
    size_t total = 0, done = 0;
    for (const QString& kind : Kind::all())
        if (kinds.contains(kind)) total += set.recordsOf(kind).liveCount();
    int count = 0;
    for (const QString& kind : Kind::all()) {
        if (!kinds.contains(kind)) continue;
        out.append(",\n ");
        appendJsonString(out, kind);
        out.append(": ");
        if (kind == Kind::settings) {
            const Prefs prefs = set.prefs();
            if (set.recordsOf(kind).liveCount() == 0) {
                out.append("null");
            } else {
                indent.value(withoutId(prefs.data()), 1);
                ++count;
            }
            continue;
        }
        const RecordTable table = set.recordsOf(kind);
        if (table.liveCount() == 0) {
            out.append("[]");
            continue;
        }
        out.append("[");
        bool first = true;
        table.forEach([&](const StoredRecord& row) {
            if (row.deleted) return;
            out.append(first ? "\n  " : ",\n  ");
            first = false;
            indent.value(withoutId(row.data), 2);
            ++count;
            if (++done % 4096 == 0) progress.at(double(done) / double(total));
        });
        out.append("\n ]");
    }
    out.append("\n}");
    return {QByteArray::fromStdString(out), count};
}

ExchangeContent DataExchange::_fromExchange(const QString& text, const QString& settingsSyncId,
                                            const ExchangeProgress& progress) {
    return _fromExchange(text.toUtf8(), settingsSyncId, progress);
}

ExchangeContent DataExchange::_fromExchange(const QByteArray& utf8, const QString& settingsSyncId,
                                            const ExchangeProgress& progress) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const simdjson::padded_string padded(utf8.constData(), size_t(utf8.size()));
    if (auto err = parser.parse(padded).get(root)) {
        if (auto number = unreadableNumber(utf8)) throw ExchangeFormatError(number->toStdString());
        throw ExchangeFormatError(std::string("Not valid JSON: ") + simdjson::error_message(err));
    }
    simdjson::dom::object top;
    std::string_view tag;
    if (root.get_object().get(top) || top["format"].get_string().get(tag) || tag != "kivora-exchange")
        throw ExchangeFormatError(notExchangeMessage.toStdString());

    ExchangeContent out;
    if (std::string_view text; !top["baseCurrency"].get_string().get(text))
        out.baseCurrency = QString::fromUtf8(text);
    if (simdjson::dom::object user; !top["user"].get_object().get(user)) {
        if (std::string_view text; !user["oid"].get_string().get(text)) out.userOid = QString::fromUtf8(text);
        if (std::string_view text; !user["name"].get_string().get(text))
            out.userName = QString::fromUtf8(text);
    }
    size_t total = 0, done = 0;
    for (const QString& kind : Kind::all()) {
        simdjson::dom::array items;
        if (!top[kind.toStdString()].get_array().get(items)) total += items.size();
    }
    const std::string settingsId = settingsSyncId.toStdString();
    const std::string settingsIdJson = OrderedJson(settingsId).dump();
    for (const QString& kind : Kind::all()) {
        simdjson::dom::element member;
        if (top[kind.toStdString()].get(member)) continue;
        std::vector<simdjson::dom::element> items;
        if (kind == Kind::settings) {
            if (member.is_object()) items.push_back(member);
        } else if (simdjson::dom::array list; !member.get_array().get(list)) {
            for (simdjson::dom::element item : list)
                items.push_back(item);
        }
        size_t position = 0;
        for (const simdjson::dom::element& item : items) {
            ++position;
            if (++done % 4096 == 0 && total > 0) progress.at(double(done) / double(total));
            if (!item.is_object()) continue;
            // Every check reads the record as it is kept: a key given twice once, with its last value.
            const std::string text = simdjson::minify(item);
            std::optional<Record> record = Record::parse(text);
            if (!record) continue;
            if (mayHoldControls(text)) {
                OrderedJson copy = record->toJson();
                if (dropControlsIn(copy)) record = Record::fromJson(copy);
            }
            if (kind == Kind::settings) {
                const JsonField own = record->field("syncId");
                if (own.type == JsonField::Type::String)
                    out.settingsSyncId = QString::fromStdString(own.text);
            }
            const JsonField flag = record->field("deleted");
            const bool deleted = flag.type == JsonField::Type::Bool && flag.boolean;
            // This account's settings record takes the backup's settings, whatever id they came with.
            const bool ownSettings = kind == Kind::settings && !settingsId.empty();
            const JsonField id = record->field("syncId");
            const bool hasId = ownSettings || !id.isMissing();
            const bool textId = ownSettings || id.type == JsonField::Type::String;
            if (deleted) {
                if (textId) {
                    const std::string& syncId = ownSettings ? settingsId : id.text;
                    if (!syncId.empty())
                        out.deletes.push_back({kind, QString::fromStdString(syncId)});
                }
                continue;
            }
            if (hasId && !textId) throw ExchangeFormatError("A record's syncId must be text.");
            bool roundedHere = false;
            if (const auto fault = amountFault(kind, *record, &roundedHere)) {
                QString where = kind == Kind::settings
                                    ? QStringLiteral("The settings record")
                                    : QStringLiteral("Record %1 of %2").arg(position).arg(kind);
                if (!id.isMissing())
                    where += QStringLiteral(" (syncId \"%1\")").arg(QString::fromStdString(id.text));
                throw ExchangeFormatError(
                    (where + QStringLiteral(": ") + fault->text() + u'.').toStdString());
            }
            if (roundedHere) ++out.rounded;
            if (record->has("id") || ownSettings) {
                static constexpr std::string_view dropped[] = {"id"};
                const std::pair<std::string_view, std::string_view> ownId{"syncId", settingsIdJson};
                record = Record::parse(jsonWithUniqueKeys(record->jsonText(), dropped,
                                                          ownSettings ? std::span(&ownId, 1)
                                                                      : std::span<const std::pair<std::string_view, std::string_view>>()));
                if (!record) continue;
            }
            out.saves.push_back({kind, std::move(*record)});
        }
    }
    return out;
}

QString DataExchange::csvCell(const QString& text) {
    bool quote = false;
    for (const QChar c : text)
        if (c == u'"' || c == u',' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    if (!quote) return text;
    QString out = text;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

ExportedFile DataExchange::_exportCsv(const DataSet& set, const ExchangeProgress& progress) {
    const auto& txns = set.transactions();
    const auto& wallets = set.walletById();
    const auto& categories = set.categoryById();
    const auto& events = set.eventById();
    const auto& people = set.personById();
    QString out = csvHeader;
    out.reserve(qsizetype(txns.size()) * 96 + out.size());
    int count = 0;
    QStringList cells;
    for (const Txn& t : txns) {
        cells.clear();
        cells << dayString(t.date(set.clock())) << doubleQText(t.amount());
        const auto wallet = t.walletSyncId() ? wallets.constFind(*t.walletSyncId()) : wallets.constEnd();
        const auto category = t.categorySyncId() ? categories.constFind(*t.categorySyncId()) : categories.constEnd();
        cells << (wallet != wallets.constEnd() ? wallet->currency() : QString());
        QString parent;
        if (category != categories.constEnd()) {
            cells << textCell(category->name());
            if (const auto p = category->parentSyncId()) {
                const auto pc = categories.constFind(*p);
                if (pc != categories.constEnd()) parent = pc->name();
            }
        } else {
            cells << QString();
        }
        cells << textCell(parent) << textCell(wallet != wallets.constEnd() ? wallet->name() : QString())
              << textCell(t.note().value_or(QString()));
        QString event, person;
        if (const auto e = t.eventSyncId()) {
            const auto found = events.constFind(*e);
            if (found != events.constEnd()) event = found->name();
        }
        if (const auto p = t.personSyncId()) {
            const auto found = people.constFind(*p);
            if (found != people.constEnd()) person = found->name();
        }
        cells << textCell(event) << textCell(person)
              << (t.excludeFromReport() ? QStringLiteral("yes") : QString())
              << textCell(t.code().value_or(QString()));
        out.append(u'\n');
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i) out.append(u',');
            out.append(csvCell(cells[i]));
        }
        if (++count % 4096 == 0) progress.at(double(count) / double(txns.size()));
    }
    return {out.toUtf8(), count};
}

QChar DataExchange::csvSeparator(const QString& text) {
    bool inQuotes = false, comma = false, semicolon = false, tab = false;
    for (const QChar c : text) {
        if (c == u'"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == u'\n' || c == u'\r') break;
        comma = comma || c == u',';
        semicolon = semicolon || c == u';';
        tab = tab || c == u'\t';
    }
    if (int(comma) + int(semicolon) + int(tab) != 1) return {};
    return comma ? QChar(u',') : semicolon ? QChar(u';') : QChar(u'\t');
}

namespace {

// A cell's characters as the tokeniser finds them, each at its own place in the text: while they are one
// stretch of it the cell is that stretch, copied once at its end or (for a reader that keeps the text for
// as long as it holds the cells) not copied at all; a cell that leaves a character out gets a text of its
// own.
class CellText {
public:
    CellText(const QChar* text, bool views) : text_(text), views_(views) {}

    void add(qsizetype at, qsizetype count) {
        if (count == 0) return;
        if (!owned_) {
            if (from_ < 0) {
                from_ = at;
                to_ = at + count;
                return;
            }
            if (to_ == at) {
                to_ += count;
                return;
            }
            own_ = QString(text_ + from_, to_ - from_);
            owned_ = true;
        }
        own_.append(text_ + at, count);
    }

    QString take() {
        QString out;
        if (owned_)
            out = std::move(own_);
        else if (from_ >= 0)
            out = views_ ? QString::fromRawData(text_ + from_, to_ - from_)
                         : QString(text_ + from_, to_ - from_);
        own_ = QString();
        owned_ = false;
        from_ = to_ = -1;
        return out;
    }

private:
    const QChar* text_;
    bool views_;
    qsizetype from_ = -1, to_ = -1;
    bool owned_ = false;
    QString own_;
};

// The rows of cells; with `views`, cells that are a stretch of the text share its characters, so the
// text must outlive them.
std::vector<QStringList> tokenise(const QString& text, const ExchangeProgress& progress, QChar separator,
                                  std::vector<int>* rowLines, bool views) {
    std::vector<QStringList> rows;
    QStringList row;
    const QChar* p = text.constData();
    CellText cell(p, views);
    bool inQuotes = false;
    int line = 1, quoteLine = 0, rowLine = 1;
    qsizetype width = 0; // cells in the row before, room for which each row takes at once
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && p[i + 1] == u'"') {
                    cell.add(i, 1);
                    ++i;
                } else {
                    inQuotes = false;
                }
                continue;
            }
            if (c == u'\n' || (c == u'\r' && !(i + 1 < n && p[i + 1] == u'\n'))) ++line;
            if (c == u'\n' || c == u'\r') {
                cell.add(i, 1);
                continue;
            }
            // The run of characters up to the next quote, line break or dropped control.
            qsizetype end = i;
            while (end < n && p[end] != u'"' && p[end] != u'\n' && p[end] != u'\r' &&
                   !isDroppedControl(p[end].unicode()))
                ++end;
            cell.add(i, end - i);
            i = std::max(i, end - 1);
            continue;
        }
        switch (c) {
        case u'"':
            inQuotes = true;
            quoteLine = line;
            break;
        case u',':
        case u';':
        case u'\t':
            // A file that writes its decimal commas between ";" keeps them in the cell.
            if (!separator.isNull() && c != separator.unicode()) {
                cell.add(i, 1);
                break;
            }
            if (row.isEmpty()) row.reserve(width);
            row.append(cell.take());
            break;
        case u'\r':
        case u'\n':
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
            row.append(cell.take());
            width = row.size();
            rows.push_back(std::move(row));
            if (rowLines) rowLines->push_back(rowLine);
            row = QStringList();
            rowLine = line + 1;
            if (++line % 8192 == 0) progress.at(double(i) / double(n));
            break;
        default: {
            // The run of characters up to the next that ends or opens anything.
            qsizetype end = i;
            while (end < n) {
                const char16_t d = p[end].unicode();
                if (d == u'"' || d == u',' || d == u';' || d == u'\t' || d == u'\r' || d == u'\n' ||
                    isDroppedControl(d))
                    break;
                ++end;
            }
            cell.add(i, end - i);
            i = std::max(i, end - 1);
        }
        }
    }
    if (inQuotes)
        throw ExchangeFormatError(
            QStringLiteral("A quoted cell that opens on line %1 is never closed.").arg(quoteLine).toStdString());
    QString last = cell.take();
    if (!last.isEmpty() || !row.isEmpty()) {
        row.append(std::move(last));
        rows.push_back(std::move(row));
        if (rowLines) rowLines->push_back(rowLine);
    }
    return rows;
}

} // namespace

std::vector<QStringList> DataExchange::_parseCsv(const QString& text, const ExchangeProgress& progress,
                                                 QChar separator, std::vector<int>* rowLines) {
    return tokenise(text, progress, separator, rowLines, false);
}

std::optional<QDateTime> DataExchange::_parseDay(const QString& text, bool monthFirst) {
    if (auto iso = parseDate(text)) return iso;
    const auto parts = dayParts(text);
    if (!parts) return std::nullopt;
    const int day = monthFirst ? parts->second : parts->first;
    const int month = monthFirst ? parts->first : parts->second;
    const auto date = calendarDay(parts->year, month, day);
    if (!date) return std::nullopt;
    return QDateTime(*date, QTime(12, 0), Qt::LocalTime);
}

bool DataExchange::shownDay(const QDateTime& day) {
    static const QDateTime first(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
    static const QDateTime last(QDate(2100, 1, 1), QTime(0, 0), Qt::LocalTime);
    return day >= first && day <= last;
}

QChar DataExchange::decimalMarkOf(const QString& text) {
    const qsizetype comma = text.lastIndexOf(u','), dot = text.lastIndexOf(u'.');
    const auto digitsAfter = [&](qsizetype at) {
        qsizetype n = 0;
        while (at + 1 + n < text.size() && text[at + 1 + n].isDigit()) ++n;
        return n;
    };
    if (comma >= 0 && dot >= 0) return comma > dot ? QChar(u',') : QChar(u'.');
    if (comma >= 0) {
        if (text.count(u',') > 1) return u'.';
        return digitsAfter(comma) != 3 ? QChar(u',') : QChar();
    }
    if (dot >= 0) {
        if (text.count(u'.') > 1) return u',';
        return digitsAfter(dot) != 3 ? QChar(u'.') : QChar();
    }
    return {};
}

std::optional<double> DataExchange::parseAmount(const QString& text, QChar decimalHint) {
    QString t = text.trimmed();
    {
        // Digits after an optional sign, with a decimal point where the file's mark is not a comma: the
        // number the steps below would build is the text itself, read at once.
        const qsizetype n = t.size();
        qsizetype i = n > 0 && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
        const qsizetype first = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        bool plain = i > first;
        if (plain && i < n && t[i] == u'.' && decimalHint != u',') {
            const qsizetype point = ++i;
            while (i < n && t[i] >= u'0' && t[i] <= u'9')
                ++i;
            plain = i > point;
        }
        if (plain && i == n) {
            char number[64];
            if (n - first + 1 <= qsizetype(sizeof number)) {
                qsizetype at = 0;
                if (t[0] == u'-') number[at++] = '-';
                for (qsizetype k = first; k < n; ++k)
                    number[at++] = char(t[k].unicode());
                const auto value = parseDouble(std::string_view(number, size_t(at)));
                if (!value || !std::isfinite(*value)) return std::nullopt;
                return value;
            }
        }
    }
    bool negative = false;
    if (t.size() >= 2 && t.front() == u'(' && t.back() == u')') {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == QChar(0x2212) || t.front() == u'+')) {
        if (negative && t.front() != u'+') return std::nullopt;
        negative = negative || t.front() != u'+';
        t.remove(0, 1);
    }
    // Digits with their marks: "," and "." (either may be the decimal mark), blanks as grouping.
    QString digits;
    qsizetype lastComma = -1, lastDot = -1, commas = 0, dots = 0, blanks = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        } else if (c == u',') {
            lastComma = digits.size();
            ++commas;
            digits.append(c);
        } else if (c == u'.') {
            lastDot = digits.size();
            ++dots;
            digits.append(c);
        } else if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) {
            ++blanks;
            digits.append(u' ');
        } else {
            // Anything else (an exponent, a word): the number as the plain number reader takes it, when
            // it has no marks of the forms above.
            const QString whole = text.trimmed();
            if (commas || blanks || whole.startsWith(u'(')) return std::nullopt;
            const QByteArray latin = whole.toLatin1();
            const auto value = parseDouble(std::string_view(latin.constData(), size_t(latin.size())));
            if (!value || !std::isfinite(*value)) return std::nullopt;
            return value;
        }
    }
    if (digits.isEmpty()) return std::nullopt;
    // The decimal mark: the later of "," and "." when both are there; else the file's own where it is known;
    // else a lone "," unless three digits follow it (1,200), and a lone "." always. A mark that comes more
    // than once groups thousands.
    QChar decimal;
    if (commas && dots) {
        decimal = lastComma > lastDot ? u',' : u'.';
    } else if (commas == 1) {
        if (decimalHint == u',' || decimalHint == u'.') {
            decimal = decimalHint == u',' ? QChar(u',') : QChar();
        } else {
            decimal = digits.size() - lastComma - 1 == 3 && !blanks ? QChar() : QChar(u',');
        }
    } else if (dots == 1) {
        decimal = decimalHint == u',' ? QChar() : QChar(u'.');
    }
    if (!decimal.isNull() && (decimal == u',' ? commas : dots) != 1) return std::nullopt;
    const qsizetype mark = decimal.isNull() ? -1 : (decimal == u',' ? lastComma : lastDot);
    const QString whole = mark < 0 ? digits : digits.left(mark);
    const QString fraction = mark < 0 ? QString() : digits.mid(mark + 1);
    if (fraction.contains(u',') || fraction.contains(u'.') || fraction.contains(u' ') || (mark >= 0 && fraction.isEmpty()))
        return std::nullopt;
    // Grouping, where there is any: one mark throughout, groups of three after a first of one to three.
    QString plain = whole.isEmpty() && !fraction.isEmpty() ? QStringLiteral("0") : QString();
    const QChar group = whole.contains(u' ') ? QChar(u' ') : whole.contains(u',') ? QChar(u',') : QChar(u'.');
    const QStringList groups = whole.split(group);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString& part = groups[g];
        const bool digitsOnly = std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
        const bool sized = groups.size() == 1 ? !part.isEmpty() || !plain.isEmpty()
                                              : (g == 0 ? part.size() >= 1 && part.size() <= 3 : part.size() == 3);
        if (!digitsOnly || !sized) return std::nullopt;
        plain += part;
    }
    const QByteArray number = ((negative ? QStringLiteral("-") : QString()) + plain +
                               (fraction.isEmpty() ? QString() : u'.' + fraction))
                                  .toLatin1();
    const auto value = parseDouble(std::string_view(number.constData(), size_t(number.size())));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

void CsvImport::skip(CsvSkip why, int line) {
    CsvSkipped& group = skips[size_t(why)];
    ++group.count;
    if (group.lines.size() < linesKept) group.lines << line;
    ++skipped;
    if (why == CsvSkip::OutOfRange) ++outOfRange;
}

QString DataExchange::skippedText(const CsvImport& read) {
    if (read.skipped <= 0) return {};
    static const char* const why[csvSkipReasons] = {
        "with no amount that reads as a number",
        "with an amount of 0",
        "with an amount above 999,999,999,999.99",
        "with no date that reads as a day",
        "dated outside the years 2000 to 2100, which no list shows",
    };
    QStringList parts;
    for (int i = 0; i < csvSkipReasons; ++i) {
        const CsvSkipped& group = read.skips[size_t(i)];
        if (group.count == 0) continue;
        QStringList lines;
        for (const int line : group.lines)
            lines << QString::number(line);
        QString where = (group.lines.size() == 1 ? QStringLiteral("line ") : QStringLiteral("lines ")) +
                        lines.join(QStringLiteral(", "));
        if (group.count > group.lines.size()) where += QStringLiteral(", \u2026");
        parts << QStringLiteral("%1 %2 (%3)").arg(group.count).arg(QLatin1StringView(why[i]), where);
    }
    return QStringLiteral("%1 row(s) skipped: ").arg(read.skipped) + parts.join(QStringLiteral("; ")) + u'.';
}

CsvImport DataExchange::_fromMoneyLoverCsv(const QString& text, const DataSet& set,
                                           const ExchangeProgress& progress, std::optional<bool> order) {
    CsvImport result;
    std::vector<QStringList> rows;
    std::vector<int> lines;
    {
        // Tokenising is the first half of the pass, the rows the second.
        const ExchangeProgress tokenising{progress.cancel, [&progress](double share) { progress.at(share / 2); }};
        std::vector<int> allLines;
        // The cells share the text's characters: the text outlives every use of them here.
        std::vector<QStringList> all = tokenise(text, tokenising, csvSeparator(text), &allLines, true);
        rows.reserve(all.size());
        lines.reserve(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            QStringList& r = all[i];
            // Every cell is read trimmed: trimmed once here, a cell of the text's own characters to the
            // stretch without the blanks, any other in place.
            for (QString& c : r) {
                const QStringView trimmed = QStringView(c).trimmed();
                if (trimmed.size() == c.size()) continue;
                c = c.isDetached() ? std::move(c).trimmed()
                                   : QString::fromRawData(trimmed.data(), trimmed.size());
            }
            if (std::any_of(r.cbegin(), r.cend(), [](const QString& c) { return !c.isEmpty(); })) {
                rows.push_back(std::move(r));
                lines.push_back(allLines[i]);
            }
        }
    }
    if (rows.empty()) return result;

    const QStringList& header = rows.front();
    auto column = [&](QLatin1StringView name) {
        for (qsizetype i = 0; i < header.size(); ++i)
            if (header[i].trimmed().toLower() == name) return int(i);
        return -1;
    };
    const int amountCol = column(QLatin1StringView("amount")), dateCol = column(QLatin1StringView("date"));
    if (amountCol < 0 || dateCol < 0) throw ExchangeFormatError(csvColumnsMessage.toStdString());
    const auto firstOf = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (const int found = column(QLatin1StringView(name)); found >= 0) return found;
        return -1;
    };
    const int accountCol = firstOf({"wallet", "account"}),
              categoryCol = column(QLatin1StringView("category")),
              currencyCol = column(QLatin1StringView("currency")),
              eventCol = column(QLatin1StringView("event")), noteCol = column(QLatin1StringView("note")),
              excludeCol = firstOf({"exclude report", "exclude from report", "excluded"}),
              idCol = column(QLatin1StringView("id")), personCol = column(QLatin1StringView("person")),
              codeCol = column(QLatin1StringView("code"));
    {
        QStringList cells;
        for (const QString& c : header)
            cells << c.trimmed().toLower();
        result.ownExport = cells.join(u',') == csvHeader.toLower();
    }

    // A column of D/M/Y days is read month first when some day is impossible day first and every one is a
    // valid month-first date. Where every one reads either way, the order is only a guess: the question
    // offers both, with the first and last day each gives.
    bool impossibleDayFirst = false, allMonthFirst = true, anyDiffers = false;
    QDate dayFirstFrom, dayFirstTo, monthFirstFrom, monthFirstTo;
    const auto widen = [](QDate& from, QDate& to, QDate day) {
        if (!from.isValid() || day < from) from = day;
        if (!to.isValid() || day > to) to = day;
    };
    // Days repeat from row to row: each distinct cell is looked at once.
    QSet<QString> seenDays;
    for (size_t r = 1; r < rows.size(); ++r) {
        const QString cell = cellOf(rows[r], dateCol);
        if (seenDays.size() < 65536) {
            if (seenDays.contains(cell)) continue;
            seenDays.insert(cell);
        }
        if (const auto iso = parseDate(cell)) {
            if (shownDay(*iso)) {
                widen(dayFirstFrom, dayFirstTo, iso->date());
                widen(monthFirstFrom, monthFirstTo, iso->date());
            }
            continue;
        }
        const auto parts = dayParts(cell);
        if (!parts) continue;
        result.slashDays = true;
        const auto dayFirst = calendarDay(parts->year, parts->second, parts->first);
        const auto monthFirst = calendarDay(parts->year, parts->first, parts->second);
        if (!dayFirst) impossibleDayFirst = true;
        if (!monthFirst) allMonthFirst = false;
        if (parts->first != parts->second) anyDiffers = true;
        const auto shown = [](QDate d) { return shownDay(QDateTime(d, QTime(12, 0), Qt::LocalTime)); };
        if (dayFirst && shown(*dayFirst)) widen(dayFirstFrom, dayFirstTo, *dayFirst);
        if (monthFirst && shown(*monthFirst)) widen(monthFirstFrom, monthFirstTo, *monthFirst);
    }
    result.eitherOrder = result.slashDays && !impossibleDayFirst && allMonthFirst && anyDiffers;
    result.monthFirst = order ? *order && allMonthFirst : impossibleDayFirst && allMonthFirst;
    if (result.eitherOrder) {
        result.otherFirstDay = result.monthFirst ? dayFirstFrom : monthFirstFrom;
        result.otherLastDay = result.monthFirst ? dayFirstTo : monthFirstTo;
    }

    struct ParsedDay {
        QString day;         // "yyyy-MM-dd"
        std::string isoJson; // the stored date as a JSON string
        QDate date;
        bool shown = true;
        std::string dayUtf8; // `day` as UTF-8
    };
    QHash<QString, QString> wallets, categories, events;
    for (const Wallet& w : set.wallets())
        wallets.insert(w.name().toLower(), w.syncId());
    for (const Category& c : set.categories())
        categories.insert(c.type() + u'|' + c.name().toLower(), c.syncId());
    for (const MoneyEvent& e : set.events())
        events.insert(e.name().toLower(), e.syncId());
    const QString baseCurrency = set.prefs().baseCurrency();
    // The ids' JSON text, each written once, and by the names as the rows write them, those already
    // looked up: rows repeat a few names, each otherwise put in lower case at every row.
    std::vector<std::string> idJson;
    QHash<QString, int> walletAt, incomeAt, expenseAt, eventAt;
    const auto jsonOfId = [&](const QString& id) {
        std::string text;
        appendJsonString(text, id);
        idJson.push_back(std::move(text));
        return int(idJson.size() - 1);
    };
    // Rows that would share an id each keep one of their own. The rows so far by their seed's hash, open
    // addressed: each slot the place (plus one) of the first row with its seed, which counts them.
    std::vector<std::uint32_t> seeds(std::bit_ceil(2 * rows.size() + 2), 0);
    // A transaction's record is written once every row is read, from what its row gave.
    struct Pending {
        size_t save = 0;
        std::string seed; // UTF-8
        int seen = 1;     // rows before this one with its seed, and this one
        int repeats = 1;  // the first row of a seed: the rows with it so far
        double amount = 0;
        const ParsedDay* day = nullptr;
        int wallet = -1, category = -1, event = -1; // in idJson
        QString note;
        bool excluded = false;
    };
    std::vector<Pending> pending;
    pending.reserve(rows.size());

    // This program's own export names no ids: its rows are matched to the transactions on this device by
    // what the export writes of them, each transaction matched once.
    QHash<QString, QList<Txn>> onDevice;
    const auto matchKey = [](const QString& day, double amount, const QString& wallet,
                             const QString& category, const QString& note, const QString& event,
                             const QString& person, const QString& code) {
        const QChar sep(0x1F);
        return day + sep + doubleQText(amount) + sep + wallet.toLower() + sep + category.toLower() + sep +
               note + sep + event.toLower() + sep + person.toLower() + sep + code;
    };
    if (result.ownExport) {
        const auto& walletById = set.walletById();
        const auto& categoryById = set.categoryById();
        const auto& eventById = set.eventById();
        const auto& personById = set.personById();
        const auto nameIn = [](const auto& byId, const std::optional<QString>& id) {
            if (!id) return QString();
            const auto found = byId.constFind(*id);
            return found == byId.constEnd() ? QString() : withoutControls(found->name()).trimmed();
        };
        for (const Txn& t : set.transactions())
            onDevice[matchKey(dayString(t.date(set.clock())), roundCents(t.amount()),
                              nameIn(walletById, t.walletSyncId()), nameIn(categoryById, t.categorySyncId()),
                              withoutControls(t.note().value_or(QString())).trimmed(),
                              nameIn(eventById, t.eventSyncId()), nameIn(personById, t.personSyncId()),
                              withoutControls(t.code().value_or(QString())).trimmed())]
                .append(t);
    }

    // Days repeat from row to row: each distinct cell is read once.
    // Each read day stays where it is put, so a row may name it by its place until the end.
    std::deque<ParsedDay> parsedDays;
    QHash<QString, const ParsedDay*> days;
    auto dayOf = [&](const QString& cell) -> const ParsedDay* {
        auto it = days.find(cell);
        if (it == days.end()) {
            if (days.size() > 16384) days.clear();
            const ParsedDay* parsed = nullptr;
            if (const auto at = _parseDay(cell, result.monthFirst)) {
                const QString day = dayString(*at);
                parsed =
                    &parsedDays.emplace_back(ParsedDay{day, OrderedJson(isoString(*at).toStdString()).dump(),
                                                       at->date(), shownDay(*at), day.toStdString()});
            }
            it = days.insert(cell, parsed);
        }
        return *it;
    };

    // A file writes its amounts with one decimal mark: where some cell shows which, and none shows the
    // other, "1.200" and "1,200" read by it.
    QChar decimalHint;
    bool hintConflicts = false;
    for (size_t r = 1; r < rows.size() && !hintConflicts; ++r) {
        const QChar mark = decimalMarkOf(cellOf(rows[r], amountCol));
        if (mark.isNull()) continue;
        if (!decimalHint.isNull() && mark != decimalHint) hintConflicts = true;
        decimalHint = mark;
    }
    if (hintConflicts) decimalHint = QChar();

    result.saves.reserve(rows.size());
    for (size_t r = 1; r < rows.size(); ++r) {
        if (r % 8192 == 0) progress.at(0.5 + double(r) / double(rows.size()) / 2);
        const QStringList& row = rows[r];
        const int line = lines[r];
        const auto read = parseAmount(cellOf(row, amountCol), decimalHint);
        if (!read) {
            result.skip(CsvSkip::NoAmount, line);
            continue;
        }
        if (!withinLargestAmount(*read)) {
            result.skip(CsvSkip::TooLarge, line);
            continue;
        }
        // Kept to the cent, as every editor keeps an amount.
        double amount = roundCents(*read);
        if (amount == 0) {
            result.skip(CsvSkip::ZeroAmount, line);
            continue;
        }
        if (amount != *read) ++result.rounded;
        const ParsedDay* day = dayOf(cellOf(row, dateCol));
        if (!day) {
            result.skip(CsvSkip::NoDate, line);
            continue;
        }
        if (!day->shown) {
            result.skip(CsvSkip::OutOfRange, line);
            continue;
        }
        if (!result.firstDay.isValid() || day->date < result.firstDay) result.firstDay = day->date;
        if (!result.lastDay.isValid() || day->date > result.lastDay) result.lastDay = day->date;
        const QString exclude = cellOf(row, excludeCol).toLower();
        const bool excluded = exclude == u"yes" || exclude == u"true" || exclude == u"1" || exclude == u"x";
        if (result.ownExport) {
            const auto found = onDevice.find(
                matchKey(day->day, amount, importedText(cellOf(row, accountCol)),
                         importedText(cellOf(row, categoryCol)), importedText(cellOf(row, noteCol)),
                         importedText(cellOf(row, eventCol)), importedText(cellOf(row, personCol)),
                         importedText(cellOf(row, codeCol))));
            if (found != onDevice.end() && !found->isEmpty()) {
                const Txn match = found->takeFirst();
                ++result.matched;
                if (match.excludeFromReport() != excluded) {
                    OrderedJson copy = match.data().toJson();
                    copy["excludeFromReport"] = excluded;
                    result.saves.push_back({Kind::transactions, Record::fromJson(copy)});
                    ++result.matchedUpdated;
                }
                continue;
            }
        }
        QString walletName = importedText(cellOf(row, accountCol));
        if (walletName.isEmpty()) walletName = QStringLiteral("Imported");
        auto walletSeen = walletAt.constFind(walletName);
        if (walletSeen == walletAt.cend()) {
            QString walletId = wallets.value(walletName.toLower());
            if (walletId.isEmpty()) {
                walletId = newSyncId();
                const QString& currency = cellOf(row, currencyCol);
                OrderedJson w = OrderedJson::object();
                w["syncId"] = walletId.toStdString();
                w["name"] = walletName.toStdString();
                w["type"] = "Other";
                w["currency"] = (currency.isEmpty() ? baseCurrency : currency).toStdString();
                w["initialBalance"] = 0;
                w["includeInTotal"] = true;
                result.saves.push_back({Kind::wallets, Record::fromJson(w)});
                wallets.insert(walletName.toLower(), walletId);
            }
            walletSeen = walletAt.insert(walletName, jsonOfId(walletId));
        }
        const bool income = amount > 0;
        QString categoryName = importedText(cellOf(row, categoryCol));
        if (categoryName.isEmpty()) categoryName = QStringLiteral("Others");
        QHash<QString, int>& categoryAt = income ? incomeAt : expenseAt;
        auto categorySeen = categoryAt.constFind(categoryName);
        if (categorySeen == categoryAt.cend()) {
            const QString type = income ? QStringLiteral("Income") : QStringLiteral("Expense");
            const QString categoryKey = type + u'|' + categoryName.toLower();
            QString categoryId = categories.value(categoryKey);
            if (categoryId.isEmpty()) {
                categoryId = newSyncId();
                OrderedJson c = OrderedJson::object();
                c["syncId"] = categoryId.toStdString();
                c["name"] = categoryName.toStdString();
                c["type"] = type.toStdString();
                result.saves.push_back({Kind::categories, Record::fromJson(c)});
                categories.insert(categoryKey, categoryId);
            }
            categorySeen = categoryAt.insert(categoryName, jsonOfId(categoryId));
        }
        const QString eventName = importedText(cellOf(row, eventCol));
        int event = -1;
        if (!eventName.isEmpty()) {
            auto eventSeen = eventAt.constFind(eventName);
            if (eventSeen == eventAt.cend()) {
                QString eventId = events.value(eventName.toLower());
                if (eventId.isEmpty()) {
                    eventId = newSyncId();
                    OrderedJson e = OrderedJson::object();
                    e["syncId"] = eventId.toStdString();
                    e["name"] = eventName.toStdString();
                    result.saves.push_back({Kind::events, Record::fromJson(e)});
                    events.insert(eventName.toLower(), eventId);
                }
                eventSeen = eventAt.insert(eventName, jsonOfId(eventId));
            }
            event = *eventSeen;
        }
        Pending& t = pending.emplace_back();
        t.seed = "moneylover:";
        t.seed += walletName.toStdString();
        t.seed += ':';
        t.seed += cellOf(row, idCol).toStdString();
        t.seed += ':';
        t.seed += day->dayUtf8;
        t.seed += ':';
        t.seed += doubleText(amount);
        for (size_t slot = std::hash<std::string>()(t.seed) & (seeds.size() - 1);;
             slot = (slot + 1) & (seeds.size() - 1)) {
            if (seeds[slot] == 0) {
                seeds[slot] = std::uint32_t(pending.size());
                break;
            }
            if (Pending& first = pending[seeds[slot] - 1]; first.seed == t.seed) {
                t.seen = ++first.repeats;
                break;
            }
        }
        t.save = result.saves.size();
        t.amount = amount;
        t.day = day;
        t.wallet = *walletSeen;
        t.category = *categorySeen;
        t.event = event;
        t.note = importedText(cellOf(row, noteCol));
        t.excluded = excluded;
        result.saves.push_back({Kind::transactions, Record()});
    }
    // Each transaction written as text in the member order an edited copy keeps, one row one record: each
    // stands alone, so a large file's are written in a few parts at once.
    inParts(
        pending.size(),
        [&](size_t from, size_t to) {
            std::string t;
            for (size_t i = from; i < to; ++i) {
                const Pending& p = pending[i];
                t.clear();
                t += "{\"syncId\":\"";
                t += stableUuidText(p.seen > 1 ? p.seed + ':' + std::to_string(p.seen) : p.seed);
                t += "\",\"amount\":";
                t += OrderedJson(p.amount).dump();
                t += ",\"date\":";
                t += p.day->isoJson;
                t += ",\"walletSyncId\":";
                t += idJson[size_t(p.wallet)];
                t += ",\"categorySyncId\":";
                t += idJson[size_t(p.category)];
                t += ",\"eventSyncId\":";
                if (p.event < 0)
                    t += "null";
                else
                    t += idJson[size_t(p.event)];
                t += ",\"note\":";
                if (p.note.isEmpty())
                    t += "null";
                else
                    appendJsonString(t, p.note);
                t += ",\"excludeFromReport\":";
                t += p.excluded ? "true" : "false";
                t += '}';
                result.saves[p.save].data = Record::parse(t).value();
            }
        },
        8192);
    return result;
}

} // namespace elmaro
