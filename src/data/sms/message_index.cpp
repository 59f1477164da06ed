#include "data/sms/message_index.h"

#include "data/store/data_set.h"

#include <QHash>
#include <array>
#include <cmath>

namespace elmaro {

namespace {
// The six parts of the search text, then "status": one pass over the record for all of them.
constexpr std::array<std::string_view, 7> indexKeys{"counterparty", "phone",  "reference", "sender",
                                                    "body",         "amount", "status"};
constexpr size_t amountAt = 5, statusAt = 6;

void appendText(QString& to, const JsonField& f) {
    if (f.isMissing()) return;
    if (f.type == JsonField::Type::String) {
        const std::string_view text = f.plain.empty() ? std::string_view(f.text) : f.plain;
        to += QString::fromUtf8(text.data(), qsizetype(text.size()));
    } else {
        to += QString::fromStdString(f.textForm());
    }
}

QString searchTextOf(const std::array<JsonField, indexKeys.size()>& fields) {
    QString text;
    text.reserve(256);
    for (size_t i = 0; i < amountAt; ++i) {
        appendText(text, fields[i]);
        text += u' ';
    }
    text += QString::number(std::llround(std::abs(fields[amountAt].toDouble())));
    return text.toLower();
}
} // namespace

QString messageSearchText(const Record& message) {
    std::array<JsonField, indexKeys.size()> fields;
    message.fields(indexKeys, fields);
    return searchTextOf(fields);
}

MessageIndex::Ptr MessageIndex::of(const DataSet& set, const MessageIndex* previous) {
    // Records are shared blocks: an untouched message keeps the very text it had.
    QHash<const char*, const IndexedMessage*> before;
    if (previous) {
        before.reserve(qsizetype(previous->items_.size()));
        for (const IndexedMessage& m : previous->items_) before.insert(m.message.data().text().data(), &m);
    }
    auto index = std::make_shared<MessageIndex>();
    const auto& messages = set.messages();
    index->items_.reserve(messages.size());
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        const PendingMessage& m = *it;
        const auto known = before.constFind(m.data().text().data());
        if (known != before.constEnd()) {
            IndexedMessage copy = **known;
            copy.dateKey = it.item().facts.dateKey;
            index->items_.push_back(std::move(copy));
        } else {
            std::array<JsonField, indexKeys.size()> fields;
            m.data().fields(indexKeys, fields);
            // A status that is absent, null or empty reads as "Pending", as PendingMessage::status does.
            QString status;
            appendText(status, fields[statusAt]);
            if (status.isEmpty()) status = QStringLiteral("Pending");
            index->items_.push_back({m, it.item().facts.dateKey, std::move(status), searchTextOf(fields)});
        }
        if (index->items_.back().status == QLatin1String("Pending")) ++index->pending_;
    }
    return index;
}

} // namespace elmaro
