/*
 * Turns the state of the services into the values and texts of the account page, and the page's
 * taps into calls on those services. Apart from the chip and the biometrics answer, nothing is
 * cached: getters read the services on each call, and begin ties the services' signals to changed
 * so that QML reads again. Actions that have to wait are coroutines handed to detach, and several
 * check a QPointer before they touch the page again. Edits of the settings record all pass through
 * _savePrefs. Sync, discard and sign-out share one SyncController, whose running and held states
 * decide whether a rejected record may be discarded.
 */
#include "features/profile/profile_view_model.h"

#include "core/utils/fmt.h"
#include "data/models/kind.h"
#include "features/kit/sync_chip_feed.h"
#include "features/kit/sync_chip_model.h"
#include "features/navigation/app_services.h"
#include "features/navigation/ui_services.h"
#include "features/profile/app_info.h"
#include "features/profile/profile_pages.h"
#include "features/theme/app_colors.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace elmaro {

namespace {

const QString remindersKey = QStringLiteral("reminders_enabled");
const QString defaultTime = QStringLiteral("20:00");
// Week entries in their order: Monday, Sunday, Saturday.
constexpr int weekDays[] = {1, 7, 6};

// The texts are plain literals that menuRows converts, the title from UTF-8 and the icon and page
// from Latin-1. The page is a bare file name, which openMenu completes to a URL through
// ProfilePages::page.
struct MenuRow {
    const char* title;
    const char* icon;
    const char* page;
    QRgb color;
};
// The position of a row is its identity: menuRows pairs it with the subtitle at the same position,
// and openMenu gets the position back as its index. A row added, removed or moved here needs the
// same change in the subtitles array.
const MenuRow menu[] = {
    {"My wallets", "account_balance_wallet", "WalletsScreen.qml", AppColors::brand},
    {"Categories", "category", "CategoriesScreen.qml", AppColors::blue},
    {"Budgets", "donut_large", "BudgetsScreen.qml", AppColors::orange},
    {"Bills & recurring", "event_repeat", "RecurringScreen.qml", AppColors::amber},
    {"Debts & loans", "handshake", "DebtsScreen.qml", AppColors::red},
    {"Savings goals", "savings", "GoalsScreen.qml", AppColors::deepTeal},
    {"Events", "celebration", "EventsScreen.qml", AppColors::sand},
    {"People", "group", "PeopleScreen.qml", AppColors::forest},
    {"SMS inbox", "sms", "MessagesScreen.qml", AppColors::brand},
    {"Reports", "bar_chart", "ReportsScreen.qml", AppColors::blue},
    {"Import & export", "import_export", "DataScreen.qml", AppColors::slate},
};

} // namespace

ProfileViewModel::ProfileViewModel(QObject* parent)
    : PageViewModel(onData | onLookups | onPrivacy, StartAt::begin, parent) {}

ProfileViewModel::~ProfileViewModel() = default;

void ProfileViewModel::begin() {
    chip_ = SyncChipFeed::attach(*services_, this);
    auto rebuild = [this] { emit changed(); };
    connect(&services_->me(), &MeProvider::changed, this, rebuild);
    // Another sign-in state may change whether biometrics are available, so the question is put
    // again. The signal follows at once because askBiometrics has just cleared the old answer, and
    // the page must drop the row without waiting for the new one.
    connect(&services_->auth(), &AuthController::changed, this, [this] {
        askBiometrics();
        emit changed();
    });
    connect(&services_->settings(), &AppSettingsController::changed, this, rebuild);
    connect(&services_->sync(), &SyncController::statusChanged, this, rebuild);
    askBiometrics();
}

void ProfileViewModel::askBiometrics() {
    // The row takes no space while the answer is pending, and when it is no or the question fails.
    const quint64 ask = ++biometricsAsk_;
    // Cleared before the hook is looked up, so a missing hook also leaves the row hidden.
    biometrics_ = false;
    const auto& available = services_->accountHooks().biometricsAvailable;
    if (!available) return;
    QPointer<ProfileViewModel> self(this);
    // The lambda captures nothing and takes everything as parameters: those are copied or moved
    // into the coroutine's frame, while captures would die with the lambda when askBiometrics
    // returns.
    auto asking = [](QPointer<ProfileViewModel> self, quint64 ask, QCoro::Task<bool> task) -> QCoro::Task<> {
        bool yes = false;
        try {
            yes = co_await task;
        } catch (...) {
            yes = false;
        }
        // Only the latest question may answer. If the sign-in changes while question 1 is pending,
        // the counter goes to 2, and a late answer to question 1 is dropped because 1 is not 2.
        if (!self || ask != self->biometricsAsk_) co_return;
        self->biometrics_ = yes;
        emit self->changed();
    };
    services_->detach(asking(self, ask, available()));
}

