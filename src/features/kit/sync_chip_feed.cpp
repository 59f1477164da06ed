/*
 * Keeps a chip in step with the auth, sync and data controllers. A change in one of them rebuilds
 * the whole input from all three, so no partial update can mix old and new fields. In the other
 * direction a tap starts a synchronisation, and the message it returns, if there is one, goes to
 * the toast callback.
 */
#include "sync_chip_feed.h"

#include "features/navigation/app_services.h"

#include <QPointer>

namespace elmaro {

SyncChipInput syncChipInputOf(const AuthState& auth, const SyncStatus& sync, const DataSet& data) {
    SyncChipInput in;
    if (const auto* signedIn = std::get_if<SignedIn>(&auth))
        in.signIn = signedIn->session.local ? SyncChipInput::SignIn::demo : SyncChipInput::SignIn::server;
    in.loaded = data.loaded();
    in.running = sync.running;
    in.offline = sync.offline;
    in.failed = sync.lastError.has_value();
    in.pendingChanges = data.loaded() ? data.pendingChanges() : 0;
    if (sync.lastSyncedAt) in.lastSyncedAt = *sync.lastSyncedAt;
    return in;
}

SyncChipModel* SyncChipFeed::attach(AppServices& services, QObject* owner) {
    auto* chip = new SyncChipModel(owner);
    chip->setClock(&services.clock());
    // A weak pointer, because the callback can run after the page host is gone; the message is
    // then dropped.
    QPointer<PageHost> pages(&services.pages());
    new SyncChipFeed(services.auth(), services.sync(), services.data(), *chip,
                     [pages](const QString& text) {
                         if (pages) pages->toast(text);
                     },
                     owner);
    return chip;
}

SyncChipFeed::SyncChipFeed(AuthController& auth, SyncController& sync, DataController& data, SyncChipModel& chip,
                           std::function<void(const QString&)> toast, QObject* parent)
    : QObject(parent), auth_(auth), sync_(sync), data_(data), chip_(chip), toast_(std::move(toast)) {
    connect(&auth_, &AuthController::changed, this, &SyncChipFeed::refresh);
    connect(&sync_, &SyncController::statusChanged, this, &SyncChipFeed::refresh);
    connect(&data_, &DataController::changed, this, &SyncChipFeed::refresh);
    connect(&chip_, &SyncChipModel::syncRequested, this, [this] { runFromTap(); });
    // The signals report later changes only, so the present state is fed once here.
    refresh();
}

void SyncChipFeed::refresh() { chip_.setInput(syncChipInputOf(auth_.state(), sync_.status(), *data_.state())); }

QCoro::Task<> SyncChipFeed::runFromTap() {
    // The owner may delete this feed while the synchronisation runs. The guard is therefore tested
    // before toast_, a member, is touched after the await.
    QPointer<SyncChipFeed> guard(this);
    auto run = sync_.syncNow();
    const auto message = co_await run;
    if (guard && message && toast_) toast_(*message);
}

} // namespace elmaro
