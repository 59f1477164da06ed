// The savings goal pages on the 100k-transaction account with 200 goals and 20,000 contributions, on a new
// snapshot (one contribution saved, so the contributions grouped by goal are derived again):
// - the goals page: both tabs' lists, the banner's totals and every card of the active tab;
// - a goal's page: its saved figure, facts and history;
// beside a floor: one bare pass over the snapshot's contributions. And the shrinking of a 12-megapixel
// photo (a generated picture written as JPEG) into a cover value, as its worker thread runs it.

#include "bench_support.h"
#include "core/utils/fmt.h"
#include "data/finance/goal_savings.h"
#include "data/models/kind.h"
#include "features/goals/goal_card_text.h"
#include "features/goals/goal_cover.h"
#include "features/goals/goal_rules.h"
#include "generator/account_generator.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace elmaro;

namespace {

const QDate today(2026, 12, 1);

const DataSet& account() {
    static const DataSet::Ptr set = [] {
        bench::AccountShape shape;
        shape.transactions = 100000;
        shape.goals = 200;
        shape.goalContributions = 20000;
        auto out = bench::generatedSet(shape, today);
        (void)out->transactions();
        (void)out->wallets();
        (void)out->goals();
        (void)out->contributions();
        return out;
    }();
    return *set;
}

// A new snapshot as a deposit makes it: one contribution saved again.
DataSet::Ptr freshSnapshot(const DataSet& set, int round) {
    return set.withRecords({bench::editedRow(Kind::goalContributions, set.contributions(), round)});
}

const GoalMoney written{[](const Money& v) { return Fmt::money(v); },
                        [](const Money& v) { return Fmt::moneyCompact(v); }};

void BM_FloorPassOverContributions(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        double sum = 0;
        for (const GoalContribution& c : set->contributions()) sum += c.amount();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FloorPassOverContributions)->Unit(benchmark::kMillisecond);

void BM_GoalsPage(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const GoalSavings::Ptr savings = GoalSavings::of(*set);
        const Conversion conversion(*set, Lookups());
        const GoalLists lists = GoalLists::of(*set, *savings, conversion);
        std::vector<GoalCardText> cards;
        for (const GoalGroup& g : GoalLists::grouped(lists.active))
            for (const Goal& goal : g.goals)
                cards.push_back(goalCardText(goal, *savings, today, goalView(goal, conversion), written));
        benchmark::DoNotOptimize(cards.data());
        benchmark::DoNotOptimize(lists.percent);
    }
    state.counters["cards"] =
        double(GoalLists::of(base, *GoalSavings::of(base), Conversion(base, Lookups())).active.size());
}
BENCHMARK(BM_GoalsPage)->Unit(benchmark::kMillisecond);

void BM_GoalDetailPage(benchmark::State& state) {
    const DataSet& base = account();
    int round = 0;
    const QString id = base.goals()[7].syncId();
    for (auto _ : state) {
        state.PauseTiming();
        const DataSet::Ptr set = freshSnapshot(base, round++);
        state.ResumeTiming();
        const Goal goal = *set->goalById().constFind(id);
        const GoalSavings::Ptr savings = GoalSavings::of(*set);
        const double saved = savings->saved(id);
        const auto monthly = monthlyNeeded(goal, saved, today);
        QStringList history;
        for (const std::uint32_t at : savings->entries(id)) {
            const GoalContribution& c = set->contributions()[at];
            history << Fmt::money(c.amount()) + Fmt::date(c.dateOf("date").value_or(set->clock().now()));
        }
        benchmark::DoNotOptimize(monthly);
        benchmark::DoNotOptimize(history.size());
    }
}
BENCHMARK(BM_GoalDetailPage)->Unit(benchmark::kMillisecond);

QByteArray photo12Mp() {
    // 4000 x 3000 with gradients and shapes, so the JPEG is as busy as a photo's.
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(230, 180, 60));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
        p.drawEllipse((i * 397) % 4000, (i * 211) % 3000, 40 + i % 200, 40 + (i * 7) % 200);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 90);
    return bytes;
}

void BM_ShrinkPhoto12Mp(benchmark::State& state) {
    static const QByteArray bytes = photo12Mp();
    size_t length = 0;
    for (auto _ : state) {
        const auto value = _shrink(bytes);
        length = value ? size_t(value->size()) : 0;
        benchmark::DoNotOptimize(length);
    }
    state.counters["input_MB"] = double(bytes.size()) / 1e6;
    state.counters["cover_kB"] = double(length) / 1e3;
}
BENCHMARK(BM_ShrinkPhoto12Mp)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
