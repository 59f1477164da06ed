#pragma once
// A plan-and-save measured on an account just opened from stored rows: the plan is computed and handed to
// saveAll, which installs its snapshot before it writes; the time runs to there, and the write is awaited
// after it. The benchmarks of the automatic roll-forwards share it. `warm` reads the loaded state first, as the
// pages shown before the save would have (untimed); `shown` reads the installed snapshot as those pages'
// rebuild does, inside the time.

#include "bench_support.h"

#include "data/local/local_db_factory.h"
#include "data/store/data_controller.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

namespace elmaro::bench {

struct TimedSave {
    double ms = 0;
    std::size_t written = 0;
    DataSet::Ptr after; // the state once the write has ended
};

struct NoRead {
    void operator()(const DataSet&) const {}
};

// `plan` maps the loaded state to the changes to save.
template <class Plan, class Warm = NoRead, class Shown = NoRead>
TimedSave timedPlanAndSave(const std::vector<StoredRecord>& rows, QDate today, Plan plan, Warm warm = {},
                           Shown shown = {}) {
    QTemporaryDir dir;
    LocalDbFactory factory(dir.path());
    auto db = QCoro::waitFor(factory.open(QStringLiteral("bench")));
    QCoro::waitFor(db->putAll(rows));
    OpenAccount accountDb(db);
    DataController controller(accountDb, std::make_shared<StoppedClock>(today));
    while (!controller.state()->loaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    warm(*controller.state());

    TimedSave out;
    const auto start = Steady::now();
    std::vector<RecordChange> changes = plan(*controller.state());
    out.written = changes.size();
    auto saving = controller.saveAll(std::move(changes));
    shown(*controller.state());
    out.ms = msSince(start);
    QCoro::waitFor(std::move(saving));
    out.after = controller.state();
    return out;
}

} // namespace elmaro::bench
