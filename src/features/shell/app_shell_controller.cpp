/*
 * Connects the tab shell to the application's services. Router and page-host signals feed the
 * current index and the covered flag, lifecycle signals feed syncing, the SMS scan and reminders,
 * and two one-shot timers run the start-up work. Everything hangs on start(), which must run once
 * with services set: the services constructor calls it directly, while an instance made by QML
 * waits for componentComplete(). Without services the tab calls do nothing and the properties read
 * 0 and false.
 */
#include "features/shell/app_shell_controller.h"

#include <memory>

namespace elmaro {

AppShellController::AppShellController(QObject* parent) : QObject(parent) {}

AppShellController::AppShellController(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services) {
    start();
}

// QML calls this before it sets any property and componentComplete() after the whole component is
// built, so the signals connected in start() cannot fire into a half-built shell.
void AppShellController::classBegin() { services_ = AppServices::of(this); }

void AppShellController::componentComplete() {
    if (services_) start();
}

void AppShellController::start() {
    connect(&services_->router(), &Router::changed, this, &AppShellController::currentIndexChanged);
    connect(&services_->router(), &Router::changed, this, &AppShellController::updateCovered);
    connect(&services_->pages(), &PageHost::pageRequested, this, &AppShellController::updateCovered);
    connect(&services_->pages(), &PageHost::pageFinished, this, &AppShellController::updateCovered);
    // Takes the starting value without a signal; updateCovered() then compares against it and
    // reports only real flips.
    covered_ = covered();
    connect(&services_->lifecycle(), &AppLifecycle::resumed, this, &AppShellController::resumed);
    connect(&services_->lifecycle(), &AppLifecycle::paused, this, &AppShellController::paused);
    // Both timers belong to the shell and go with it.
    services_->timers().singleShot(scanDelay, this, [this] { scanSms(); });
    armStart();
}

// Checks for loaded data when the timer fires, not when it is armed. If the account is still
// loading, it waits for the load and then arms itself again, so the full 900 ms run once more
// before startJob().
void AppShellController::armStart() {
    services_->timers().singleShot(startDelay, this, [this] {
        if (services_->data().state()->loaded()) {
            services_->detach(startJob());
            return;
        }
        // A large account is still being read, under the home page's spinner: the tour would point at cards
        // not there yet. The job waits for the load, then for the page to lay its cards out.
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(&services_->data(), &DataController::changed, this, [this, waiting] {
            if (!services_->data().state()->loaded()) return;
            // The handle sits in a shared pointer because the lambda needs the connection that
            // connect() returns only after the lambda exists. Without this disconnect, each later
            // data change would arm another start-up job.
            disconnect(*waiting);
            armStart();
        });
    });
}

int AppShellController::currentIndex() const {
    // A negative branch from the router reads as tab 0.
    return services_ ? std::max(0, services_->router().branch()) : 0;
}

bool AppShellController::covered() const {
    return services_ && (services_->router().canPop() || services_->pages().openPageCount() > 0);
}

void AppShellController::updateCovered() {
    // Several signals lead here, and a second page opened above the first changes nothing, so
    // equal values stay silent.
    if (covered() == covered_) return;
    covered_ = covered();
    emit coveredChanged();
}

void AppShellController::go(int index) {
    if (!services_ || index < 0 || index >= Router::branches().size()) return;
    if (index == currentIndex()) {
        emit branchReset(index);
        return;
    }
    services_->router().go(Router::branches().at(index));
}

void AppShellController::add() {
    if (!services_) return;
    auto page = services_->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/TransactionEditor.qml")),
                                            {{QStringLiteral("kind"), QStringLiteral("expense")}}, true);
    services_->detach(std::move(page));
}

QCoro::Task<> AppShellController::startJob() {
    // The shell may be destroyed while the biometric offer is awaited; the guard is tested after
    // the await, before any member is touched again.
    QPointer<AppShellController> self(this);
    ShellHooks& hooks = services_->hooks();
    const bool tourDone = hooks.tourDone && hooks.tourDone();
    // The tour shows only on tab 0 and only while not done; an unset tourDone hook counts as not
    // done. On another tab the biometric offer comes instead.
    if (tourDone || currentIndex() != 0) {
        if (hooks.offerBiometrics) {
            auto offer = hooks.offerBiometrics();
            co_await offer;
            if (!self) co_return;
        }
    } else if (hooks.maybeShowTour) {
        hooks.maybeShowTour();
    }
    planReminders();
}

void AppShellController::scanSms() {
    auto scan = services_->sms().scan();
    services_->detach(std::move(scan));
}

void AppShellController::planReminders() {
    const auto data = services_->data().state();
    if (!data->loaded()) return;
    // A missing and an empty preference both fall back to 20:00.
    const QString time = data->prefs().s("reminderTime").value_or(QString());
    if (services_->hooks().planReminders) services_->hooks().planReminders(time.isEmpty() ? defaultReminderTime : time);
}

void AppShellController::quietSync() {
    auto run = services_->sync().syncNow(true);
    services_->detach(std::move(run));
}

void AppShellController::resumed() {
    // The sync is detached, so the scan and the reminders do not wait for its result.
    quietSync();
    scanSms();
    planReminders();
}

void AppShellController::paused() {
    const auto data = services_->data().state();
    if (data->pendingChanges() > 0) quietSync();
    if (services_->hooks().onAppPaused) services_->hooks().onAppPaused(data->pendingMessageCount());
}

} // namespace elmaro
