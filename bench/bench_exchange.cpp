// The data page's files on the 100k-transaction account, each figure beside a floor measured in the same
// run, with the longest stretch the interface thread would spend on it:
// - CSV import: a 100k-row transactions CSV from its bytes to the installed snapshot (decoding, tokenising,
//   rows to records, stamping, DataController::writeBatch up to the install), against a bare tokenising
//   pass over the same bytes;
// - backup: the exchange file built and written, against a bare simdjson pass over its bytes plus a plain
//   write of them to the disk;
// - restore: that file read, stamped and written as one batch until the store has committed it, against a
//   bare simdjson pass over it plus a bare SQLite insert of its rows in one transaction;
// - a restore of one record of tens of thousands of keys, against a bare simdjson pass.
// On the page everything but DataController::writeBatch runs on a worker thread, and writeBatch builds a
// large batch's snapshot on one too: the stall is the longest turn of the interface thread's event loop
// (the call, the install, then the end of the write), by the clock and in the thread's own time. A backup takes no turn of its own: the page hands the snapshot it holds to
// the worker that builds and writes the file.

#include "bench_support.h"
#include "core/utils/dates.h"
#include "core/utils/number_text.h"
#include "data/exchange/data_exchange.h"
#include "data/local/local_db_factory.h"
#include "data/models/kind.h"
#include "data/store/account_database.h"
#include "data/store/data_controller.h"
#include "generator/account_generator.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <ctime>
#include <unistd.h>

using namespace elmaro;

namespace {

constexpr int kTransactions = 100000;

// A fresh copy of the generated account, open in a data controller, for each measured run.
struct Opened {
    std::shared_ptr<LocalDb> db;
    std::unique_ptr<bench::OpenAccount> account;
    std::unique_ptr<DataController> data;
};

struct Fixture {
    QTemporaryDir dir;
    LocalDbFactory factory{dir.path()};
    int opened = 0;

    Opened open() {
        Opened o;
        o.db = QCoro::waitFor(factory.open(QStringLiteral("bench%1").arg(opened++)));
        bench::AccountShape shape;
        shape.transactions = kTransactions;
        bench::writeAccount(*o.db, shape);
        o.account = std::make_unique<bench::OpenAccount>(o.db);
        o.data = std::make_unique<DataController>(*o.account, std::make_shared<bench::StoppedClock>(QDate(2026, 12, 1)));
        while (!o.data->state()->loaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        (void)o.data->state()->transactions().size();
        return o;
    }
};

Fixture* fixture = nullptr;

// The account's transactions in another app's export columns, with names as the account has them.
QByteArray moneyLoverCsv(const DataSet& set) {
    QByteArray out = "Id,Date,Category,Amount,Currency,Account,Note,Event,Exclude Report\n";
    int i = 0;
    for (const Txn& t : set.transactions()) {
        const Wallet w = set.walletById().value(t.walletSyncId().value_or(QString()), Wallet(Record()));
        const Category c = set.categoryById().value(t.categorySyncId().value_or(QString()), Category(Record()));
        const QDate d = t.date(set.clock()).date();
        out += QByteArray::number(++i) + ',' + d.toString(QStringLiteral("dd/MM/yyyy")).toUtf8() + ',' +
               DataExchange::csvCell(c.name()).toUtf8() + ',' + QByteArray::fromStdString(doubleText(t.amount())) +
               ",KES," + DataExchange::csvCell(w.name()).toUtf8() + ',' +
               DataExchange::csvCell(t.note().value_or(QString())).toUtf8() + ",,\n";
    }
    return out;
}

// The floor of the import: one pass over the bytes that finds every cell and row, as a tokeniser must.
double tokenisingFloorMs(const QByteArray& bytes) {
    const auto start = bench::Steady::now();
    size_t cells = 0, rows = 0;
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == ',' || c == ';' || c == '\t')) ++cells;
        else if (!quoted && c == '\n') ++rows;
    }
    benchmark::DoNotOptimize(cells);
    benchmark::DoNotOptimize(rows);
    return bench::msSince(start);
}

