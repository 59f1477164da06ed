// One synchronisation run against the 100k account over loopback: 10,000 dirty records pushed and 10,000
// incoming changes merged. Beside it, in the same run, the floor: the same request bytes and the same
// answer bytes through the network layer alone (HttpClient::send, answer decode included). The client's
// own work (collecting the push, building the request, merging, writing, installing) is the difference.

#include "core/config/preferences.h"
#include "core/errors/error_reporter.h"
#include "core/network/http_client.h"
#include "data/local/local_db_factory.h"
#include "data/models/kind.h"
#include "data/store/data_controller.h"
#include "data/sync/lookups_controller.h"
#include "data/sync/sync_account.h"
#include "data/sync/sync_controller.h"
#include "bench_support.h"
#include "generator/account_generator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace elmaro;

namespace {


// A loopback HTTP server that answers every request with one prepared body and keeps the last request body.
class CannedServer {
public:
    // Port 0 lets the system pick a free port, which baseUrl reads back. The handlers run on the
    // benchmark's own thread, so requests are answered only while its event loop turns, as it does
    // inside QCoro::waitFor.
    CannedServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // Each connection gathers its own bytes, since a large request arrives over many
                // readyRead signals; the lambda's share keeps the buffer alive as long as the
                // connection's handler.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0) return;
                    qsizetype length = 0;
                    // The 15 characters of the header name are cut off and trimmed() drops the
                    // carriage return that splitting at the newline leaves. With no such header
                    // the length stays 0 and the request is complete at the blank line.
                    for (const QByteArray& line : buffer->left(end).split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    // Nothing is answered before the whole body is in: with the headers ending at
                    // 200 and a length of 50, the buffer must hold 254 bytes.
                    if (buffer->size() < end + 4 + length) return;
                    lastBody = buffer->mid(end + 4, length);
                    // Only a POST gets the prepared answer; other methods get an empty success
                    // object.
                    const QByteArray body =
                        buffer->startsWith("POST") ? answer : QByteArray("{\"success\":true,\"data\":{}}");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Pending bytes are still written before the socket closes, so a long answer
                    // is not cut short.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(server_.serverPort()); }

    QByteArray answer;
    QByteArray lastBody;

private:
    QTcpServer server_;
};

// A signed-in account with a fixed token and identity, pointed at the loopback server. That server
// answers every complete request with 200, so handleUnauthorized has nothing to do.
class BenchAccount final : public SyncAccount {
public:
    BenchAccount(std::shared_ptr<LocalDb> db, QString url) : db_(std::move(db)), url_(std::move(url)) {}
    std::shared_ptr<LocalDb> database() const override { return db_; }
    bool isDemo() const override { return false; }
    bool signedIn() const override { return true; }
    std::optional<QString> token() const override { return QStringLiteral("token"); }
    QString serverUrl() const override { return url_; }
    HttpClientConfig clientConfig() const override { return {DeviceIdentity(QStringLiteral("bench")), {}}; }
    quint64 identity() const override { return 1; }
    void handleUnauthorized(const QString&) override {}

private:
    std::shared_ptr<LocalDb> db_;
    QString url_;
};

void BM_SyncRun(benchmark::State& state) {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = QCoro::waitFor(factory.open(QStringLiteral("bench")));
    bench::AccountShape shape;
    shape.transactions = 100000;
    bench::writeAccount(*db, shape);

    CannedServer server;
    BenchAccount account(db, server.baseUrl());
    auto clock = std::make_shared<bench::StoppedClock>(QDate(2026, 12, 1));
    MemoryPreferences prefs;
    DataController data(account, clock);
    ErrorReporter reporter(account.clientConfig());
    LookupsController lookups(account, clock, reporter);
    SystemTimerSource timers;
    SyncController sync(account, data, lookups, prefs, clock, timers);
    // The rows are taken from the snapshot below, so the load must have finished; the wait sleeps
    // between events instead of spinning.
    while (!data.state()->loaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Taken once: every round edits these same original rows, and the round number in the note
    // makes each edit differ from the one before.
    std::vector<StoredRecord> txns = data.state()->recordsOf(Kind::transactions).rows();
    HttpClient floorClient(server.baseUrl(), account.clientConfig(), QStringLiteral("token"));

    double bestClient = 1e300, bestTotal = 0, bestNetwork = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // 10,000 local edits (dirty) and 10,000 server changes to other records.
        std::vector<RecordChange> edits;
        // Rows 0 to 9999 are edited here and 50000 to 59999 come from the server, so no record is
        // changed on both sides and the merge meets no conflict between them.
        for (int i = 0; i < 10000; ++i) {
            OrderedJson copy = txns[static_cast<size_t>(i)].data.toJson();
            copy["note"] = "edit " + std::to_string(round);
            edits.push_back({Kind::transactions, Record::fromJson(copy)});
        }
        auto saved = data.saveAll(std::move(edits));
        // The save is awaited before the clock starts, so its cost stays out of the run.
        QCoro::waitFor(saved);
        OrderedJson incoming = OrderedJson::array();
        for (int i = 50000; i < 60000; ++i) {
            OrderedJson copy = txns[static_cast<size_t>(i)].data.toJson();
            copy["note"] = "server " + std::to_string(round);
            incoming.push_back(std::move(copy));
        }
        OrderedJson envelope = {{"success", true},
                                {"data",
                                 {{"push", {{"errors", OrderedJson::array()}}},
                                  {"changes", {{"transactions", std::move(incoming)}}},
                                  {"full", false},
                                  {"serverTime", "t" + std::to_string(round)}}}};
        // Serialised before the timing starts, so building the answer is not counted as the
        // client's work.
        server.answer = QByteArray::fromStdString(envelope.dump());

        const auto start = bench::Steady::now();
        auto run = sync.syncNow();
        const std::optional<QString> text = QCoro::waitFor(run);
        const double total = bench::msSince(start);
        // A run that failed or moved other counts would give a meaningless time, so the text must
        // begin with both exact counts. SkipWithError does not leave the loop by itself, hence the
        // break.
        if (!text || !text->startsWith(QStringLiteral("Synced: 10000 sent, 10000 received."))) {
            state.SkipWithError("the run did not exchange what it should");
            break;
        }

        // The run's own request body is sent again as a POST, the method that makes the server
        // return the same prepared answer.
        HttpRequest request = HttpRequest::get(QStringLiteral("/v1/sync"));
        request.method = "POST";
        request.body = server.lastBody;
        const auto netStart = bench::Steady::now();
        auto sent = floorClient.send(std::move(request));
        const HttpResponse response = QCoro::waitFor(sent);
        const double network = bench::msSince(netStart);
        benchmark::DoNotOptimize(response.body.size());

        // The library takes seconds. This is the whole run, network included; the client's share
        // is reported only in the counters.
        state.SetIterationTime(total / 1000);
        // The round with the smallest difference is kept, and all three figures come from it, so
        // run_ms less network_ms equals client_ms. Of rounds 400 less 150 and 380 less 110, the
        // first wins with 250, although its total is longer.
        if (total - network < bestClient) {
            bestClient = total - network;
            bestTotal = total;
            bestNetwork = network;
        }
    }
    state.counters["run_ms"] = bestTotal;
    state.counters["network_ms"] = bestNetwork;
    state.counters["client_ms"] = bestClient;
    state.counters["request_MB"] = static_cast<double>(server.lastBody.size()) / 1e6;
    state.counters["answer_MB"] = static_cast<double>(server.answer.size()) / 1e6;
}
// The count is fixed because the library would otherwise choose it from the manual time alone,
// while each round also spends untimed work on saving edits and building the answer.
BENCHMARK(BM_SyncRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
