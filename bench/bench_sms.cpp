// Reading a paste of 5,000 SMS texts: splitMessages of the whole block, then parseSms of every piece,
// beside a floor of one pass of a trivial pattern over the same texts. Two sets of texts (`real` 0 and 1):
// the forms of the parser's fixture (every kind, Airtel Money and bank wordings, notices and offers that
// give none), and the real shapes, longer and in many more wordings; both with varied names, amounts,
// phones and codes.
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

// Both sets hold this many texts. The names BM_SplitAndParse5000 and BM_Ingest5000 spell the
// number out, so they have to change along with it.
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

// The real shapes: the wordings of the services as they arrive (about 170 characters on average), with the
// tails the services append, the bank and Airtel Money forms, and the offers, notices and reminders of
// the same inbox. %6 is a further six letters and digits (a second code, an account).
const char* const kRealForms[] = {
    "%1 Confirmed. Ksh%2 sent to %3 %4 on %5/11/26 at 2:15 PM. New M-PESA balance is Ksh2,345.50. "
    "Transaction cost, "
    "Ksh13.00. Amount you can transact within the day is 498,500.00. Sign up for Lipa Na M-PESA Till online "
    "https://m-pesaforbusiness.co.ke",
    "%1 Confirmed.You have received Ksh%2 from %3 %4 on %5/11/26 at 9:05 AM  New M-PESA balance is "
    "Ksh4,845.50. Earn "
    "interest daily on Ziidi MMF,Dial *334#",
    "%1 Confirmed. Ksh%2 paid to %3. on %5/11/26 at 1:30 PM.New M-PESA balance is Ksh5,245.50. Transaction "
    "cost, "
    "Ksh0.00. Amount you can transact within the day is 499,650.00. Save frequent Tills for quick payment on "
    "M-PESA "
    "app https://bit.ly/mpesaapp",
    "%1 Confirmed. Ksh%2 sent to KPLC PREPAID for account 54400%6 on %5/11/26 at 8:00 PM New M-PESA balance "
    "is "
    "Ksh3,245.50. Transaction cost, Ksh34.00.Amount you can transact within the day is 497,000.00. Save "
    "frequent "
    "paybills for quick payment on M-PESA app.",
    "%1 Confirmed.on %5/11/26 at 4:10 PMWithdraw Ksh%2 from 650299 %3 New M-PESA balance is Ksh200.00. "
    "Transaction "
    "cost, Ksh51.00. Amount you can transact within the day is 495,000.00. Download new M-PESA app & get "
    "500MB.",
    "%1 confirmed.You bought Ksh%2 of airtime on %5/11/26 at 6:20 PM.New M-PESA balance is Ksh150.00. "
    "Transaction "
    "cost, Ksh0.00. Amount you can transact within the day is 499,900.00. Start investing today with Ziidi "
    "MMF, dial "
    "*334#.",
    "%1 Confirmed. Ksh%2 transferred to M-Shwari account on %5/11/26 at 11:00 AM. M-PESA balance is "
    "Ksh1,000.00 .New "
    "M-Shwari saving account balance is Ksh2,500.00. Transaction cost Ksh.0.00",
    "%1 Confirmed. Ksh %2 from your M-PESA has been used to partially pay your Fuliza M-PESA. Available "
    "Fuliza M-PESA "
    "limit is Ksh 1,000.00. M-PESA balance is Ksh 50.00. Fuliza M-PESA outstanding amount is Ksh 320.00.",
    "Dear %3, your account 0123456789 has been credited with KES %2 from LAMBDA MU Phone No. %4 received via "
    "M-Pesa "
    "on %5/11/26. Ref %1. For any inquiries call 0763 000 000.",
    "Dear %3, KES %2 has been debited from your account 0********1234 to NAIVAS LTD on %5-11-2026 at 14:22. "
    "Ref. "
    "FT26%6. Not authorised? Call 0763 000 000. Failure to report within 24 hours will be deemed acceptance.",
    "Dear %3, your KCB account 11**5678 has been credited with KES %2 from GAMMA DELTA on %5/11/2026 at "
    "10:45. Ref: "
    "S%6. Avail. Bal: KES 12,345.67. For queries call 0711 087 000.",
    "MT%6AB. Ksh %2 sent to %3 %4 on %5/11/26 at 10:15 AM. Your Airtel Money balance is Ksh 480.00. Fee Ksh "
    "0.00. "
    "Receiving TID: %1. Dial *334# for more.",
    "RC%6XY Confirmed. You have received Ksh %2 from %3 %4 on %5/11/26 at 8:00 PM. Bal: Ksh 2,000.00. Send "
    "money to "
    "any network for free, dial *334#.",
    "Mpesa Till transfer of KES %2 to 8812345 THE CORNER SHOP LIMITED 1 BANK REF. FT26%6 MPESA REF. %1 was "
    "successful",
    "Dear %3, your Mpesa Paybill transfer of KES %2 to 888880 KENYA POWER account number 544000%6 has been "
    "processed "
    "successfully. BANK REF. FT26320KQ2LM MPESA REF. %1",
    "Dear %3, you have received a payment from SAFARI PLC INTERIM DIVIDEND 2025 of Ksh%2 on %5/11/26. Ref: "
    "DV%6. "
    "Thank you for investing with us.",
    "%1 Confirmed. You have received Ksh%2 from KOBE BANK to MPESA Retail 300248 on %5/11/26 at 11:11 AM New "
    "M-PESA "
    "balance is Ksh3,000.00. Separate personal and business funds through Pochi la Biashara on *334#.",
    "XK%6QR. Sent Ksh. %2 to SOME VENTURES LTD for 40025362 on %5/11/26 at 4:20 PM. Bal: Ksh 870.00. Fee: "
    "Ksh 0.00.",
    "Amount: Ksh%2. Paid to: SHOP TILL: 5678900 From: %3 Date: 2026-11-%5 at 18:27:37. Thank you for using "
    "Lipa na "
    "M-PESA.",
    "%1 Confirmed. Ksh%2 has been refunded by 971577 - SOME SHOP on %5/11/26 at 2:00 PM. New M-PESA balance "
    "is "
    "Ksh950.00.",
    "%1 Confirmed. Reversal of transaction QAB1CD2EF1 of Ksh%2 from %3 on %5/11/26 at 1:00 PM was "
    "successful. New "
    "M-PESA balance is Ksh1,500.00.",
    "Dear Customer, Ksh%2 withdrawn from KOBE BANK ATM on %5/11/26 at 1:15 PM. Ref: AT%6. If you did not "
    "authorise "
    "this transaction, call 0711 000 000 immediately.",
    "You have received Airtime of %2Ksh from your OWN account. TID: AB%6. Bal: Ksh 90.00. Dial *131*1# to "
    "check "
    "bonus",
    "Top up Ksh 50 airtime and enjoy 1GB data for 1 hour. Offer valid today only. Dial *544# to opt in. T&Cs "
    "apply.",
    "Borrow up to Ksh %2 with KCB M-PESA and get the money sent to your M-PESA instantly. Dial *844# to "
    "apply.",
    "Failed. Insufficient funds in your M-PESA account to send Ksh%2 to %3. Use Fuliza M-PESA to complete "
    "your "
    "transaction.",
    "Reminder: your Fuliza M-PESA of Ksh %2 is due on %5/11/26. Repay now to keep enjoying Fuliza M-PESA "
    "services.",
    "%1 Confirmed. Ksh%2 from your M-PESA has been used to repay your KCB M-PESA loan on %5/11/26 at 9:00 "
    "AM. Loan "
    "balance is Ksh137.50. M-PESA balance is Ksh400.00.",
    "Dear Customer, your transfer of KES %2 to %3 (%4) has been processed successfully on %5/11/26. Ref: "
    "FT26%6. "
    "If this transaction was not authorised by you, call 0711 000 000.",
    "%1 Confirmed. on %5/11/26 at 10:00 AM Ksh%2 received from %4 %3 Account Number 4455 New Utility balance "
    "is "
    "Ksh12,000.00",
    "KES %2 has been deposited to your account 01100223344 by %3 on %5/11/26. Ref: CD%6. Call 0711 000 000 "
    "for "
    "help.",
    "%1 Confirmed. Ksh%2 sent to %3 %4 via My OneApp on %5th Nov 2026 at 4:00 PM. New M-PESA balance is "
    "Ksh450.00. "
    "Transaction cost, Ksh0.00.",
    "%1 Confirmed. Ksh%2 sent to %4 on %5/11/26 at 7:40 AM. New M-PESA balance is Ksh800.00. Transaction "
    "cost, "
    "Ksh0.00. Amount you can transact within the day is 499,800.00.",
    "%1 Confirmed. Ksh%2 moved from your Lock Savings Account to your M-Shwari account on %5/11/26 at 8:00 "
    "AM. "
    "M-Shwari balance is Ksh3,000.00.",
    "Dear %3, your transaction of KES %2 in favour of JANE DOE has been reversed on %5/11/26. Ref: RV%6. "
    "Contact us "
    "on 0711 000 000 for any queries.",
    "Recharge Ksh 50 airtime today and receive 100MB bonus data. Valid till midnight. Dial *544# for more "
    "offers.",
};