void ProfileViewModel::toast(const QString& text) const { services_->pages().toast(text); }

// True only for a signed-in state whose session is local; in any other state get_if gives null and
// the result is false.
bool ProfileViewModel::demo() const {
    const auto* in = std::get_if<SignedIn>(&services_->auth().state());
    return in && in->session.local;
}

QString ProfileViewModel::name() const {
    const auto& me = services_->me().me();
    return me ? Fmt::title(me->displayName) : QString();
}

// Until the user's data is there the avatar shows a question mark, while name gives an empty text.
QString ProfileViewModel::initials() const {
    const auto& me = services_->me().me();
    return me ? Fmt::initials(me->displayName) : QStringLiteral("?");
}

QString ProfileViewModel::userLine() const {
    if (demo()) return QStringLiteral("Offline demo - nothing leaves this device");
    const auto& me = services_->me().me();
    return me ? me->userName : QString();
}

// Counts leave out what is finished: archived wallets, inactive recurring items, settled debts and
// completed goals. Everything is counted again on each call, so the numbers follow the current
// data set.
QVariantList ProfileViewModel::menuRows() const {
    const DataSet& set = *services_->data().state();
    int wallets = 0, recurring = 0, debts = 0, goals = 0;
    for (const Wallet& w : set.wallets())
        if (!w.isArchived()) ++wallets;
    for (const Recurring& r : set.recurring())
        if (r.isActive()) ++recurring;
    for (const Debt& d : set.debts())
        if (!d.isSettled()) ++debts;
    for (const Goal& g : set.goals())
        if (!g.isCompleted()) ++goals;
    const int messages = set.pendingMessageCount();
    // Zero gives an empty text, which the page takes as no subtitle: 3 active goals read "3
    // active", none read "". The wallets row does not use this and shows "0 wallets".
    auto countOrNone = [](int n, const char* word) {
        return n > 0 ? QStringLiteral("%1 %2").arg(n).arg(QLatin1String(word)) : QString();
    };
    // One entry for each row of menu, in the same order; the empty ones belong to rows without a
    // count, such as Categories and Budgets. The loop below walks both with one counter, so a
    // shorter array would be read past its end.
    const QString subtitles[] = {
        QStringLiteral("%1 wallets").arg(wallets),
        {},
        {},
        countOrNone(recurring, "active"),
        countOrNone(debts, "open"),
        countOrNone(goals, "active"),
        {},
        {},
        messages > 0 ? QStringLiteral("%1 to review").arg(messages) : QStringLiteral("Post M-Pesa & bank messages"),
        {},
        {},
    };
    QVariantList rows;
    int i = 0;
    for (const MenuRow& row : menu) {
        rows.append(QVariantMap{{QStringLiteral("title"), QString::fromUtf8(row.title)},
                                {QStringLiteral("icon"), QString::fromLatin1(row.icon)},
                                {QStringLiteral("page"), QString::fromLatin1(row.page)},
                                {QStringLiteral("subtitle"), subtitles[i++]},
                                {QStringLiteral("color"), QColor::fromRgba(row.color)}});
    }
    return rows;
}

// The hook may be unset, in which case the lock counts as off.
bool ProfileViewModel::lockEnabled() const {
    const auto& enabled = services_->accountHooks().appLockEnabled;
    return enabled && enabled();
}

// A preference that was never stored counts as on, so reminders are on until the user switches
// them off.
bool ProfileViewModel::remindersOn() const {
    return services_->preferences().getBool(remindersKey).value_or(true);
}

QString ProfileViewModel::reminderTime() const {
    return services_->data().state()->prefs().reminderTime();
}

QString ProfileViewModel::remindersSubtitle() const {
    return QStringLiteral("Daily at ") + reminderTime() +
           QStringLiteral(" if you haven't opened the app, and when SMS wait for review");
}

bool ProfileViewModel::syncOffline() const { return services_->sync().status().offline; }
bool ProfileViewModel::syncRunning() const { return services_->sync().status().running; }

