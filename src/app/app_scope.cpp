#include "app/app_scope.h"

#include "data/finance/currency_stamps.h"

#include <QPointer>

namespace elmaro {

AppScope::AppScope(AppScopeParts parts, QObject* parent)
    : QObject(parent), preferences_(parts.preferences), secureStore_(parts.secureStore),
      documentsFolder_(parts.documentsFolder), clock_(std::move(parts.clock)), timers_(std::move(parts.timers)) {
    reminders_ = std::make_unique<Reminders>(RemindersParts{std::move(parts.notifications), clock_});
    settings_ = std::make_unique<AppSettingsController>(preferences_, normalizeServerUrl(parts.serverUrl));
    device_ = parts.device ? *parts.device : DeviceIdentity::init(preferences_);
    const HttpClientConfig config{device_, parts.timeouts, timers_};
    clients_ = std::make_unique<HttpClientFactory>([this] { return settings_->state().serverUrl; }, config);
    errorReporter_ = std::make_unique<ErrorReporter>(config);
    sessionStorage_ = std::make_unique<SessionStorage>(secureStore_);
    databases_ = std::make_unique<LocalDbFactory>(parts.documentsFolder);
    auth_ = std::make_unique<AuthController>(*sessionStorage_, *clients_, *databases_, *settings_, clock_);
    auth_->setSyncNow([this](bool force) { syncWhenLoaded(force); });
    auth_->setCancelReminders([this] {
        if (cancelReminders_) cancelReminders_();
    });
    auth_->setReportProblem([this](std::exception_ptr problem) {
        errorReporter_->reportException(std::move(problem), QStringLiteral("warning"));
    });
    connect(auth_.get(), &AuthController::notice, this, &AppScope::notice);
    me_ = std::make_unique<MeProvider>(*auth_);
    connect(auth_.get(), &AuthController::changed, this, &AppScope::followAuth);

    data_ = std::make_unique<DataController>(*auth_, clock_);
    data_->setAfterChange([this] {
        if (scheduleSoon_) scheduleSoon_();
    });
    lookups_ = std::make_unique<LookupsController>(*auth_, clock_, *errorReporter_);
    sync_ = std::make_unique<SyncController>(*auth_, *data_, *lookups_, preferences_, clock_, *timers_);
    syncNow_ = [this](bool force) {
        auto run = sync_->syncNow(true, force);
        errorReporter_->detach(std::move(run));
    };
    scheduleSoon_ = [this] { sync_->scheduleSoon(); };
    connect(data_.get(), &DataController::notice, this, &AppScope::notice);
    connect(sync_.get(), &SyncController::notice, this, &AppScope::notice);
    // A damaged file replaced by an empty one: the records come down again, even with automatic sync off.
    connect(data_.get(), &DataController::freshFile, this, [this] {
        if (syncNow_) syncNow_(true);
    });
    connect(data_.get(), &DataController::loadFailed, this, [this] {
        QObject::disconnect(pendingSync_);
        auth_->leaveData(AuthController::openFailedMessage(databases_->folder(),
                                                           QStringLiteral("its records could not be read")));
    });

    connect(data_.get(), &DataController::changed, this, &AppScope::stampCurrencies);

    followAuth();
    auth_->build();
}

AppScope::~AppScope() = default;

void AppScope::syncWhenLoaded(bool force) {
    // The run after a sign-in or a restore is asked for while the account's rows are still being read,
    // and a run does nothing before they are in: it waits for this session's load (a failed load, or
    // another session by then, drops it).
    QObject::disconnect(pendingSync_);
    if (data_->state()->loaded()) {
        if (syncNow_) syncNow_(force);
        return;
    }
    const quint64 session = auth_->identity();
    pendingSync_ = connect(data_.get(), &DataController::changed, this, [this, force, session] {
        if (!data_->state()->loaded()) return;
        QObject::disconnect(pendingSync_);
        if (auth_->identity() == session && syncNow_) syncNow_(force);
    });
}

void AppScope::stampCurrencies() {
    const DataSet::Ptr set = data_->state();
    const auto* in = std::get_if<SignedIn>(&auth_->state());
    if (!in || !set->loaded()) return;
    const QString key = currencyStampsKey(in->session.account);
    // Looked at once per account and session: every later change of the same account returns here.
    if (key == stamped_) return;
    stamped_ = key;
    if (preferences_.getBool(key).value_or(false)) return;
    std::vector<RecordChange> stamps = currencyStamps(*set);
    if (stamps.empty()) {
        preferences_.setBool(key, true);
        return;
    }
    errorReporter_->detach(writeStamps(key, std::move(stamps)));
}

QCoro::Task<> AppScope::writeStamps(QString key, std::vector<RecordChange> stamps) {
    // A failed write is reported and tried again at the next start.
    QPointer<AppScope> self(this);
    auto saving = data_->saveAll(std::move(stamps));
    co_await saving;
    if (self) preferences_.setBool(key, true);
}

void AppScope::followAuth() {
    // The error reporter uploads only for a signed-in server account.
    const auto* in = std::get_if<SignedIn>(&auth_->state());
    if (in && !in->session.local) {
        errorReporter_->setBaseUrl(settings_->state().serverUrl);
        errorReporter_->setToken(in->session.token);
    } else {
        errorReporter_->setBaseUrl(std::nullopt);
        errorReporter_->setToken(std::nullopt);
    }
}

} // namespace elmaro