// The first entry is the owner's name that the benchmarks below hand to the parser and the
// scanner, in other letter case, so about one text in ten carries the owner's own name. Entries
// must hold no percent sign, because build() goes on replacing markers after a name is in place.
const char* const kNames[] = {"ALPHA BETA", "GAMMA DELTA", "Epsilon Zeta", "ETA THETA",       "IOTA KAPPA",
                              "OMICRON PI", "RHO SIGMA",   "TAU UPSILON",  "CORNER SHOP LTD", "Zeta Stores"};

// The same messages in two forms: `block` is the joined paste that has to be split, and `texts`
// holds them one by one in the same order, without separators. The floor and the ingest read
// `texts`; splitting reads `block`.
struct Paste {
    QString block;
    QStringList texts;
};

// Taking the array by reference keeps its length, so N follows the table and a form added there is
// drawn without any other change.
template <std::size_t N> Paste build(const char* const (&forms)[N]) {
    // A fixed seed and plain remainders, not a standard distribution, give the same texts on each
    // run. A text takes 21 draws whichever form it gets: ten for the code, one each for amount and
    // phone, six for `further`, then form, name and day. Both sets therefore share these values
    // text by text and differ only in their wordings. A draw made for some forms only would end
    // that.
    std::mt19937 random(25);
    // The order matters: indexes 0 to 25 are the letters and 26 to 35 the digits, so 26 plus a
    // draw below ten gives a digit, as 26 + 7 = 33 gives '7'.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Ten capitals or digits must be followed by a space. "RC%6XY Confirmed" passes once filled
    // in, while "MT%6AB." has a full stop after its ten characters and does not, so that form is
    // parted by a blank line wherever it falls.
    const QRegularExpression opener(QStringLiteral("^(?:[A-Z0-9]{10} |Dear |Failed)"));
    Paste p;
    for (int i = 0; i < kTexts; ++i) {
        // Shaped as the service's codes are: three letters, a digit, then six letters or digits.
        QString code;
        // Nothing compares a code with the earlier ones; that they differ rests on the size of the
        // range alone.
        for (int c = 0; c < 10; ++c)
            code += c < 3    ? letters.at(int(random() % 26))
                    : c == 3 ? letters.at(26 + int(random() % 10))
                             : letters.at(int(random() % letters.size()));
        // From 1 to 99,999, so no text carries a zero amount.
        const int shillings = 1 + int(random() % 99999);
        // The C locale keeps the amount the same whatever the machine's language settings are: 500
        // becomes "500.00".
        const QString amount = QLocale::c().toString(shillings) + QStringLiteral(".00");
        // Padded with zeros to eight digits, so that the number has ten in all: a draw of 1234567
        // gives "0701234567".
        const QString phone = QStringLiteral("07%1").arg(int(random() % 100000000), 8, 10, QLatin1Char('0'));
        // Drawn even for the forms that have no %6, which keeps the number of draws per text
        // constant.
        QString further;
        // Like a code's part, it holds a digit.
        for (int c = 0; c < 6; ++c)
            further += letters.at(c == 1 ? 26 + int(random() % 10) : int(random() % letters.size()));
        // The markers are filled one after another over the whole string, including what was
        // already put in, which works because no inserted value holds a percent sign. A marker
        // that a form lacks is simply not found, and one used twice would be filled twice. The day
        // stays within 1 to 28, so it exists in any month a form names.
        const QString text =
            QString::fromLatin1(forms[random() % N])
                .replace(QLatin1String("%1"), code)
                .replace(QLatin1String("%2"), amount)
                .replace(QLatin1String("%3"), QString::fromLatin1(kNames[random() % std::size(kNames)]))
                .replace(QLatin1String("%4"), phone)
                .replace(QLatin1String("%5"), QString::number(1 + random() % 28))
                .replace(QLatin1String("%6"), further);
        // Most pastes part messages with a blank line; a text that opens with its code or a
        // greeting may follow on the next line.
        const bool opens = opener.match(text).hasMatch();
        // The first text gets no separator. After it, a text at index 3, 6, 9 and so on follows on
        // the next line if it matches `opener`; the others come after a blank line. The short
        // separator is a bare line feed and the long one uses carriage returns, so the block mixes
        // both line endings.
        if (!p.block.isEmpty())
            p.block += opens && i % 3 == 0 ? QStringLiteral("\n") : QStringLiteral("\r\n\r\n");
        p.block += text;
        p.texts.append(text);
    }
    return p;
}

