#pragma once
// The composition root: builds every service of one application run from the parts the outside world
// gives (preferences, credential store, clock, timers, documents folder, server address, device
// identity) in dependency order, wires them together and starts the restore. Owns no user interface;
// the QML application wraps it, and tests build it with fakes.
//
// Reminders are a hook that does nothing until set; tests may replace the synchronisation hooks.

#include "core/auth/secure_store.h"
#include "core/auth/session_storage.h"
#include "core/config/app_settings_controller.h"
#include "core/config/preferences.h"
#include "core/device/device_identity.h"
#include "core/errors/error_reporter.h"
#include "core/network/http_client_factory.h"
#include "core/network/timeouts.h"
#include "core/notifications/reminders.h"
#include "core/utils/clock.h"
#include "core/utils/timer_source.h"
#include "data/auth/auth_controller.h"
#include "data/auth/me_provider.h"
#include "data/local/local_db_factory.h"
#include "data/store/data_controller.h"
#include "data/sync/lookups_controller.h"
#include "data/sync/sync_controller.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace elmaro {

struct AppScopeParts {
    Preferences& preferences; // must outlive the scope
    SecureStore& secureStore; // must outlive the scope
    std::shared_ptr<const Clock> clock;
    QString documentsFolder;
    QString serverUrl; // the default server address; the settings may hold another
    std::optional<DeviceIdentity> device = std::nullopt; // none: read (or made) from the preferences
    Timeouts timeouts = {};
    // Every timer of the run's services: QTimers unless a test gives its own.
    std::shared_ptr<TimerSource> timers = std::make_shared<SystemTimerSource>();
    // The desktop's notifications for the reminders; none: the reminders are unavailable.
    std::shared_ptr<NotificationService> notifications = nullptr;
};

class AppScope : public QObject {
    Q_OBJECT
public:
    explicit AppScope(AppScopeParts parts, QObject* parent = nullptr);
    ~AppScope() override;

    AppSettingsController& settings() { return *settings_; }
    const DeviceIdentity& device() const { return device_; }
    TimerSource& timers() { return *timers_; }
    const HttpClientFactory& clients() const { return *clients_; }
    ErrorReporter& errorReporter() { return *errorReporter_; }
    SessionStorage& sessionStorage() { return *sessionStorage_; }
    LocalDbFactory& databases() { return *databases_; }
    AuthController& auth() { return *auth_; }
    MeProvider& meProvider() { return *me_; }
    DataController& data() { return *data_; }
    LookupsController& lookups() { return *lookups_; }
    SyncController& sync() { return *sync_; }
    Reminders& reminders() { return *reminders_; }
    const QString& documentsFolder() const { return documentsFolder_; }

    // What runs after a sign-in (force) or a restore, and after every change outside the demo: the sync
    // controller's quiet syncNow and scheduleSoon unless replaced.
    void setSyncNow(std::function<void(bool force)> hook) { syncNow_ = std::move(hook); }
    void setScheduleSoon(std::function<void()> hook) { scheduleSoon_ = std::move(hook); }
    // Reminders::cancelAll on every sign-out.
    void setCancelReminders(std::function<void()> hook) { cancelReminders_ = std::move(hook); }

signals:
    // A plain message for the user from the session, the store or the synchronisation (shown as a toast).
    void notice(const QString& text);

private:
    void followAuth();
    void syncWhenLoaded(bool force);
    // Once per account: the budgets, goals and debts written before they kept their amount's currency.
    void stampCurrencies();
    QCoro::Task<> writeStamps(QString key, std::vector<RecordChange> stamps);

    Preferences& preferences_;
    SecureStore& secureStore_;
    QString documentsFolder_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<TimerSource> timers_;
    std::function<void(bool)> syncNow_;
    std::function<void()> scheduleSoon_;
    std::function<void()> cancelReminders_;
    QString stamped_; // the preference of the account whose stamps this session has seen to
    QMetaObject::Connection pendingSync_;
    std::unique_ptr<AppSettingsController> settings_;
    DeviceIdentity device_;
    std::unique_ptr<HttpClientFactory> clients_;
    std::unique_ptr<ErrorReporter> errorReporter_;
    std::unique_ptr<SessionStorage> sessionStorage_;
    std::unique_ptr<LocalDbFactory> databases_;
    std::unique_ptr<AuthController> auth_;
    std::unique_ptr<MeProvider> me_;
    std::unique_ptr<DataController> data_;
    std::unique_ptr<LookupsController> lookups_;
    std::unique_ptr<SyncController> sync_;
    std::unique_ptr<Reminders> reminders_;
};

} // namespace elmaro
