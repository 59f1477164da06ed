// The people and debts pages on the 100k-transaction account with 500 people tagged on 30,000 of its
// transactions (the first person on 2,000) and 300 debts with 5,000 payments:
// - on a new snapshot (one transaction and one payment saved, so the lists, the grouped pass by person
//   and the sums by debt are derived again): the people page's rows with their counts; the debts page's
//   lists, totals and the tiles of both sides and both tabs; a debt's page (figures, fact rows, payment
//   rows) and its payment sheet's proposal; beside a floor: one bare pass over the snapshot's transaction
//   facts;
// - the untagging of the first person's 2,000 transactions on delete (the copies and their saveAll up to
//   the installed snapshot) on a real account file, a fresh one for each round; once on the state just
//   loaded, once with the people page shown before and rebuilt after.

#include "bench_save.h"
#include "bench_support.h"
#include "core/utils/fmt.h"
#include "core/utils/ids.h"
#include "data/models/kind.h"
#include "features/debts/debt_payment_draft.h"
#include "features/debts/debt_rules.h"
#include "features/people/people_rules.h"
#include "generator/account_generator.h"

#include <benchmark/benchmark.h>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 1);

std::vector<StoredRecord> accountRows() {
    bench::AccountShape shape;
    shape.transactions = 100000;
    shape.people = 500;
    shape.personTagged = 30000;
    shape.debts = 300;
    shape.debtPayments = 5000;
    return bench::storedRows(bench::generateAccount(shape));
}

const std::vector<StoredRecord>& rows() {
    static const std::vector<StoredRecord> out = accountRows();
    return out;
}

const DataSet& account() {
    static const DataSet::Ptr set = [] {
        auto out = DataSet::fromRecords(rows(), std::make_shared<bench::StoppedClock>(today));
        (void)out->transactions();
        (void)out->people();
        (void)out->debts();
        (void)out->debtPayments();
        (void)out->wallets();
        return out;
    }();
    return *set;
}

// A new snapshot as a save makes it: one transaction and one payment saved again.
DataSet::Ptr freshSnapshot(const DataSet& set, int round) {
    return set.withRecords({bench::editedRow(Kind::transactions, set.transactions(), round),
                            bench::editedRow(Kind::debtPayments, set.debtPayments(), round)});
}

const DebtMoney written{[](const Money& v) { return Fmt::money(v); },
                        [](const Money& v) { return Fmt::moneyCompact(v); }};

void BM_FloorPassOverTransactions(benchmark::State& state) {
    const DataSet& set = account();
    for (auto _ : state) benchmark::DoNotOptimize(bench::sumOfAmounts(set));
}
BENCHMARK(BM_FloorPassOverTransactions)->Unit(benchmark::kMillisecond);

void BM_PeoplePage(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    size_t shown = 0;
    QString first;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const std::vector<PersonRowText> rows = PeopleRules::rows(*set);
        benchmark::DoNotOptimize(rows.data());
        shown = rows.size();
        first = rows.empty() ? QString() : rows.front().line;
    }
    state.counters["rows"] = static_cast<double>(shown);
    state.SetLabel(first.toStdString());
}
BENCHMARK(BM_PeoplePage)->Unit(benchmark::kMillisecond);

void BM_DebtsPage(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    size_t tiles = 0;
    double owed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        // Every tile of both sides and both tabs, more than the page ever shows at once.
        std::vector<DebtTileText> shown;
        for (bool lent : {false, true}) {
            const Conversion conversion(*set, Lookups());
            const DebtLists lists = DebtLists::of(*set, lent, conversion);
            const DebtSums::Ptr sums = DebtSums::of(*set);
            for (const auto* list : {&lists.open, &lists.settled})
                for (const Debt& d : *list)
                    shown.push_back(DebtRules::tile(*set, *sums, d, conversion, written));
            owed = lists.youOwe.amount + lists.owedToYou.amount; // both in the display currency
        }
        benchmark::DoNotOptimize(shown.data());
        tiles = shown.size();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["open_total"] = owed;
}
BENCHMARK(BM_DebtsPage)->Unit(benchmark::kMillisecond);

