/*
 * Answers sync requests from in-memory maps of records, kind by kind. handle first takes up a
 * planned failure, then stores or rejects the pushed records, then builds the answer from what is
 * stored. put is the one place where seq_ grows, so the cursors of clients and the numbers of
 * entries share one scale. The installed handler captures this, so the store must stay alive and
 * in place as long as the server can call it.
 */
#include "sync_server_store.h"

#include <QSet>

namespace elmaro::test {

SyncServerStore::SyncServerStore(FakeServer& server) {
    server.on("POST", QStringLiteral("/v1/sync"),
              [this](const SeenRequest& request) { return handle(request); });
}

void SyncServerStore::failNext(FakeReply reply, bool applyFirst, int times) {
    fault_.emplace(std::move(reply), applyFirst);
    faults_ = times;
}

std::optional<OrderedJson> SyncServerStore::record(const QString& kind, const QString& syncId) const {
    const auto k = kinds_.find(kind);
    if (k == kinds_.end()) return std::nullopt;
    const auto r = k->second.find(syncId);
    if (r == k->second.end()) return std::nullopt;
    return r->second.record;
}

int SyncServerStore::liveCount(const QString& kind) const {
    const auto k = kinds_.find(kind);
    if (k == kinds_.end()) return 0;
    int n = 0;
    for (const auto& [id, e] : k->second)
        n += e.record.value("deleted", false) ? 0 : 1;
    return n;
}

void SyncServerStore::put(const QString& kind, OrderedJson record) {
    const QString id = QString::fromStdString(record.value("syncId", std::string()));
    kinds_[kind][id] = Entry{std::move(record), ++seq_};
}

FakeReply SyncServerStore::handle(const SeenRequest& request) {
    std::optional<std::pair<FakeReply, bool>> fault = fault_;
    // The fault was copied above, so its last use can clear it and still answer with it: with
    // times 2 the count goes from 2 to 1 and keeps it, then from 1 to 0 and drops it.
    if (--faults_ <= 0) fault_.reset();
    if (fault && !fault->second) return fault->first;

    const OrderedJson body = request.json();
    const OrderedJson& since = body.contains("since") ? body["since"] : OrderedJson();
    // A cursor that is not text becomes -1, below the first number put hands out (1), so every
    // stored entry counts as changed.
    const qint64 from =
        since.is_string() ? QString::fromStdString(since.get<std::string>()).toLongLong() : -1;

    OrderedJson errors = OrderedJson::array();
    QSet<QString> pushed;
    if (body.contains("changes") && body["changes"].is_object()) {
        for (const auto& [kindName, list] : body["changes"].items()) {
            const QString kind = QString::fromStdString(kindName);
            for (const OrderedJson& item : list) {
                const QString id = QString::fromStdString(item.value("syncId", std::string()));
                if (rejecter_) {
                    if (const auto reason = rejecter_(kind, item)) {
                        errors.push_back({{"entity", kindName},
                                          {"syncId", id.toStdString()},
                                          {"message", reason->toStdString()},
                                          {"name", item.value("name", OrderedJson())}});
                        continue;
                    }
                }
                // The separator keeps kind and id apart: "ab" with "c" and "a" with "bc" give
                // different keys.
                pushed.insert(kind + QChar(0x1f) + id);
                put(kind, item);
            }
        }
    }

    OrderedJson changes = OrderedJson::object();
    for (const auto& [kind, records] : kinds_) {
        for (const auto& [id, e] : records) {
            if (e.seq <= from || pushed.contains(kind + QChar(0x1f) + id)) continue;
            // A client that starts from nothing has no row to delete, so tombstones go out only
            // with a cursor.
            if (from < 0 && e.record.value("deleted", false)) continue;
            changes[kind.toStdString()].push_back(e.record);
        }
    }
    OrderedJson data = OrderedJson::object();
    data["push"] = {{"errors", errors}};
    data["changes"] = changes;
    data["full"] = from < 0;
    data["serverTime"] = QString::number(seq_).toStdString();
    if (fault) return fault->first;
    return FakeReply::envelope(data);
}

} // namespace elmaro::test
