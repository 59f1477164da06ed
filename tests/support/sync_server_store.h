#pragma once
// The fake server's record store for "POST /v1/sync": every accepted record with the sequence number of
// its last change, so several clients can synchronise against one server. The cursor is the sequence
// number as text; without one the answer holds every record and says it is the full set. Pushed records
// come back to no one in the same answer. A test can make records be rejected, or the next answer fail.

#include "fake_server.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace elmaro::test {

class SyncServerStore {
public:
    // The server's reason for rejecting a pushed record (kind, wire map), or none to accept it.
    using Rejecter = std::function<std::optional<QString>(const QString&, const OrderedJson&)>;

    // Installs itself as the server's sync handler.
    explicit SyncServerStore(FakeServer& server);

    void setRejecter(Rejecter rejecter) { rejecter_ = std::move(rejecter); }
    // The next `times` sync answers are this reply instead; with applyFirst the push is stored before it is
    // sent. (The network layer resends a request whose connection closed before any answer.)
    void failNext(FakeReply reply, bool applyFirst, int times = 1);

    // A record as the server keeps it (tombstones included); none when it never had one.
    std::optional<OrderedJson> record(const QString& kind, const QString& syncId) const;
    // Live records of a kind.
    int liveCount(const QString& kind) const;
    // Puts a record as if another client had sent it.
    void put(const QString& kind, OrderedJson record);
    qint64 sequence() const { return seq_; }

private:
    struct Entry {
        OrderedJson record;
        qint64 seq = 0;
    };
    FakeReply handle(const SeenRequest& request);

    std::map<QString, std::map<QString, Entry>> kinds_;
    qint64 seq_ = 0;
    Rejecter rejecter_;
    std::optional<std::pair<FakeReply, bool>> fault_;
    int faults_ = 0;
};

} // namespace elmaro::test