// The forms of the parser's fixture, and the real shapes.
const Paste& paste(bool real) {
    // Both sets are built at the first call, whichever is asked for, and kept until the program
    // ends, so the returned reference stays valid. The benchmarks call this before their timing
    // loops, which keeps the building out of the figures.
    static const Paste own = build(kForms);
    static const Paste shaped = build(kRealForms);
    return real ? shaped : own;
}

// One iteration is a pass over all the texts, so its time can be set directly against an iteration
// of BM_SplitAndParse5000 with the same `real`.
void BM_FloorTrivialPattern(benchmark::State& state) {
    const Paste& p = paste(state.range(0) == 1);
    // Made once outside the loop, so the pattern is not compiled again for each pass.
    const QRegularExpression trivial(QStringLiteral("Ksh"), QRegularExpression::CaseInsensitiveOption);
    for (auto _ : state) {
        int found = 0;
        // A text that names its amounts only in KES has no match and is searched to its end.
        for (const QString& text : p.texts) found += trivial.match(text).hasMatch() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FloorTrivialPattern)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SplitAndParse5000(benchmark::State& state) {
    const Paste& p = paste(state.range(0) == 1);
    // Spelt in other letter case than the "ALPHA BETA" of kNames.
    const std::optional<QString> me = QStringLiteral("Alpha Beta");
    qsizetype pieces = 0;
    int money = 0;
    for (auto _ : state) {
        // Splitting is inside the timed loop, so the figure covers both steps from the raw block.
        const QStringList split = splitMessages(p.block);
        // Reset for each pass; otherwise the counter would grow with the number of iterations the
        // library chooses.
        money = 0;
        for (const QString& piece : split)
            if (parseSms(piece, me)) ++money;
        pieces = split.size();
        benchmark::DoNotOptimize(money);
    }
    // To be read against the 5,000 texts put in: fewer pieces mean that some texts stayed joined,
    // more that some were cut. `money` is expected to be lower still, since the forms include
    // offers and notices.
    state.counters["pieces"] = double(pieces);
    state.counters["money"] = double(money);
    // Counted after the loop, so it costs no measured time. It covers the texts alone, without the
    // separators of the block.
    qsizetype characters = 0;
    for (const QString& t : p.texts)
        characters += t.size();
    state.counters["mean_chars"] = double(characters) / double(p.texts.size());
}
BENCHMARK(BM_SplitAndParse5000)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Used for the account that takes the ingest and for the copy that takes the floor, so both writes
// meet an account of the same make-up.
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
    // The number becomes part of the account's name, so a caller must pass one not used before in
    // the same folder to get a new account.
    auto db = QCoro::waitFor(factory.open(QStringLiteral("ingest%1").arg(n)));
    bench::writeAccount(*db, ingestShape());
    return db;
}

