/*
 * Wires one device together and turns its asynchronous calls into blocking ones for tests. The
 * constructor opens the account file, builds the data and lookups controllers, then the sync
 * controller over both, and signs in last, returning once the data has loaded.
 */
#include "sync_client.h"

#include "json_text.h"
#include "wait_task.h"

#include <QCoroSignal>

namespace elmaro::test {

namespace {

// Fills dir only when no folder is given; dir must be declared before folder, whose initializer
// calls this.
QString folderFor(std::unique_ptr<QTemporaryDir>& dir, const QString& folder) {
    if (!folder.isEmpty()) return folder;
    dir = std::make_unique<QTemporaryDir>();
    return dir->path();
}

} // namespace

SyncClient::SyncClient(QString serverUrl, std::shared_ptr<FixedClock> clock_, QString folder_)
    : folder(folderFor(dir, folder_)), clock(std::move(clock_)), factory(folder),
      account(std::move(serverUrl)), reporter(testClientConfig(timers)) {
    // The account is constructed before timers exists, so its configuration is replaced here,
    // ahead of the controllers.
    account.config = testClientConfig(timers);
    db = waitTask(factory.open(QStringLiteral("jane")));
    data = std::make_unique<DataController>(account, clock);
    lookups = std::make_unique<LookupsController>(account, clock, reporter);
    controller = std::make_unique<SyncController>(account, *data, *lookups, prefs, clock, *timers);
    data->setAfterChange([this] { controller->scheduleSoon(); });
    signIn();
}

SyncClient::~SyncClient() {
    // Goes first because it was built on references to the other two.
    controller.reset();
    lookups.reset();
    data.reset();
}

void SyncClient::signIn(bool demo) {
    account.signIn(db, demo);
    waitLoaded();
}

void SyncClient::waitLoaded() {
    // A change need not mean loaded, so the state is checked again after each signal.
    while (!data->state()->loaded())
        QCoro::waitFor(qCoro(data.get(), &DataController::changed));
}

QString SyncClient::save(const QString& kind, const char* json) {
    return waitTask(data->save(kind, Record::fromJson(jsonOf(json))));
}

void SyncClient::remove(const QString& kind, const QString& syncId) {
    waitTask(data->deleteRecord(kind, syncId));
}

std::optional<QString> SyncClient::sync(bool quiet, bool force) {
    return waitTask(controller->syncNow(quiet, force));
}

std::optional<QString> SyncClient::syncPastTimeout(const FakeServer& server, bool quiet, bool force) {
    // Counted before the run starts: with 2 requests already seen, the wait is for a third.
    const qsizetype seen = server.requests().size();
    auto run = controller->syncNow(quiet, force);
    if (!server.waitForRequests(static_cast<int>(seen) + 1)) qFatal("the run sent no request");
    timers->advance(account.config.timeouts.syncReceive);
    return waitTask(std::move(run));
}

std::optional<StoredRecord> SyncClient::row(const QString& kind, const QString& syncId) const {
    return data->state()->record(kind, syncId);
}

std::vector<StoredRecord> SyncClient::onDisk() const {
    return waitTask(db->loadAll());
}

std::optional<QString> SyncClient::meta(const QString& key) const {
    return waitTask(db->meta(key));
}

} // namespace elmaro::test