double simdjsonFloorMs(const QByteArray& bytes) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    const auto start = bench::Steady::now();
    simdjson::dom::element root;
    size_t items = 0;
    simdjson::dom::object top;
    if (!parser.parse(padded).get(root) && !root.get_object().get(top))
        for (auto [key, value] : top)
            if (simdjson::dom::array list; !value.get_array().get(list)) items += list.size();
    benchmark::DoNotOptimize(items);
    return bench::msSince(start);
}

// A plain write of the bytes that reaches the disk, as an export's must before it replaces a file.
double plainWriteMs(const QString& path, const QByteArray& bytes) {
    const auto start = bench::Steady::now();
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
        f.flush();
        ::fsync(f.handle());
    }
    f.close();
    return bench::msSince(start);
}

QSet<QString> everyKind() {
    return QSet<QString>(Kind::all().cbegin(), Kind::all().cend());
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest turn of the interface thread's loop: as the clock saw it (what a window would have frozen
// for, which on a loaded machine includes the turns the thread waited for a core), and in the thread's
// own time (the work it did in that turn).
struct Turns {
    double wall = 0, own = 0;
    void add(double wallMs, double ownMs) {
        wall = std::max(wall, wallMs);
        own = std::max(own, ownMs);
    }
};

// Runs the interface thread's events until `done`, waiting for them between turns as the window's loop
// does: a turn is timed from the loop waking to its going back to wait (or to `done`), so the time spent
// waiting is in no turn and the thread's own time is the work done.
template <class Done> void turnsUntil(Turns& turns, Done done) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    auto turn = bench::Steady::now();
    double cpu = threadCpuMs();
    const auto end = [&] { turns.add(bench::msSince(turn), threadCpuMs() - cpu); };
    const auto begin = [&] {
        turn = bench::Steady::now();
        cpu = threadCpuMs();
    };
    const QMetaObject::Connection sleeping =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, end);
    const QMetaObject::Connection waking =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, begin);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    end();
    QObject::disconnect(sleeping);
    QObject::disconnect(waking);
}