QString ProfileViewModel::syncSubtitle() const {
    const SyncStatus& status = services_->sync().status();
    if (status.running) return QStringLiteral("Syncing\u2026");
    QStringList parts;
    if (const int n = services_->data().state()->pendingChanges(); n > 0)
        parts << QStringLiteral("%1 change(s) waiting").arg(n);
    parts << (status.lastSyncedAt ? QStringLiteral("Last synced ") + Fmt::dateTime(*status.lastSyncedAt)
                                  : QStringLiteral("Never synced"));
    if (status.lastError) parts << *status.lastError;
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool ProfileViewModel::autoSync() const { return services_->sync().autoSync(); }

QString ProfileViewModel::autoSubtitle() const {
    return autoSync() ? QStringLiteral("Changes go to your account in the background")
                      : QStringLiteral("Off - your changes stay on this computer until you tap Sync now");
}

bool ProfileViewModel::smsSync() const { return services_->data().state()->prefs().syncSmsMessages(); }

QString ProfileViewModel::smsSubtitle() const {
    return smsSync() ? QStringLiteral("Your SMS inbox is kept in your account too (other devices and the web)")
                     : QStringLiteral("Off - SMS messages stay on this computer only");
}

QString ProfileViewModel::issuesTitle() const {
    const auto& issues = services_->sync().status().issues;
    return issues.isEmpty() ? QString() : QStringLiteral("%1 record(s) not accepted").arg(issues.size());
}

QVariantList ProfileViewModel::issues() const {
    QVariantList out;
    // The order must stay that of the status list, because discard takes a position in it. A
    // record without a name is titled by its entity.
    for (const SyncIssue& issue : services_->sync().status().issues)
        out.append(QVariantMap{
            {QStringLiteral("title"), issue.name.value_or(issue.entity) + QStringLiteral(": ") + issue.message},
            {QStringLiteral("subtitle"), issue.entity}});
    return out;
}

bool ProfileViewModel::discardEnabled() const {
    return !services_->sync().status().running && !services_->sync().held();
}

bool ProfileViewModel::hidden() const { return ui_->privacy()->hidden(); }

// The numbers are positions in the modes array of setTheme; change both together.
int ProfileViewModel::themeIndex() const {
    switch (services_->settings().state().themeMode) {
    case ThemeMode::light: return 0;
    case ThemeMode::system: return 1;
    case ThemeMode::dark: return 2;
    }
    // Reached only by a value outside the enumerators, which is shown as following the system.
    return 1;
}

QString ProfileViewModel::baseCurrency() const { return services_->data().state()->prefs().baseCurrency(); }

// The fallback text serves two cases: no default wallet is set, or the stored id is not among the
// wallets of the current data set.
QString ProfileViewModel::defaultWalletName() const {
    const DataSet& set = *services_->data().state();
    if (const auto id = set.prefs().defaultWalletSyncId()) {
        const auto& byId = set.walletById();
        if (auto it = byId.constFind(*id); it != byId.constEnd()) return it->name();
    }
    return QStringLiteral("The first wallet");
}

// Translates the stored day into a position in weekDays: 6 gives 2 (Saturday). A day that is not
// offered, such as 3, falls back to 0 (Monday).
int ProfileViewModel::weekIndex() const {
    const int day = services_->data().state()->prefs().firstDayOfWeek();
    for (int i = 0; i < 3; ++i)
        if (weekDays[i] == day) return i;
    return 0;
}

// Hidden in the demo and for administrators. While the user's data is not there yet, a session
// that is not a demo still shows the row.
bool ProfileViewModel::deleteShown() const {
    const auto& me = services_->me().me();
    return !demo() && !(me && me->isAdministrator);
}

QString ProfileViewModel::signOutText() const {
    return demo() ? QStringLiteral("Leave the demo") : QStringLiteral("Sign out");
}

QVariantList ProfileViewModel::currencyOptions() const {
    QVariantList out;
    for (const CurrencyInfo& c : services_->lookups().state().currencies())
        out.append(QVariantMap{{QStringLiteral("symbol"), c.symbol},
                               {QStringLiteral("name"), c.name},
                               {QStringLiteral("code"), c.code}});
    return out;
}

// Archived wallets are not offered as the default, matching the count in menuRows.
QVariantList ProfileViewModel::walletOptions() const {
    QVariantList out;
    for (const Wallet& w : services_->data().state()->wallets())
        if (!w.isArchived())
            out.append(QVariantMap{{QStringLiteral("syncId"), w.syncId()},
                                   {QStringLiteral("icon"), w.displayIcon()},
                                   {QStringLiteral("name"), w.name()}});
    return out;
}

// Each piece is checked on its own, so one bad piece does not spoil the other: "25:10" gives 20
// and 10, "7:75" gives 7 and 0, and "9" gives 9 and 0. An empty text splits into one empty piece,
// which is no number, and gives 20 and 0.
std::pair<int, int> ProfileViewModel::pickerStart(const QString& stored) {
    const QStringList pieces = stored.split(QLatin1Char(':'));
    bool ok = false;
    int hour = pieces.value(0).toInt(&ok);
    if (!ok || hour < 0 || hour > 23) hour = 20;
    int minute = pieces.size() > 1 ? pieces[1].toInt(&ok) : 0;
    // With a single piece ok still tells about the hour, so the size is tested as well.
    if (pieces.size() < 2 || !ok || minute < 0 || minute > 59) minute = 0;
    return {hour, minute};
}

// Pads both numbers to two digits in base 10, so 7 and 5 become "07:05". The range is not checked
// here.
QString ProfileViewModel::timeText(int hour, int minute) {
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString ProfileViewModel::unsyncedMessage(int pending, const std::optional<QString>& syncMessage) {
    QString text = QStringLiteral("%1 change(s) have not reached the server").arg(pending);
    if (syncMessage) text += QStringLiteral(" (") + *syncMessage + QLatin1Char(')');
    return text + QStringLiteral(". They stay on this device and sync when you sign in again with the same account.");
}

// The index comes from QML and is checked before it reaches the array.
void ProfileViewModel::openMenu(int index) {
    if (index < 0 || index >= int(std::size(menu))) return;
    services_->detach(services_->pages().openPage(ProfilePages::page(QString::fromLatin1(menu[index].page))));
}

void ProfileViewModel::rate() { services_->detach(rateApp(*services_)); }

void ProfileViewModel::openCoffee() { services_->detach(services_->pages().openPage(ProfilePages::coffee)); }

void ProfileViewModel::showTour() { services_->detach(_showTour()); }

QCoro::Task<> ProfileViewModel::_showTour() {
    QPointer<ProfileViewModel> self(this);
    // Taken before the first wait, so that the coroutine need not go through the view model to
    // reach the services afterwards.
    AppServices& services = *services_;
    // The reset is awaited before the page changes, so the tour is asked for only after its stored
    // state has been dealt with. Without the hook the steps go on directly.
    if (const auto& reset = services.accountHooks().resetTour) {
        auto resetting = reset();
        co_await resetting;
    }
    if (!self) co_return;
    services.router().go(QStringLiteral("/home"));
    // The tour starts over the home screen once it is drawn.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        if (const auto& show = self->services_->accountHooks().maybeShowTour) show(true);
    });
}