// Only the ingest itself is reported as time. Making the accounts, loading them and measuring the
// floor happen inside the loop too, but stay out of the figure because the time is set by hand.
void BM_Ingest5000(benchmark::State& state) {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    const Paste& p = paste(state.range(0) == 1);
    // Later than the dates in both tables of forms, the last of which falls in November 2026. The
    // texts, the controller and the scanner share this one clock.
    const auto clock = std::make_shared<bench::StoppedClock>(QDate(2026, 12, 15));
    QList<IncomingSms> texts;
    for (const QString& t : p.texts) texts.append({t, clock->now(), IncomingSms::pasted, std::nullopt});
    // Runs on across iterations, two numbers for each: with three iterations the ingests use 0, 2
    // and 4 and the floor's copies 1, 3 and 5.
    int files = 0;
    // Larger than any real time, so the first measurement replaces it. The two minima are kept
    // apart and may come from different iterations.
    double best = 1e300, floor = 1e300;
    std::size_t records = 0, written = 0;
    IngestResult result;
    for (auto _ : state) {
        // A new account for each iteration, since a second ingest into the same one would meet the
        // records left by the first.
        auto db = freshAccount(factory, files++);
        bench::OpenAccount account(db);
        DataController controller(account, clock);
        while (!controller.state()->loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Counted once the load has ended and before the ingest, so it gives the size of the
        // account the texts arrive in.
        records = controller.state()->allRecords().size();
        MemoryPreferences prefs;
        SmsScanner scanner(SmsScannerParts{controller, [] { return std::optional<QString>(QStringLiteral("Alpha Beta")); },
                                           prefs, clock});
        const auto start = bench::Steady::now();
        auto ingesting = scanner.ingest(texts);
        result = QCoro::waitFor(ingesting);
        const double ms = bench::msSince(start);
        // The library expects seconds: 1,500 ms is set as 1.5.
        state.SetIterationTime(ms / 1000);
        best = std::min(best, ms);

        // The floor: the rows this ingest wrote, put into a copy of the account in one batch.
        std::vector<StoredRecord> rows;
        for (StoredRecord& r : controller.state()->allRecords())
            if (r.dirty) rows.push_back(std::move(r));
        // Read before the rows are moved into putAll, after which the vector's size can no longer
        // be relied on.
        written = rows.size();
        // Made before the floor's clock starts, so the floor holds the one putAll and nothing of
        // the account's generation.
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
    // The ratio of the two best times: an ingest of 900 ms beside a floor of 300 ms gives 3.
    state.counters["x_floor"] = best / floor;
}
// The count is fixed because each iteration also generates two whole accounts outside the reported
// time; a library choosing the count from that time alone could run far longer than the figures
// suggest.
BENCHMARK(BM_Ingest5000)
    ->ArgName("real")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
