/*
 * Replaces one in-memory set of lists in stages, with changed() emitted after each replacement. A
 * switch to another database starts over: build() puts the defaults back and readCache() loads the
 * stored copy in the background. refresh() works with the client and database its caller passes
 * in, and stores the answer under the same key that readCache() reads.
 */
#include "data/sync/lookups_controller.h"

#include "core/errors/api_exception.h"
#include "core/errors/error_reporter.h"
#include "core/json/json_read.h"
#include "data/store/account_database.h"

#include <QPointer>

namespace elmaro {

LookupsController::LookupsController(AccountDatabase& account, std::shared_ptr<const Clock> clock,
                                     ErrorReporter& reporter, QObject* parent)
    : QObject(parent), account_(account), clock_(std::move(clock)), reporter_(reporter) {
    connect(&account_, &AccountDatabase::changed, this, [this] {
        if (account_.database() != db_) build();
    });
    build();
}

void LookupsController::build() {
    db_ = account_.database();
    // A read still waiting on the previous database compares its own number with this one and
    // drops its result, so a slow read cannot put one account's lists over another's.
    ++generation_;
    state_ = Lookups();
    emit changed();
    if (db_) readCache(db_, generation_);
}

QCoro::Task<> LookupsController::readCache(std::shared_ptr<LocalDb> db, quint64 generation) {
    QPointer<LookupsController> guard(this);
    try {
        auto read = db->meta(QStringLiteral("lookups"));
        const std::optional<QString> cached = co_await read;
        if (!cached || !guard || generation != generation_) co_return;
        state_ = Lookups::fromJson(decodeJson(cached->toUtf8()));
        emit changed();
    } catch (...) {
        // The defaults stay and the next refresh rewrites the copy; a read for an account already left
        // is no fault worth a report.
        if (guard && generation == generation_) reporter_.reportException(std::current_exception());
    }
}

QCoro::Task<> LookupsController::refresh(KivoraApi api, std::shared_ptr<LocalDb> db) {
    // Taken before the request, so the interval counts from its start: after a fetch at 10:00:00,
    // a call at 15:59:59 gives 21599 seconds and returns, while one at 16:00:00 gives 21600 and
    // fetches.
    const QDateTime now = clock_->now();
    if (lastFetch_ && lastFetch_->secsTo(now) < refreshEverySecs) co_return;
    QPointer<LookupsController> guard(this);
    OrderedJson answer;
    try {
        auto fetched = api.lookups();
        answer = co_await fetched;
    } catch (const ApiException&) {
        co_return;
    }
    if (!guard) co_return;
    state_ = Lookups::fromJson(answer);
    lastFetch_ = now;
    emit changed();
    const std::string text = state_.toJson().dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    auto stored = db->setMeta(QStringLiteral("lookups"), QString::fromStdString(text));
    co_await stored;
}

} // namespace elmaro
