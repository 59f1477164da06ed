#pragma once
// The root of the application above the composition root: the scope's services, the interface services
// (page helpers, hide-amounts switch, display currency), the SMS scanner, the router and the App
// services that the pages reach, the app lock and the app tour (which fill the shell's and the Account tab's
// hooks). It re-runs the router's redirect on every change of the sign-in and
// loads the window's root (AppRoot.qml) into an engine. The real application and the interface tests
// build it alike, the tests with fake parts.

#include "app/app_scope.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/notices/notices_centre.h"
#include "features/security/app_lock.h"
#include "features/security/security_parts.h"
#include "features/tour/app_tour.h"

#include <QObject>
#include <memory>

class QQmlEngine;
class QQuickItem;

namespace elmaro {

class KivoraApp : public QObject {
    Q_OBJECT
public:
    explicit KivoraApp(AppScopeParts parts, SecurityParts security = {}, QObject* parent = nullptr);
    ~KivoraApp() override;

    static inline const QString title = QStringLiteral("Elmaro: Vendimo");

    AppScope& scope() { return *scope_; }
    AppServices& services() { return *services_; }
    UiServices& ui() { return *ui_; }
    Router& router() { return *router_; }
    PageHost& pages() { return *pages_; }
    NoticesCentre& notices() { return *notices_; }
    AppLock& lock() { return *lock_; }
    AppTour& tour() { return *tour_; }

    // Attaches the Ui and App singletons to the engine (before it loads anything).
    void attachTo(QQmlEngine& engine);
    // Creates the window's root item in the engine; null (with the errors logged) when it fails.
    std::unique_ptr<QQuickItem> createRoot(QQmlEngine& engine);

private:
    // The shell's, the sign-out's and the Account tab's calls into the reminders.
    void fillReminderHooks();

    Preferences& preferences_;
    std::unique_ptr<AppScope> scope_;
    std::unique_ptr<PageHost> pages_;
    std::unique_ptr<PrivacyController> privacy_;
    std::unique_ptr<CurrencyProvider> currency_;
    std::unique_ptr<UiServices> ui_;
    std::unique_ptr<SmsScanner> sms_;
    std::unique_ptr<Router> router_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<NoticesCentre> notices_;
    std::unique_ptr<PasswordPrompt> prompt_;
    std::shared_ptr<UserVerifier> verifier_;
    std::unique_ptr<AppLock> lock_;
    std::unique_ptr<AppTour> tour_;
};

} // namespace elmaro
