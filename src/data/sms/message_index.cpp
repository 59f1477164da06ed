#include "data/sms/message_index.h"

#include "data/store/data_set.h"

#include <QHash>
#include <array>
#include <cmath>

namespace elmaro {

namespace {
constexpr std::array<std::string_view, 6> searchKeys{"counterparty", "phone", "reference", "sender", "body", "amount"};
} // namespace

QString messageSearchText(const Record& message) {
    std::array<JsonField, searchKeys.size()> fields;
    message.fields(searchKeys, fields);
    QString text;
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (!fields[i].isMissing()) text += QString::fromStdString(fields[i].textForm());
        text += u' ';
    }
    text += QString::number(std::llround(std::abs(fields.back().toDouble())));
    return text.toLower();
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
            index->items_.push_back({m, it.item().facts.dateKey, m.status(), messageSearchText(m.data())});
        }
        if (index->items_.back().status == QLatin1String("Pending")) ++index->pending_;
    }
    return index;
}

} // namespace elmaro