void BM_CsvImport(benchmark::State& state) {
    Opened o = fixture->open();
    const QByteArray bytes = moneyLoverCsv(*o.data->state());
    const double floor = tokenisingFloorMs(bytes);
    double best = 1e300;
    Turns stall;
    size_t records = 0;
    for (auto _ : state) {
        const auto start = bench::Steady::now();
        const DecodedText text = DataExchange::decodeText(bytes);
        CsvImport read = DataExchange::_fromMoneyLoverCsv(text.text, *o.data->state());
        records = read.saves.size();
        auto rows = DataController::stampChanges(std::move(read.saves), QStringLiteral("2026-12-01T12:00:00"), true);
        // Up to the installed snapshot with its transactions listed; the rows are written after.
        const DataSet::Ptr before = o.data->state();
        const auto onUi = bench::Steady::now();
        const double onUiCpu = threadCpuMs();
        auto writing = o.data->writeBatch({}, std::move(rows));
        stall.add(bench::msSince(onUi), threadCpuMs() - onUiCpu);
        turnsUntil(stall, [&] { return o.data->state() != before; });
        const auto listing = bench::Steady::now();
        const double listingCpu = threadCpuMs();
        benchmark::DoNotOptimize(o.data->state()->transactions().size());
        stall.add(bench::msSince(listing), threadCpuMs() - listingCpu);
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);
        // The write's end resumes on the interface thread too.
        turnsUntil(stall, [&] { return writing.isReady(); });
        QCoro::waitFor(writing);
    }
    state.counters["bytes_MiB"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["records"] = double(records);
    state.counters["floor_ms"] = floor;
    state.counters["best_ms"] = best;
    state.counters["x_floor"] = best / floor;
    state.counters["ui_stall_ms"] = stall.wall;
    state.counters["ui_own_ms"] = stall.own;
}
BENCHMARK(BM_CsvImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupAndRestore(benchmark::State& state) {
    Opened o = fixture->open();
    const QString path = fixture->dir.filePath(QStringLiteral("backup.json"));
    ExportedFile file;
    double backupBest = 1e300, restoreBest = 1e300;
    Turns restoreStall;
    for (auto _ : state) {
        auto start = bench::Steady::now();
        const DataSet::Ptr set = o.data->state();
        file = DataExchange::exchangeJson(*set, Lookups(), set->clock().now(), everyKind());
        DataExchange::writeFile(path, file.bytes);
        backupBest = std::min(backupBest, bench::msSince(start));

        start = bench::Steady::now();
        ExchangeContent read = DataExchange::_fromExchange(file.bytes, set->prefs().syncId());
        auto rows = DataController::stampChanges(std::move(read.saves), QStringLiteral("2026-12-01T12:00:00"), true);
        const auto onUi = bench::Steady::now();
        const double onUiCpu = threadCpuMs();
        auto writing = o.data->writeBatch(std::move(read.deletes), std::move(rows));
        restoreStall.add(bench::msSince(onUi), threadCpuMs() - onUiCpu);
        turnsUntil(restoreStall, [&] { return writing.isReady(); });
        QCoro::waitFor(writing);
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        restoreBest = std::min(restoreBest, ms);
    }
    const double parse = simdjsonFloorMs(file.bytes);
    const double write = plainWriteMs(fixture->dir.filePath(QStringLiteral("plain.json")), file.bytes);
    const ExchangeContent again = DataExchange::_fromExchange(file.bytes, QString());
    std::vector<StoredRecord> rows;
    for (const RecordChange& c : again.saves)
        rows.push_back({c.kind, c.data, QString(), false, true});
    const double insert = bench::bareInsertMs(o.db->path(), rows, "2026-12-01T12:00:00");
    state.counters["bytes_MiB"] = double(file.bytes.size()) / (1024.0 * 1024.0);
    state.counters["records"] = double(file.count);
    state.counters["backup_ms"] = backupBest;
    state.counters["backup_floor_ms"] = parse + write;
    state.counters["backup_x_floor"] = backupBest / (parse + write);
    state.counters["restore_ms"] = restoreBest;
    state.counters["restore_floor_ms"] = parse + insert;
    state.counters["restore_x_floor"] = restoreBest / (parse + insert);
    state.counters["restore_ui_stall_ms"] = restoreStall.wall;
    state.counters["restore_ui_own_ms"] = restoreStall.own;
}
BENCHMARK(BM_BackupAndRestore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One backup record of many keys: each given twice (range 0), or each once beside "id" (range 1), which the
// restore takes out. Read in one pass either way, against a bare simdjson pass over the same bytes.
void BM_RestoreManyKeys(benchmark::State& state) {
    const bool repeated = state.range(0) == 0;
    const int keys = repeated ? 40000 : 20000;
    std::string record = "{\"syncId\":\"g\"";
    if (!repeated) record += ",\"id\":1";
    for (int round = 0; round < (repeated ? 2 : 1); ++round)
        for (int k = 0; k < keys; ++k)
            record += ",\"k" + std::to_string(k) + "\":" + std::to_string(k + round);
    record += "}";
    const QByteArray file = QByteArray("{\"format\":\"kivora-exchange\",\"goals\":[") +
                            QByteArray::fromStdString(record) + "]}";
    const double floor = simdjsonFloorMs(file);
    double best = 1e300;
    for (auto _ : state) {
        const auto start = bench::Steady::now();
        const ExchangeContent read = DataExchange::_fromExchange(file, QString());
        benchmark::DoNotOptimize(read.saves.size());
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);
    }
    state.counters["keys"] = keys;
    state.counters["floor_ms"] = floor;
    state.counters["best_ms"] = best;
    state.counters["x_floor"] = best / floor;
}
BENCHMARK(BM_RestoreManyKeys)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