void ProfileViewModel::setLock(bool on) {
    const auto& set = services_->accountHooks().setAppLock;
    // Nothing can be switched, but the signal makes the page read lockEnabled again, so its switch
    // does not stay where the user moved it.
    if (!set) {
        emit changed();
        return;
    }
    auto switching = [](QPointer<ProfileViewModel> self, QCoro::Task<std::optional<QString>> task) -> QCoro::Task<> {
        const std::optional<QString> text = co_await task;
        if (!self) co_return;
        // A text from the hook is shown to the user. The signal follows with or without one, since
        // the real state may differ from what was asked for.
        if (text) self->toast(*text);
        emit self->changed();
    };
    services_->detach(switching(QPointer<ProfileViewModel>(this), set(on)));
}

void ProfileViewModel::setReminders(bool on) { services_->detach(_setReminders(on)); }

QCoro::Task<> ProfileViewModel::_setReminders(bool on) {
    QPointer<ProfileViewModel> self(this);
    AppServices& services = *services_;
    // Stored and announced before the permission question, so the switch shows the new value while
    // that question is open.
    services.preferences().setBool(remindersKey, on);
    emit changed();
    if (on) {
        if (const auto& ask = services.accountHooks().requestReminderPermission) {
            auto asking = ask();
            co_await asking;
        }
        // Read after the wait, so a time chosen while the question was open is the one planned.
        const QString time = services.data().state()->prefs().reminderTime();
        if (const auto& plan = services.hooks().planReminders) plan(time);
    } else if (const auto& cancel = services.accountHooks().cancelReminders) {
        cancel();
    }
    if (self) emit changed();
}

