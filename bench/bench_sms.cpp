// Reading a paste of 5,000 SMS texts: splitMessages of the whole block, then parseSms of every piece,
// beside a floor of one pass of a trivial pattern over the same texts. The texts follow the forms of the
// parser's fixture (every kind, Airtel Money and bank wordings, notices and offers that give none) with
// varied names, amounts, phones and codes.
//
// Ingesting the same 5,000 pasted texts into an account of about 20,000 records (senders, 200 contact
// rules, people) until its one batch is written, beside a floor of the records it wrote put through
// LocalDb::putAll into a copy of the same account.

#include "bench_support.h"
#include "core/config/preferences.h"
#include "data/local/local_db_factory.h"
#include "data/sms/sms_parser.h"
#include "data/sms/sms_scanner.h"
#include "data/store/account_database.h"
#include "data/store/data_controller.h"
#include "generator/account_generator.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace elmaro;

namespace {

constexpr int kTexts = 5000;

// %1 code, %2 amount, %3 name, %4 phone, %5 day of March 2024.
const char* const kForms[] = {
    "%1 Confirmed. Ksh%2 sent to %3 %4 on %5/3/24 at 2:15 PM New M-PESA balance is Ksh2,345.50. Transaction cost, "
    "Ksh13.00. Amount you can transact within the day is 498,500.00.",
    "%1 Confirmed.You have received Ksh%2 from %3 %4 on %5/3/24 at 9:05 AM New M-PESA balance is Ksh4,845.50.",
    "%1 Confirmed. Ksh%2 paid to %3. on %5/3/24 at 1:30 PM.New M-PESA balance is Ksh5,245.50. Transaction cost, Ksh0.00.",
    "%1 Confirmed. Ksh%2 sent to %3 for account 54400012345 on %5/3/24 at 8:00 PM New M-PESA balance is Ksh3,245.50. "
    "Transaction cost, Ksh34.00.",
    "%1 Confirmed.on %5/3/24 at 4:10 PMWithdraw Ksh%2 from 123456 - %3 New M-PESA balance is Ksh200.00. Transaction "
    "cost, Ksh51.00.",
    "%1 confirmed.You bought Ksh%2 of airtime on %5/3/24 at 6:20 PM.New M-PESA balance is Ksh150.00. Transaction cost, "
    "Ksh0.00.",
    "%1 Confirmed. Ksh%2 transferred to M-Shwari account on %5/3/24 at 11:00 AM. M-PESA balance is Ksh1,000.00 .New "
    "M-Shwari saving account balance is Ksh2,500.00. Transaction cost Ksh.0.00",
    "%1 Confirmed. Ksh %2 from your M-PESA has been used to fully pay your outstanding Fuliza M-PESA. Available Fuliza "
    "M-PESA limit is Ksh 1,000.00. M-PESA balance is Ksh 50.00.",
    "Dear %3, your account 0123456789 has been credited with KES %2 from LAMBDA MU Phone No. %4 received via M-Pesa "
    "on %5/3/24. Ref %1",
    "Your account has been credited with KES %2 from %3 on %5/3/24",
    "Your account has been debited with KES %2 from %3 on %5/3/24",
    "KES %2 deposited to 01100223344 in favour of %3 Ref FT%1 on %5/3/24",
    "%1 Confirmed. Reversal of transaction QAB1CD2EF1 of Ksh%2 from %3 on %5/3/24 at 1:00 PM was successful.",
    "Avail. Bal: KES 8,750.00. Dear Customer, KES %2 was paid to %3 on %5/3/24.",
    "TID: MP260709.1130.%1. Sent Ksh %2 to %4 %3 on %5/07/2026 11:30. Fee: Ksh 15.00. Bal: Ksh 2,985.00.",
    "%1 Confirmed. Ksh%2 sent to %3 %4 via My OneApp on %5th Jul 2026 at 4:00 PM. New M-PESA balance is Ksh450.00. "
    "Transaction cost, Ksh0.00.",
    "Dear %3, your MPESA transfer of KES. %2 to %4 has been processed successfully on %5/7/26. Ref: FT%1. If this "
    "transaction was not authorised by you, call 0711 000 000.",
    "Borrow up to Ksh %2 with KCB M-PESA and get the money sent to your M-PESA instantly. Dial *844# to apply.",
    "Failed. Insufficient funds in your M-PESA account to send Ksh%2 to %3.",
    "Reminder: your Fuliza M-PESA of Ksh %2 is due on %5/3/24.",
};

const char* const kNames[] = {"ALPHA BETA", "GAMMA DELTA", "Epsilon Zeta", "ETA THETA", "IOTA KAPPA",
                              "OMICRON PI", "RHO SIGMA", "TAU UPSILON", "CORNER SHOP LTD", "Zeta Stores"};

struct Paste {
    QString block;
    QStringList texts;
};

const Paste& paste() {
    static const Paste built = [] {
        std::mt19937 random(25);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        const QRegularExpression opener(QStringLiteral("^(?:[A-Z0-9]{10} |Dear |Failed)"));
        Paste p;
        for (int i = 0; i < kTexts; ++i) {
            // Shaped as the service's codes are: three letters, a digit, then six letters or digits.
            QString code;
            for (int c = 0; c < 10; ++c)
                code += c < 3 ? letters.at(int(random() % 26))
                              : c == 3 ? letters.at(26 + int(random() % 10)) : letters.at(int(random() % letters.size()));
            const int shillings = 1 + int(random() % 99999);
            const QString amount = QLocale::c().toString(shillings) + QStringLiteral(".00");
            const QString phone = QStringLiteral("07%1").arg(int(random() % 100000000), 8, 10, QLatin1Char('0'));
            const QString text = QString::fromLatin1(kForms[random() % std::size(kForms)])
                                     .replace(QLatin1String("%1"), code)
                                     .replace(QLatin1String("%2"), amount)
                                     .replace(QLatin1String("%3"), QString::fromLatin1(kNames[random() % std::size(kNames)]))
                                     .replace(QLatin1String("%4"), phone)
                                     .replace(QLatin1String("%5"), QString::number(1 + random() % 28));
            // Most pastes part messages with a blank line; a text that opens with its code or a
            // greeting may follow on the next line.
            const bool opens = opener.match(text).hasMatch();
            if (!p.block.isEmpty()) p.block += opens && i % 3 == 0 ? QStringLiteral("\n") : QStringLiteral("\r\n\r\n");
            p.block += text;
            p.texts.append(text);
        }
        return p;
    }();
    return built;
}

void BM_FloorTrivialPattern(benchmark::State& state) {
    const Paste& p = paste();
    const QRegularExpression trivial(QStringLiteral("Ksh"), QRegularExpression::CaseInsensitiveOption);
    for (auto _ : state) {
        int found = 0;
        for (const QString& text : p.texts) found += trivial.match(text).hasMatch() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FloorTrivialPattern)->Unit(benchmark::kMillisecond);

void BM_SplitAndParse5000(benchmark::State& state) {
    const Paste& p = paste();
    const std::optional<QString> me = QStringLiteral("Alpha Beta");
    qsizetype pieces = 0;
    int money = 0;
    for (auto _ : state) {
        const QStringList split = splitMessages(p.block);
        money = 0;
        for (const QString& piece : split)
            if (parseSms(piece, me)) ++money;
        pieces = split.size();
        benchmark::DoNotOptimize(money);
    }
    state.counters["pieces"] = double(pieces);
    state.counters["money"] = double(money);
}
BENCHMARK(BM_SplitAndParse5000)->Unit(benchmark::kMillisecond);

bench::AccountShape ingestShape() {
    bench::AccountShape shape;
    shape.transactions = 17000;
    shape.senders = true;
    shape.contactRules = 200;
    shape.people = 300;
    return shape;
}

// A fresh account file holding the generated account.
std::shared_ptr<LocalDb> freshAccount(LocalDbFactory& factory, int n) {
    auto db = QCoro::waitFor(factory.open(QStringLiteral("ingest%1").arg(n)));
    bench::writeAccount(*db, ingestShape());
    return db;
}

void BM_Ingest5000(benchmark::State& state) {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    const Paste& p = paste();
    const auto clock = std::make_shared<bench::StoppedClock>(QDate(2026, 12, 15));
    QList<IncomingSms> texts;
    for (const QString& t : p.texts) texts.append({t, clock->now(), IncomingSms::pasted, std::nullopt});
    int files = 0;
    double best = 1e300, floor = 1e300;
    std::size_t records = 0, written = 0;
    IngestResult result;
    for (auto _ : state) {
        auto db = freshAccount(factory, files++);
        bench::OpenAccount account(db);
        DataController controller(account, clock);
        while (!controller.state()->loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        records = controller.state()->allRecords().size();
        MemoryPreferences prefs;
        SmsScanner scanner(SmsScannerParts{controller, [] { return std::optional<QString>(QStringLiteral("Alpha Beta")); },
                                           prefs, clock});
        const auto start = bench::Steady::now();
        auto ingesting = scanner.ingest(texts);
        result = QCoro::waitFor(ingesting);
        const double ms = bench::msSince(start);
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);

        // The floor: the rows this ingest wrote, put into a copy of the account in one batch.
        std::vector<StoredRecord> rows;
        for (StoredRecord& r : controller.state()->allRecords())
            if (r.dirty) rows.push_back(std::move(r));
        written = rows.size();
        auto copy = freshAccount(factory, files++);
        const auto floorStart = bench::Steady::now();
        auto putting = copy->putAll(std::move(rows));
        QCoro::waitFor(putting);
        floor = std::min(floor, bench::msSince(floorStart));
    }
    state.counters["records"] = double(records);
    state.counters["written"] = double(written);
    state.counters["added"] = result.added;
    state.counters["merged"] = result.merged;
    state.counters["posted"] = result.posted;
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = best / floor;
}
BENCHMARK(BM_Ingest5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
