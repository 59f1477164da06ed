#include "data/sms/message_index.h"

#include "core/utils/in_parts.h"
#include "data/store/data_set.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace elmaro {

namespace {
// The six parts of the search text, then "status": one pass over the record for all of them.
constexpr std::array<std::string_view, 7> indexKeys{"counterparty", "phone",  "reference", "sender",
                                                    "body",         "amount", "status"};
constexpr size_t amountAt = 5, statusAt = 6;
using Fields = std::array<JsonField, indexKeys.size()>;

void appendText(std::string& to, const JsonField& f) {
    if (f.isMissing()) return;
    if (f.type == JsonField::Type::String) to += f.str();
    else to += f.textForm();
}

// Built in UTF-8 and lower-cased byte by byte when it is all ASCII, as nearly every message is; only a text
// with more than that goes through QString's lower-casing.
QString searchTextOf(const Fields& fields) {
    std::string text;
    text.reserve(256);
    for (size_t i = 0; i < amountAt; ++i) {
        appendText(text, fields[i]);
        text += ' ';
    }
    text += std::to_string(std::llround(std::abs(fields[amountAt].toDouble())));
    bool ascii = true;
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (ascii) return QString::fromLatin1(text.data(), qsizetype(text.size()));
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower();
}

// The three statuses every message has share one text each.
QString statusOf(const JsonField& f) {
    static const QString pending = QStringLiteral("Pending"), posted = QStringLiteral("Posted"),
                         ignored = QStringLiteral("Ignored");
    // A status that is absent, null or empty reads as "Pending", as PendingMessage::status does.
    if (f.isMissing()) return pending;
    const std::string text = f.type == JsonField::Type::String ? std::string(f.str()) : f.textForm();
    if (text.empty() || text == "Pending") return pending;
    if (text == "Posted") return posted;
    if (text == "Ignored") return ignored;
    return QString::fromStdString(text);
}
} // namespace

QString messageSearchText(const Record& message) {
    Fields fields;
    message.fieldViews(indexKeys, fields);
    return searchTextOf(fields);
}

MessageIndex::Ptr MessageIndex::of(const DataSet& set, const MessageIndex* previous) {
    // Records are shared blocks: an untouched message keeps the very text it had.
    QHash<const void*, const IndexedMessage*> before;
    if (previous) {
        before.reserve(qsizetype(previous->items_.size()));
        for (const IndexedMessage& m : previous->items_) before.insert(m.message.data().identity(), &m);
    }
    using Item = DatedList<PendingMessage>::Item;
    const auto& messages = set.messages();
    std::vector<const Item*> listed;
    listed.reserve(messages.size());
    for (auto it = messages.begin(); it != messages.end(); ++it) listed.push_back(&it.item());

    // Reading a message's fields is most of the cost: a large inbox is read in a few parts at once, unless
    // nearly every message is lent by the index before, where threads would cost more than they save.
    constexpr size_t perPart = 512;
    std::vector<std::vector<IndexedMessage>> parts((listed.size() + perPart - 1) / perPart);
    inParts(parts.size(), [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p) {
            std::vector<IndexedMessage>& part = parts[p];
            const size_t end = std::min(listed.size(), (p + 1) * perPart);
            part.reserve(end - p * perPart);
            for (size_t i = p * perPart; i < end; ++i) {
                const Item& item = *listed[i];
                const auto known = std::as_const(before).constFind(item.view.data().identity());
                if (known != before.constEnd()) {
                    IndexedMessage copy = **known;
                    copy.dateKey = item.facts.dateKey;
                    part.push_back(std::move(copy));
                } else {
                    Fields fields;
                    item.view.data().fieldViews(indexKeys, fields);
                    part.push_back({item.view, item.facts.dateKey, statusOf(fields[statusAt]), searchTextOf(fields)});
                }
            }
        }
    }, previous ? parts.size() : 2);

    auto index = std::make_shared<MessageIndex>();
    index->items_.reserve(listed.size());
    for (std::vector<IndexedMessage>& part : parts)
        for (IndexedMessage& m : part) {
            if (m.status == QLatin1String("Pending")) ++index->pending_;
            index->items_.push_back(std::move(m));
        }
    return index;
}

} // namespace elmaro