// The stored text is not passed on as it is: pickerStart repairs it and timeText formats it, so
// "7:5" reaches the picker as "07:05".
void ProfileViewModel::pickReminderTime() {
    const auto [hour, minute] = pickerStart(services_->data().state()->prefs().reminderTime());
    emit timePickerRequested(timeText(hour, minute));
}

void ProfileViewModel::chooseReminderTime(int hour, int minute) {
    services_->detach(_chooseReminderTime(hour, minute));
}

QCoro::Task<> ProfileViewModel::_chooseReminderTime(int hour, int minute) {
    AppServices& services = *services_;
    const QString text = timeText(hour, minute);
    OrderedJson changes = OrderedJson::object();
    changes["reminderTime"] = text.toStdString();
    auto saving = _savePrefs(std::move(changes));
    // Planning comes after the save: if the save throws, the line below is not reached and the
    // existing plan stays.
    co_await saving;
    if (const auto& plan = services.hooks().planReminders) plan(text);
}

void ProfileViewModel::syncNow() {
    if (services_->sync().status().running) return;
    services_->detach(_syncNow());
}

QCoro::Task<> ProfileViewModel::_syncNow() {
    QPointer<ProfileViewModel> self(this);
    auto running = services_->sync().syncNow();
    const std::optional<QString> message = co_await running;
    // The message is optional; without one the run ends with no toast.
    if (self && message) toast(*message);
}

void ProfileViewModel::setAutoSync(bool on) {
    // The controller is a parameter of its own, so switching does not depend on the view model;
    // only the signal and the toast do, and they are skipped once the page is gone.
    auto switching = [](QPointer<ProfileViewModel> self, SyncController& sync, bool on) -> QCoro::Task<> {
        auto storing = sync.setAuto(on);
        co_await storing;
        if (!self) co_return;
        emit self->changed();
        self->toast(on ? QStringLiteral("Automatic sync is on.")
                       : QStringLiteral("Automatic sync is off. Use Sync now when you want to."));
    };
    services_->detach(switching(QPointer<ProfileViewModel>(this), services_->sync(), on));
}

void ProfileViewModel::setSmsSync(bool on) { services_->detach(_setSmsSync(on)); }

QCoro::Task<> ProfileViewModel::_setSmsSync(bool on) {
    QPointer<ProfileViewModel> self(this);
    AppServices& services = *services_;
    // Only switching on asks first, because it sends messages to the account; switching off goes
    // straight to the save.
    if (on) {
        ConfirmOptions options;
        options.message = QStringLiteral(
            "The SMS messages in your inbox will be stored in your account, so they show on your other devices "
            "and on the web. Turn this off at any time; messages already in your account stay there.");
        options.action = QStringLiteral("Sync them");
        options.destructive = false;
        auto asking = services.pages().confirm(QStringLiteral("Sync SMS messages?"), options);
        const bool yes = co_await asking;
        if (!yes) {
            if (self) emit changed(); // the switch goes back to off
            co_return;
        }
    }
    OrderedJson changes = OrderedJson::object();
    changes["syncSmsMessages"] = on;
    auto saving = _savePrefs(std::move(changes));
    co_await saving;
    // Resync starts after the setting is saved, and only when switching on.
    if (on) {
        auto resync = services.sync().resyncAll();
        co_await resync;
    }
    if (self)
        toast(on ? QStringLiteral("SMS messages now sync to your account.")
                 : QStringLiteral("SMS messages now stay on this computer."));
}

void ProfileViewModel::discard(int index) {
    const auto& issues = services_->sync().status().issues;
    if (index < 0 || index >= issues.size() || !discardEnabled()) return;
    // The issue is passed by value, since the status list may change while the question is open
    // and a reference or index could then mean another record.
    services_->detach(_discard(issues[index]));
}

