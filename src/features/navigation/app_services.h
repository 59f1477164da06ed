#pragma once
// The application's services as the pages' view models reach them: the scope's controllers, the router,
// the page helpers and the hooks that later parts of the application fill. The application (or a test)
// owns every service and attaches this object to each QML engine; QML sees it as the singleton "App".

#include "core/config/app_settings_controller.h"
#include "core/config/preferences.h"
#include "core/errors/error_reporter.h"
#include "core/network/http_client_factory.h"
#include "core/utils/clock.h"
#include "core/utils/timer_source.h"
#include "data/auth/auth_controller.h"
#include "data/auth/me_provider.h"
#include "data/sms/sms_scanner.h"
#include "data/store/data_controller.h"
#include "data/sync/lookups_controller.h"
#include "data/sync/sync_controller.h"
#include "features/navigation/app_lifecycle.h"
#include "features/navigation/page_host.h"
#include "features/navigation/router.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <source_location>

class QQmlEngine;

namespace elmaro {

struct NoticesCentre;

// What the tab shell's start-up and lifecycle jobs call in parts built later; each does nothing unless set.
struct ShellHooks {
    std::function<bool()> tourDone;                   // the app tour was done by the signed-in user
    std::function<void()> maybeShowTour;              // starts the tour; not awaited
    std::function<QCoro::Task<>()> offerBiometrics;   // offers the biometric lock once per installation
    std::function<void(const QString& reminderTime)> planReminders; // on opening, with "HH:mm"
    std::function<void(int pendingMessages)> onAppPaused;           // the SMS reminder
};

// What the Account tab and the deletion page call in the app lock, the tour and the reminders, built
// later; each does nothing unless set (the fingerprint row stays hidden, the lock reads off).
struct AccountHooks {
    std::function<QCoro::Task<bool>()> biometricsAvailable;
    std::function<bool()> appLockEnabled;
    std::function<QCoro::Task<std::optional<QString>>(bool on)> setAppLock; // a text to show, or none
    std::function<void()> resetAppLock;                                       // unlocks without asking
    std::function<QCoro::Task<>()> resetTour;                                 // clears the tour-done flags
    std::function<void(bool force)> maybeShowTour;
    std::function<QCoro::Task<>()> requestReminderPermission;
    std::function<void()> cancelReminders;
};

struct AppServiceParts {
    Preferences& preferences;
    std::shared_ptr<const Clock> clock;
    TimerSource& timers;
    AppSettingsController& settings;
    const HttpClientFactory& clients;
    AuthController& auth;
    MeProvider& me;
    DataController& data;
    SyncController& sync;
    LookupsController& lookups;
    SmsScanner& sms;
    Router& router;
    PageHost& pages;
    ErrorReporter& reporter;
    QString documentsFolder; // the user's documents folder; empty when the platform reported none
};

class AppServices : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(elmaro::Router* router READ routerObject CONSTANT)
    Q_PROPERTY(bool restoring READ restoring NOTIFY authChanged)
    Q_PROPERTY(bool darkTheme READ darkTheme NOTIFY themeChanged)

public:
    explicit AppServices(AppServiceParts parts, QObject* parent = nullptr);

    Preferences& preferences() const { return parts_.preferences; }
    const Clock& clock() const { return *parts_.clock; }
    TimerSource& timers() const { return parts_.timers; }
    AppSettingsController& settings() const { return parts_.settings; }
    const HttpClientFactory& clients() const { return parts_.clients; }
    AuthController& auth() const { return parts_.auth; }
    MeProvider& me() const { return parts_.me; }
    DataController& data() const { return parts_.data; }
    SyncController& sync() const { return parts_.sync; }
    LookupsController& lookups() const { return parts_.lookups; }
    SmsScanner& sms() const { return parts_.sms; }
    Router& router() const { return parts_.router; }
    PageHost& pages() const { return parts_.pages; }
    const QString& documentsFolder() const { return parts_.documentsFolder; }
    // Runs a task nobody awaits, dropping its result; what escapes it goes to the error reporter with
    // the place the task was started.
    template <typename T>
    void detach(QCoro::Task<T> task, std::source_location started = std::source_location::current()) const {
        parts_.reporter.detach(std::move(task), started);
    }
    // Focus lost and found: the one source of "paused" and "resumed" for the shell and the app lock.
    AppLifecycle& lifecycle() { return lifecycle_; }
    ShellHooks& hooks() { return hooks_; }
    AccountHooks& accountHooks() { return accountHooks_; }
    // The notices of the bell and its sheet; set by the application's root, null until then.
    NoticesCentre* notices() const { return notices_; }
    void setNotices(NoticesCentre* notices) { notices_ = notices; }

    // The stored session is being read: the splash covers everything and nothing takes focus.
    bool restoring() const;
    // The theme mode of the app settings; "system" follows the desktop palette's brightness, also when
    // the desktop changes it while the application runs.
    bool darkTheme() const;

    // Makes this the engine's App singleton; the engine's Ui services are attached separately.
    void attachTo(QQmlEngine& engine);
    // The services attached to an engine, or null.
    static AppServices* of(const QQmlEngine& engine);
    // The services of the engine that created a QML object, or null (with a warning naming its class).
    static AppServices* of(const QObject* object);

signals:
    void authChanged();
    void themeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Router* routerObject() const { return &parts_.router; }
    void followTheme();

    AppServiceParts parts_;
    AppLifecycle lifecycle_;
    ShellHooks hooks_;
    AccountHooks accountHooks_;
    NoticesCentre* notices_ = nullptr;
    bool dark_ = false;
};

} // namespace elmaro
