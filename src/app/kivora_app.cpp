/*
 * Builds the application's objects on top of the scope and ties them together with signals and
 * callbacks. The callbacks read the current state when they are called, so a change of account or
 * settings needs no rebuilding; the changed signals tell the objects when to read again. After
 * construction, attachTo gives an engine its singletons, and createRoot then loads the interface
 * that uses them.
 */
#include "app/kivora_app.h"

#include "app/router_redirect.h"
#include "features/goals/goal_cover_provider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace elmaro {

namespace {
const QString onboardingSeen = QStringLiteral("onboarding_seen");
}

KivoraApp::KivoraApp(AppScopeParts parts, SecurityParts security, QObject* parent)
    : QObject(parent), preferences_(parts.preferences) {
    // Copied before the parts are moved into the scope, because the scanner, the services and the
    // notices below need the clock too.
    const std::shared_ptr<const Clock> clock = parts.clock;
    // Declared ahead of the members built below, the scope is destroyed after them, so the
    // references they take from it stay valid during teardown.
    scope_ = std::make_unique<AppScope>(std::move(parts));
    pages_ = std::make_unique<PageHost>();
    connect(scope_.get(), &AppScope::notice, pages_.get(), &PageHost::toast);
    privacy_ = std::make_unique<PrivacyController>(preferences_);
    DataController& data = scope_->data();
    currency_ = std::make_unique<CurrencyProvider>([&data] {
        return data.state()->prefs().s("baseCurrency").value_or(QString());
    });
    connect(&data, &DataController::changed, currency_.get(), &CurrencyProvider::refresh);
    ui_ = std::make_unique<UiServices>(*pages_, *privacy_, *currency_);
    UiServices& ui = *ui_;
    connect(&data, &DataController::changed, ui_.get(),
            [&data, &ui] { ui.setFirstDayOfWeek(data.state()->prefs().firstDayOfWeek()); });
    MeProvider& me = scope_->meProvider();
    // The scanner asks for the user's name at each use, and gets none while there is no user.
    sms_ = std::make_unique<SmsScanner>(SmsScannerParts{
        data,
        [&me]() -> std::optional<QString> {
            if (const auto& user = me.me()) return user->displayName;
            return std::nullopt;
        },
        preferences_, clock});
    AuthController& auth = scope_->auth();
    Preferences& prefs = preferences_;
    // Both inputs are read on each run, and a missing onboarding preference counts as not seen.
    // With the refresh below, a sign-out on a page inside the application leads to the login or
    // welcome page without a navigation.
    router_ = std::make_unique<Router>([&auth, &prefs](const QString& location) {
        return routerRedirect(auth.state(), prefs.getBool(onboardingSeen).value_or(false), location);
    });
    connect(&auth, &AuthController::changed, router_.get(), &Router::refresh);
    services_ = std::make_unique<AppServices>(AppServiceParts{
        preferences_, clock, scope_->timers(), scope_->settings(), scope_->clients(), auth,
        scope_->meProvider(), data, scope_->sync(), scope_->lookups(), *sms_, *router_, *pages_, scope_->errorReporter(),
        scope_->documentsFolder()});
    LookupsController& lookups = scope_->lookups();
    notices_ = std::make_unique<NoticesCentre>([&data] { return data.state(); }, *currency_, *privacy_, preferences_,
                                               [&lookups] { return lookups.state(); });
    connect(&data, &DataController::changed, &notices_->notices, &NoticesProvider::refresh);
    connect(&lookups, &LookupsController::changed, &notices_->notices, &NoticesProvider::ratesChanged);
    // Handed over afterwards because the services are built before the notices.
    services_->setNotices(notices_.get());
    fillReminderHooks();
    prompt_ = std::make_unique<PasswordPrompt>();
    // The prompt has to exist first, as the platform's verifier takes a reference to it. A
    // verifier from the security parts goes before the platform's.
    verifier_ = security.verifier ? security.verifier : platformVerifier(*prompt_);
    lock_ = std::make_unique<AppLock>(*services_, *verifier_, *prompt_,
                                      security.bootClock ? security.bootClock : std::make_shared<SystemBootClock>());
    tour_ = std::make_unique<AppTour>(*services_);
    lock_->fillHooks(services_->hooks(), services_->accountHooks());
    tour_->fillHooks(services_->hooks(), services_->accountHooks());
}

// The scope was built with an empty cancel hook that it looks up at each call, so setting it now
// still reaches the sign-out. The lambdas hold references to the scope's reminders and to the
// preferences, both of which outlive the hooks' owners.
void KivoraApp::fillReminderHooks() {
    Reminders& reminders = scope_->reminders();
    Preferences& prefs = preferences_;
    scope_->setCancelReminders([&reminders] { reminders.cancelAll(); });
    ShellHooks& shell = services_->hooks();
    shell.planReminders = [&reminders, &prefs](const QString& time) { reminders.onAppOpened(prefs, time); };
    shell.onAppPaused = [&reminders, &prefs](int pending) { reminders.onAppPaused(pending, prefs); };
    AccountHooks& account = services_->accountHooks();
    // The hook must return a task, but nothing is awaited: the request is made during the call and
    // the task is already finished when it returns.
    account.requestReminderPermission = [&reminders]() -> QCoro::Task<> {
        reminders.requestPermission();
        co_return;
    };
    account.cancelReminders = [&reminders] { reminders.cancelAll(); };
}

KivoraApp::~KivoraApp() = default;

// The cover provider is added just when the engine has none under that name, so attaching twice to
// one engine does not replace it.
void KivoraApp::attachTo(QQmlEngine& engine) {
    ui_->attachTo(engine);
    // The pictures of goal covers, decoded off the interface thread; the engine owns the provider.
    if (!engine.imageProvider(GoalCoverProvider::name)) engine.addImageProvider(GoalCoverProvider::name, new GoalCoverProvider);
    services_->attachTo(engine);
    lock_->attachTo(engine);
    tour_->attachTo(engine);
}

std::unique_ptr<QQuickItem> KivoraApp::createRoot(QQmlEngine& engine) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/AppRoot.qml")));
    std::unique_ptr<QObject> object(component.create());
    // A file that cannot be loaded or instantiated gives no object; the component holds the
    // reasons, and main ends the program with code 1.
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(object.release()));
}

} // namespace elmaro