QCoro::Task<> ProfileViewModel::_discard(SyncIssue issue) {
    AppServices& services = *services_;
    ConfirmOptions options;
    options.message = QStringLiteral("The device copy is removed; the server keeps its version.");
    options.action = QStringLiteral("Discard");
    auto asking = services.pages().confirm(QStringLiteral("Discard this change?"), options);
    const bool yes = co_await asking;
    if (!yes) co_return;
    const std::shared_ptr<LocalDb> db = services.data().db(); // "No account is open." without one
    SyncController& sync = services.sync();
    // No run may start between the purge and the install, or its result would put the row back; a run
    // that began while the question was open is waited out.
    while (!sync.hold()) co_await qCoro(&sync, &SyncController::statusChanged);
    // The hold must end on failure too, or discardEnabled would stay false and later discards
    // would wait for it. The exception is passed on after the release.
    try {
        auto purging = db->purge(issue.entity, {issue.syncId});
        co_await purging;
    } catch (...) {
        sync.release();
        throw;
    }
    // If another database has been opened during the purge, the current data set is not the one
    // the record was removed from, and it is left alone.
    if (services.data().db() == db)
        services.data().replace(services.data().state()->withRecords({}, {RecordKey{issue.entity, issue.syncId}}));
    // Released before resyncAll, because the hold is what keeps runs from starting.
    sync.release();
    // A full run brings the server's own version back.
    auto resync = sync.resyncAll();
    co_await resync;
}

void ProfileViewModel::toggleHidden() { ui_->privacy()->toggle(); }

// The order is the reverse mapping of themeIndex; an index outside 0 to 2 is ignored.
void ProfileViewModel::setTheme(int index) {
    static const ThemeMode modes[] = {ThemeMode::light, ThemeMode::system, ThemeMode::dark};
    if (index < 0 || index > 2) return;
    services_->settings().setThemeMode(modes[index]);
}

void ProfileViewModel::pickCurrency() { emit currencySheetRequested(); }

void ProfileViewModel::chooseCurrency(const QString& code) {
    OrderedJson changes = OrderedJson::object();
    changes["baseCurrency"] = code.toStdString();
    services_->detach(_savePrefs(std::move(changes)));
}

void ProfileViewModel::pickDefaultWallet() { emit walletSheetRequested(); }

void ProfileViewModel::chooseDefaultWallet(const QString& syncId) {
    OrderedJson changes = OrderedJson::object();
    changes["defaultWalletSyncId"] = syncId.toStdString();
    services_->detach(_savePrefs(std::move(changes)));
}

// Stores the day number, not the index: 1 is saved as 7 (Sunday), and weekIndex turns 7 back into
// 1.
void ProfileViewModel::setWeekStart(int index) {
    if (index < 0 || index > 2) return;
    OrderedJson changes = OrderedJson::object();
    changes["firstDayOfWeek"] = weekDays[index];
    services_->detach(_savePrefs(std::move(changes)));
}

// Saves the complete settings record, not just the changes: the current record is copied to JSON
// and the given keys are laid over it, so all other settings keep their values. Callers name only
// the keys they change, for example "baseCurrency" alone.
QCoro::Task<> ProfileViewModel::_savePrefs(OrderedJson changes) {
    const Prefs prefs = services_->data().state()->prefs();
    OrderedJson copy = prefs.data().toJson();
    if (prefs.syncId().isEmpty()) copy["syncId"] = nullptr; // the save gives the record a new id
    for (auto& [key, value] : changes.items()) copy[key] = std::move(value);
    auto saving = services_->data().save(QStringLiteral("settings"), Record::fromJson(copy));
    co_await saving;
}

void ProfileViewModel::changePassword() { services_->router().push(QStringLiteral("/change-password")); }

void ProfileViewModel::deleteAccount() {
    services_->detach(services_->pages().openPage(ProfilePages::deleteAccount));
}

void ProfileViewModel::signOut() { services_->detach(_signOut(demo())); }

// Outside the demo, waiting changes are first given a chance to reach the server. Declining the
// question ends the coroutine before signOut, so the user stays signed in.
QCoro::Task<> ProfileViewModel::_signOut(bool demo) {
    QPointer<ProfileViewModel> self(this);
    AppServices& services = *services_;
    if (!demo && services.data().state()->pendingChanges() > 0) {
        auto syncing = services.sync().syncNow();
        const std::optional<QString> message = co_await syncing;
        // Counted again after the run: if 5 changes waited and 3 got through, the question speaks
        // of 2, and if none are left it is not asked.
        const int pending = services.data().state()->pendingChanges();
        if (pending > 0 && self) {
            ConfirmOptions options;
            options.message = unsyncedMessage(pending, message);
            options.action = QStringLiteral("Sign out");
            auto asking = services.pages().confirm(QStringLiteral("Sign out with unsynced changes?"), options);
            const bool yes = co_await asking;
            if (!yes) co_return;
        }
    }
    auto leaving = services.auth().signOut();
    co_await leaving;
}

} // namespace elmaro