void BM_DebtDetailPage(benchmark::State& state) {
    const DataSet& base = account();
    const QString id = base.debts().first().syncId();
    int round = 0;
    size_t payments = 0;
    QString proposed;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const Debt debt = set->debtById().constFind(id).value();
        const DebtSums::Ptr sums = DebtSums::of(*set);
        const DebtFigures figures = DebtRules::figures(*sums, debt);
        const QList<DebtFact> facts =
            DebtRules::facts(*set, *sums, debt, Conversion(*set, Lookups()), written);
        QStringList rows;
        const auto& all = set->debtPayments();
        for (std::size_t at : sums->payments(id)) {
            const DebtPayment& p = all.at(at);
            QStringList parts{Fmt::date(p.date(set->clock()))};
            if (const auto w = p.walletSyncId()) {
                const auto wallet = set->walletById().constFind(*w);
                if (wallet != set->walletById().constEnd()) parts << wallet->name();
            }
            rows << Fmt::money(p.amount()) + parts.join(QStringLiteral(" \u00B7 "));
        }
        const DebtPaymentDraft draft = DebtPaymentDraft::of(*set, debt);
        benchmark::DoNotOptimize(figures.remaining);
        benchmark::DoNotOptimize(facts.size());
        payments = size_t(rows.size());
        proposed = draft.amount;
    }
    state.counters["payments"] = static_cast<double>(payments);
    state.SetLabel("proposes " + proposed.toStdString());
}
BENCHMARK(BM_DebtDetailPage)->Unit(benchmark::kMillisecond);

void BM_UntagPersonOnDelete(benchmark::State& state) {
    // The generator's first person, who carries 2,000 transactions.
    const QString person = stableUuid(QStringLiteral("bench:person:0"));
    double best = 1e300;
    for (auto _ : state) {
        const bench::TimedSave run = bench::timedPlanAndSave(rows(), today, [&person](const DataSet& set) {
            std::vector<RecordChange> changes;
            for (Record& r : PeopleRules::untagged(set, person)) changes.push_back({Kind::transactions, std::move(r)});
            return changes;
        });
        state.SetIterationTime(run.ms / 1000);
        best = std::min(best, run.ms);
        state.counters["changes"] = static_cast<double>(run.written);
    }
    state.counters["best_ms"] = best;
}
BENCHMARK(BM_UntagPersonOnDelete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same delete as the app meets it: the people page was shown (the list and its grouped counts built
// on the loaded state), and after the save that page rebuilds its rows on the new snapshot, which derives
// the new list and its counts; both inside the time.
void BM_UntagPersonOnDeleteFromPeoplePage(benchmark::State& state) {
    const QString person = stableUuid(QStringLiteral("bench:person:0"));
    double best = 1e300;
    QString line;
    for (auto _ : state) {
        const auto rowsOf = [&line](const DataSet& set) {
            const std::vector<PersonRowText> shown = PeopleRules::rows(set);
            line = shown.empty() ? QString() : shown.front().line;
        };
        const bench::TimedSave run = bench::timedPlanAndSave(
            rows(), today,
            [&person](const DataSet& set) {
                std::vector<RecordChange> changes;
                for (Record& r : PeopleRules::untagged(set, person)) changes.push_back({Kind::transactions, std::move(r)});
                return changes;
            },
            rowsOf, rowsOf);
        state.SetIterationTime(run.ms / 1000);
        best = std::min(best, run.ms);
        state.counters["changes"] = static_cast<double>(run.written);
    }
    state.counters["best_ms"] = best;
    state.SetLabel(line.toStdString());
}
BENCHMARK(BM_UntagPersonOnDeleteFromPeoplePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
