// The Account tab's view models against the fake server: the settings record made by the first choice
// and updated by the next, where the reminder picker opens, the default wallet's name, the week's first
// day, the SMS question, the sign-out with pending changes, the discard of a rejected record, the password
// change and its way out, the deletion's bodies, and the support page with and without app information.

#include "data/store/state_error.h"
#include "features/profile/app_info.h"
#include "features/profile/change_password_view_model.h"
#include "features/profile/coffee_view_model.h"
#include "features/profile/delete_account_view_model.h"
#include "features/profile/profile_view_model.h"
#include "features/profile/secret_free.h"
#include "profile_fixture.h"
#include "started_page.h"
#include "wait_until.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Builds a wallet that carries no id of its own: save() hands back the id, and the tests keep that
// to find the record again. Type and currency stay fixed because the tests only vary the name and
// the archived flag.
OrderedJson walletMap(const char* name, bool archived = false) {
    OrderedJson m = OrderedJson::object();
    m["name"] = name;
    m["type"] = "Cash";
    m["currency"] = "KES";
    m["isArchived"] = archived;
    return m;
}

// A change of exactly one key, so a test can tell what _savePrefs adds by itself and what it keeps
// from an earlier choice.
OrderedJson prefsWith(const char* key, OrderedJson value) {
    OrderedJson m = OrderedJson::object();
    m[key] = std::move(value);
    return m;
}

// The keys come back sorted, so a comparison does not depend on the order in which they were
// written. The JSON is held in a local because items() only refers to it; walking the items of a
// temporary would leave the loop on a destroyed object.
QStringList keysOf(const Record& record) {
    QStringList out;
    const OrderedJson map = record.toJson();
    for (const auto& [key, value] : map.items()) out << QString::fromStdString(key);
    out.sort();
    return out;
}
} // namespace

// Catches the addresses handed to the system for the schemes a test names.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> seen;
    // The registration is process-wide and goes by scheme. Qt calls the handler by the name given
    // as text, so "take" has to stay an invokable slot with a QUrl parameter; a rename would still
    // compile and catch nothing.
    explicit UrlCatcher(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& s : schemes_) QDesktopServices::setUrlHandler(s, this, "take");
    }
    // Takes back every scheme it claimed, so the next test or data row starts with the system's
    // own handling instead of a catcher that is going away.
    ~UrlCatcher() override {
        for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
    }
public slots:
    void take(const QUrl& url) { seen << url; }

private:
    QStringList schemes_;
};

// Tests of the application build their own ProfileFixture, so requests, questions, toasts and hook
// entries never carry over between rows. The view model methods with a leading underscore return a
// task: waitTask runs it to its end, while start leaves it open so the test can answer a question.
// Their plain counterparts, such as setWeekStart, return nothing to wait for.
class TestProfileViewModels : public QObject {
    Q_OBJECT
private slots:
    void settingsRecordCreatedThenUpdated();
    void pickerStart_data();
    void pickerStart();
    void chosenTimeIsWrittenPaddedAndPlanned();
    void defaultWallet_data();
    void defaultWallet();
    void weekStart_data();
    void weekStart();
    void menuCountsAndDemoHides();
    void smsQuestionDeclinedSavesNothing();
    void signOutWithPendingChanges_data();
    void signOutWithPendingChanges();
    void discardOneOfTwoIssues();
    void noRunStartsWhileHeld();
    void discardWaitsForARunningSync();
    void discardWithNoAccountOpen();
    void passwordChecks_data();
    void passwordChecks();
    void passwordChangeLeaves_data();
    void passwordChangeLeaves();
    void passwordRefusalShowsItsMessage();
    void secretsAreMaskedInFailures();
    void deletionBodies_data();
    void deletionBodies();
    void deletionAsksFirst();
    void supportPageOffline();
    void supportPageWithAppInfo();
    void ratingOpensTheStore_data();
    void ratingOpensTheStore();
    void serverAddressesOpenOnlyOnTheWeb_data();
    void serverAddressesOpenOnlyOnTheWeb();
};

// With no settings row at all the view model still answers, with KES. The first choice then has to
// create the record and the second has to land in the same one.
void TestProfileViewModels::settingsRecordCreatedThenUpdated() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    QVERIFY(f.settingsRows().isEmpty());
    QCOMPARE(vm.baseCurrency(), QStringLiteral("KES"));

    waitTask(vm._savePrefs(prefsWith("baseCurrency", "USD")));
    QCOMPARE(f.settingsRows().size(), 1);
    const StoredRecord first = f.settingsRows().first();
    const QString id = first.data.syncIdString();
    QVERIFY(!id.isEmpty());
    QVERIFY(first.dirty);
    // Only the chosen key is written, beside syncId and updatedAt. Defaults the page merely shows
    // are not copied into the record.
    QCOMPARE(keysOf(first.data), (QStringList{"baseCurrency", "syncId", "updatedAt"}));
    QCOMPARE(vm.baseCurrency(), QStringLiteral("USD"));

    const QString wallet = f.save(QStringLiteral("wallets"), walletMap("M-Pesa"));
    waitTask(vm._savePrefs(prefsWith("defaultWalletSyncId", wallet.toStdString())));
    QCOMPARE(f.settingsRows().size(), 1);
    const StoredRecord second = f.settingsRows().first();
    // The same id and the union of keys prove a merge. A second record would make two rows, and a
    // replaced one would have lost baseCurrency.
    QCOMPARE(second.data.syncIdString(), id);
    QCOMPARE(keysOf(second.data), (QStringList{"baseCurrency", "defaultWalletSyncId", "syncId", "updatedAt"}));
    QCOMPARE(vm.defaultWalletName(), QStringLiteral("M-Pesa"));
}

// Hour and minute are judged separately, and a bad piece falls back alone: the hour to 20, the
// minute to 0. So "24:30" keeps its minutes and opens at 20:30, "06:60" keeps its hour and opens
// at 06:00, and "25:99" loses both and opens at 20:00. A missing minute counts as 0, as "9" shows.
void TestProfileViewModels::pickerStart_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opens");
    QTest::newRow("short pieces") << "7:5" << "07:05";
    QTest::newRow("not a time") << "abc" << "20:00";
    QTest::newRow("out of range") << "25:99" << "20:00";
    QTest::newRow("hour out of range only") << "24:30" << "20:30";
    QTest::newRow("minute out of range only") << "06:60" << "06:00";
    QTest::newRow("negative hour") << "-1:15" << "20:15";
    QTest::newRow("no minute") << "9" << "09:00";
    QTest::newRow("last minute of the day") << "23:59" << "23:59";
}

void TestProfileViewModels::pickerStart() {
    QFETCH(QString, stored);
    QFETCH(QString, opens);
    // The static function gives two numbers and timeText pads them, so "7:5" becomes 7 and 5 and
    // then "07:05".
    const auto [hour, minute] = ProfileViewModel::pickerStart(stored);
    QCOMPARE(ProfileViewModel::timeText(hour, minute), opens);

    // The page asks for the picker at the same place.
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    waitTask(vm._savePrefs(prefsWith("reminderTime", stored.toStdString())));
    // The spy has to exist before the call. The signal is expected during pickReminderTime itself,
    // which is why the count is checked at once and not with QTRY_COMPARE.
    QSignalSpy asked(&vm, &ProfileViewModel::timePickerRequested);
    vm.pickReminderTime();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().first().toString(), opens);
}

// Follows one time through each place it must reach: the stored preference, the view model's text,
// the subtitle and the planning hook, which receives the padded "07:05" and not the raw 7 and 5.
void TestProfileViewModels::chosenTimeIsWrittenPaddedAndPlanned() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    waitTask(vm._chooseReminderTime(7, 5));
    QCOMPARE(f.set().prefs().reminderTime(), QStringLiteral("07:05"));
    QCOMPARE(vm.reminderTime(), QStringLiteral("07:05"));
    QVERIFY(vm.remindersSubtitle().startsWith(QStringLiteral("Daily at 07:05 if you haven't opened the app")));
    QCOMPARE(f.hookLog, QStringList{QStringLiteral("plan 07:05")});

    // The switch: off cancels, on asks for the permission and plans at the stored time.
    f.hookLog.clear();
    waitTask(vm._setReminders(false));
    QVERIFY(!vm.remindersOn());
    // The switch is kept in the device's preferences, not in the settings record. Comparing with
    // an optional holding false also tells an explicit "off" from a key that was never written,
    // which would be an empty optional.
    QCOMPARE(f.prefs.getBool(QStringLiteral("reminders_enabled")), std::optional(false));
    waitTask(vm._setReminders(true));
    QVERIFY(vm.remindersOn());
    // The order matters here: the permission is requested before the reminder is planned. The time
    // is the one chosen earlier, so switching off did not erase it.
    QCOMPARE(f.hookLog, (QStringList{"cancel", "permission", "plan 07:05"}));
}

// The name shown and the wallets offered follow different rules. An archived wallet that is
// already the default keeps its name on the page, yet it is not among the choices; an id that
// matches no wallet reads the same as no id.
void TestProfileViewModels::defaultWallet_data() {
    QTest::addColumn<QString>("stored"); // "missing", "none", "archived", "active"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("no id stored") << "none" << "The first wallet" << QStringList{"Cash", "M-Pesa"};
    QTest::newRow("id of no wallet") << "missing" << "The first wallet" << QStringList{"Cash", "M-Pesa"};
    QTest::newRow("archived wallet") << "archived" << "Old bank" << QStringList{"Cash", "M-Pesa"};
    QTest::newRow("active wallet") << "active" << "M-Pesa" << QStringList{"Cash", "M-Pesa"};
}

void TestProfileViewModels::defaultWallet() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, offered);
    ProfileFixture f;
    QVERIFY(f.signInServer());
    f.save(QStringLiteral("wallets"), walletMap("Cash"));
    const QString mpesa = f.save(QStringLiteral("wallets"), walletMap("M-Pesa"));
    const QString old = f.save(QStringLiteral("wallets"), walletMap("Old bank", true));
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    // The word in the row is turned into a real id only here, because the ids exist only after the
    // wallets are saved. For "none" the id stays empty and nothing is saved, so that row runs
    // without any settings record.
    const QString id = stored == QLatin1String("missing")    ? QStringLiteral("w-gone")
                       : stored == QLatin1String("archived") ? old
                       : stored == QLatin1String("active")   ? mpesa
                                                             : QString();
    if (!id.isEmpty()) waitTask(vm._savePrefs(prefsWith("defaultWalletSyncId", id.toStdString())));
    QCOMPARE(vm.defaultWalletName(), shown);
    QStringList names;
    for (const QVariant& row : vm.walletOptions()) names << row.toMap().value(QStringLiteral("name")).toString();
    // Sorted so that the check covers which wallets are offered, not their order.
    names.sort();
    QCOMPARE(names, offered);
    // Three wallets were saved, one of them archived, and the menu counts two.
    QCOMPARE(vm.menuRows().first().toMap().value(QStringLiteral("subtitle")).toString(), QStringLiteral("2 wallets"));
}

// Stored days run from 1 for Monday to 7 for Sunday, while the picker has three entries: 0 Monday,
// 1 Sunday, 2 Saturday. A stored 3 has no entry and shows as 0; a stored 9 is clamped to 7 and so
// shows as 1.
void TestProfileViewModels::weekStart_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("Monday") << 1 << 0;
    QTest::newRow("Wednesday shows Monday") << 3 << 0;
    QTest::newRow("Saturday") << 6 << 2;
    QTest::newRow("Sunday") << 7 << 1;
    QTest::newRow("9 is clamped to Sunday") << 9 << 1;
}

void TestProfileViewModels::weekStart() {
    QFETCH(int, stored);
    QFETCH(int, index);
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    waitTask(vm._savePrefs(prefsWith("firstDayOfWeek", stored)));
    QCOMPARE(vm.weekIndex(), index);
    // Shown only: the stored number stays until the user picks an entry.
    QCOMPARE(f.settingsRows().first().data.toJson()["firstDayOfWeek"].get<int>(), stored);
    // Entry 2 is Saturday, stored as 6. setWeekStart returns before the save has ended, so the
    // result is polled. In the Saturday row the value is 6 already and the poll passes at once.
    vm.setWeekStart(2);
    QTRY_COMPARE(f.set().prefs().firstDayOfWeek(), 6);
}

void TestProfileViewModels::menuCountsAndDemoHides() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    QVERIFY(!vm.demo());
    QCOMPARE(vm.name(), QStringLiteral("Amina Otieno"));
    QCOMPARE(vm.userLine(), QStringLiteral("amina"));
    QVERIFY(vm.deleteShown());
    QCOMPARE(vm.signOutText(), QStringLiteral("Sign out"));
    const QVariantList rows = vm.menuRows();
    QCOMPARE(rows.size(), 11);
    // Asks for the menu anew on each call. The list in rows is a snapshot from before the wallet
    // was saved and would go on saying "0 wallets". A row without a subtitle key also gives an
    // empty string here, because an invalid QVariant converts to one.
    auto subtitle = [&](int i) { return vm.menuRows()[i].toMap().value(QStringLiteral("subtitle")).toString(); };
    QCOMPARE(subtitle(0), QStringLiteral("0 wallets"));
    QCOMPARE(subtitle(3), QString());
    QCOMPARE(subtitle(4), QString());
    QCOMPARE(subtitle(5), QString());
    QCOMPARE(subtitle(8), QStringLiteral("Post M-Pesa & bank messages"));
    f.save(QStringLiteral("wallets"), walletMap("Cash"));
    QCOMPARE(subtitle(0), QStringLiteral("1 wallets"));
    QCOMPARE(rows[10].toMap().value(QStringLiteral("page")).toString(), QStringLiteral("DataScreen.qml"));
    QVERIFY(!vm.biometricsShown()); // no fingerprint reader until the app lock fills its hook

    // The demo runs in a second application beside the first, with its own fake server and
    // records. It hides the deletion and changes the user line and the sign-out text.
    ProfileFixture demo;
    QVERIFY(demo.signInDemo());
    test::StartedPage<ProfileViewModel> d(demo.services(), demo.ui());
    QVERIFY(d.demo());
    QCOMPARE(d.userLine(), QStringLiteral("Offline demo - nothing leaves this device"));
    QVERIFY(!d.deleteShown());
    QCOMPARE(d.signOutText(), QStringLiteral("Leave the demo"));
}

void TestProfileViewModels::smsQuestionDeclinedSavesNothing() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    // Signing in has already synchronised, so the requests are counted from here and not from
    // zero.
    const int syncs = f.server.requestsTo(QStringLiteral("/v1/sync")).size();
    // Started and not waited for: the task stops at its question, and waitTask would never return
    // because nobody could answer.
    auto running = start(vm._setSmsSync(true));
    QTRY_COMPARE(f.questions.size(), 1);
    QCOMPARE(f.questions.first().title, QStringLiteral("Sync SMS messages?"));
    QCOMPARE(f.questions.first().action, QStringLiteral("Sync them"));
    QVERIFY(!f.questions.first().destructive);
    f.answer(false);
    QTRY_VERIFY(running->done);
    QVERIFY(!vm.smsSync());
    // Declining must not even create the settings record; a row holding smsSync as false would
    // fail here as well.
    QVERIFY(f.settingsRows().isEmpty());
    QVERIFY(f.toasts.isEmpty());
    QCOMPARE(f.server.requestsTo(QStringLiteral("/v1/sync")).size(), syncs);

    // Yes: saved, then a full synchronisation from no cursor.
    auto again = start(vm._setSmsSync(true));
    // The count is 1 again and not 2, because answer() takes the question it answers off the list.
    QTRY_COMPARE(f.questions.size(), 1);
    f.answer(true);
    QTRY_VERIFY(again->done);
    QVERIFY(vm.smsSync());
    const QList<SeenRequest> sent = f.server.requestsTo(QStringLiteral("/v1/sync"));
    QVERIFY(sent.size() > syncs);
    // A missing "since" and a null one are both accepted as no cursor, which makes the run a full
    // one. An ordinary run after the sign-in would not show that the earlier messages are sent
    // too.
    QVERIFY(!sent.last().json().contains("since") || sent.last().json()["since"].is_null());
    QCOMPARE(f.toasts.last(), QStringLiteral("SMS messages now sync to your account."));
}

// The question depends on what is left after the sign-out's own synchronisation, not on what was
// pending before it. Both server rows start with two pending changes, and only the one whose run
// fails is asked.
void TestProfileViewModels::signOutWithPendingChanges_data() {
    QTest::addColumn<QString>("account"); // "failing", "sending", "demo"
    QTest::addColumn<bool>("asked");
    QTest::newRow("the sync fails") << "failing" << true;
    QTest::newRow("the sync sends everything") << "sending" << false;
    QTest::newRow("the demo") << "demo" << false;
}

void TestProfileViewModels::signOutWithPendingChanges() {
    QFETCH(QString, account);
    QFETCH(bool, asked);
    ProfileFixture f;
    const bool demo = account == QLatin1String("demo");
    QVERIFY(demo ? f.signInDemo() : f.signInServer());
    // Without this an automatic run could send the two wallets before the sign-out starts, and the
    // failing row would have nothing left to ask about.
    waitTask(f.sync().setAuto(false)); // the changes wait for the sign-out's run
    f.save(QStringLiteral("wallets"), walletMap("Cash"));
    f.save(QStringLiteral("wallets"), walletMap("Bank"));
    if (!demo) QCOMPARE(f.set().pendingChanges(), 2);
    // Armed only after the sign-in, whose first synchronisation would otherwise use up the
    // failure. The server's message is later expected inside the question.
    if (account == QLatin1String("failing"))
        f.records.failNext(FakeReply::json(409, jsonOf("{'success':false,'message':'Sync failed.'}")), false);
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    const int syncs = f.server.requestsTo(QStringLiteral("/v1/sync")).size();
    auto leaving = start(vm._signOut(vm.demo()));
    if (asked) {
        QTRY_COMPARE(f.questions.size(), 1);
        const Question q = f.questions.first();
        QCOMPARE(q.title, QStringLiteral("Sign out with unsynced changes?"));
        // The 2 is the pair of wallets saved above, and the brackets hold the server's own text
        // with its full stop, hence the ".)." in the middle.
        QCOMPARE(q.message, QStringLiteral("2 change(s) have not reached the server (Sync failed.). They stay on "
                                           "this device and sync when you sign in again with the same account."));
        QCOMPARE(q.action, QStringLiteral("Sign out"));
        QVERIFY(q.destructive);
        // While the question is open the account must still be signed in; the sign-out proper
        // waits for the answer.
        QVERIFY(f.signedIn());
        f.answer(true);
    }
    QTRY_VERIFY(leaving->done);
    QVERIFY(!leaving->error);
    QVERIFY(!f.signedIn());
    QVERIFY(f.questions.isEmpty());
    // The demo leaves without any request, whereas a server account must have tried at least one
    // run.
    if (demo) QCOMPARE(f.server.requestsTo(QStringLiteral("/v1/sync")).size(), syncs);
    else QVERIFY(f.server.requestsTo(QStringLiteral("/v1/sync")).size() > syncs);
}

void TestProfileViewModels::discardOneOfTwoIssues() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    // Set after the sign-in and limited to wallets. The refusal concerns single records: the run
    // itself still succeeds, as the value returned by syncNow below shows, and each refused record
    // becomes an issue.
    f.records.setRejecter([](const QString& kind, const OrderedJson&) -> std::optional<QString> {
        if (kind == QLatin1String("wallets")) return QStringLiteral("Duplicate name");
        return std::nullopt;
    });
    const QString cash = f.save(QStringLiteral("wallets"), walletMap("Cash"));
    const QString bank = f.save(QStringLiteral("wallets"), walletMap("Bank"));
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    QVERIFY(waitTask(f.sync().syncNow()).has_value());
    QCOMPARE(vm.issuesTitle(), QStringLiteral("2 record(s) not accepted"));
    QCOMPARE(vm.issues().size(), 2);
    const QVariantMap row = vm.issues().first().toMap();
    QVERIFY(row.value(QStringLiteral("title")).toString().endsWith(QStringLiteral(": Duplicate name")));
    QCOMPARE(row.value(QStringLiteral("subtitle")).toString(), QStringLiteral("wallets"));
    QVERIFY(vm.discardEnabled());

    // Found by id, because the order of the two issues is not promised. It is a copy, so it stays
    // valid when the status changes during the discard.
    SyncIssue issue;
    for (const SyncIssue& i : f.sync().status().issues)
        if (i.syncId == cash) issue = i;
    const int syncs = f.server.requestsTo(QStringLiteral("/v1/sync")).size();
    auto discarding = start(vm._discard(issue));
    QTRY_COMPARE(f.questions.size(), 1);
    QCOMPARE(f.questions.first().title, QStringLiteral("Discard this change?"));
    QCOMPARE(f.questions.first().message, QStringLiteral("The device copy is removed; the server keeps its version."));
    QCOMPARE(f.questions.first().action, QStringLiteral("Discard"));
    f.answer(true);
    QTRY_VERIFY(discarding->done);
    QVERIFY(!discarding->error);
    // Gone from the device without a tombstone; the other stays.
    QVERIFY(!f.set().record(QStringLiteral("wallets"), cash));
    QVERIFY(f.set().record(QStringLiteral("wallets"), bank));
    // The set in memory was checked just above; this reads the database itself, since a record
    // removed only from memory would come back at the next load.
    const auto rows = waitTask(f.data().db()->loadAll());
    QVERIFY(std::none_of(rows.begin(), rows.end(), [&](const StoredRecord& r) {
        return r.data.syncIdString() == cash;
    }));
    // Then the full run from no cursor, which sends only the other record.
    const QList<SeenRequest> sent = f.server.requestsTo(QStringLiteral("/v1/sync"));
    // Exactly one more request: the discard starts a single run, not one for the removal and
    // another for the reload.
    QCOMPARE(sent.size(), syncs + 1);
    const OrderedJson body = sent.last().json();
    // The contains test has to come first. The body is const, and reading a missing key of a const
    // JSON object with square brackets is undefined behaviour.
    QVERIFY(!body.contains("since") || body["since"].is_null());
    // Bank was refused before, but it is still on the device and unsent, so it goes out again.
    // Cash must be missing, or the discard would have been undone by its own run.
    QCOMPARE(body["changes"]["wallets"].size(), 1u);
    QCOMPARE(QString::fromStdString(body["changes"]["wallets"][0]["syncId"].get<std::string>()), bank);
}

// A hold has one owner at a time: the second hold() answers false. While it lasts, syncNow ends
// without a value and without a request, and the discard button is off. Whoever holds must
// release, or no later run can start.
void TestProfileViewModels::noRunStartsWhileHeld() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    const int syncs = f.server.requestsTo(QStringLiteral("/v1/sync")).size();
    QVERIFY(f.sync().hold());
    QVERIFY(!f.sync().hold());
    QVERIFY(!vm.discardEnabled());
    QCOMPARE(waitTask(f.sync().syncNow()), std::nullopt);
    QCOMPARE(f.server.requestsTo(QStringLiteral("/v1/sync")).size(), syncs);
    f.sync().release();
    QVERIFY(vm.discardEnabled());
    QVERIFY(waitTask(f.sync().syncNow()).has_value());
}

void TestProfileViewModels::discardWaitsForARunningSync() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    f.records.setRejecter([](const QString&, const OrderedJson&) -> std::optional<QString> {
        return QStringLiteral("Refused");
    });
    const QString cash = f.save(QStringLiteral("wallets"), walletMap("Cash"));
    QVERIFY(waitTask(f.sync().syncNow()).has_value());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    // Copied before the next run begins, because that run replaces the status it came from.
    const SyncIssue issue = f.sync().status().issues.first();

    // Requests now stay unanswered until releaseAnswers, which keeps the run open for as long as
    // the checks below need it.
    f.server.holdAnswers();
    // The controller is a parameter and not a capture on purpose. The lambda object is gone at the
    // end of this statement, and a capture would go with it, while parameters live on in the
    // coroutine's frame. The wrapper also drops syncNow's result, since start takes a task without
    // one.
    auto run = start([](SyncController& sync) -> QCoro::Task<> {
        auto running = sync.syncNow();
        co_await running;
    }(f.sync()));
    QTRY_VERIFY(f.sync().status().running);
    QVERIFY(!vm.discardEnabled());
    // The button's method checks for a running synchronisation and asks nothing, whereas _discard
    // below is called directly and gets past that check, as a question opened before the run
    // would.
    vm.discard(0); // the button does nothing while a run goes on
    QVERIFY(f.questions.isEmpty());

    // Asked before the run: the purge waits for the run's end.
    auto discarding = start(vm._discard(issue));
    QTRY_COMPARE(f.questions.size(), 1);
    f.answer(true);
    // Gives waiting events one turn, so a purge that did not wait for the run would have happened
    // by now and the next check would catch it.
    QTest::qWait(0);
    QVERIFY(f.set().record(QStringLiteral("wallets"), cash));
    f.server.releaseAnswers();
    QTRY_VERIFY(run->done);
    QTRY_VERIFY(discarding->done);
    QVERIFY(!discarding->error);
    QVERIFY(!f.set().record(QStringLiteral("wallets"), cash));
    // The hold taken for the purge has to be given back, or every later syncNow would end without
    // a value.
    QVERIFY(!f.sync().held());
}

void TestProfileViewModels::discardWithNoAccountOpen() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    test::StartedPage<ProfileViewModel> vm(f.services(), f.ui());
    waitTask(f.auth().signOut());
    // The issue is written by hand: a kind, an id, a message and no further value. The question
    // still comes first, and the missing account shows only after the yes.
    auto discarding = start(vm._discard(SyncIssue{QStringLiteral("wallets"), QStringLiteral("w-1"),
                                                  QStringLiteral("Refused"), std::nullopt}));
    QTRY_COMPARE(f.questions.size(), 1);
    f.answer(true);
    QTRY_VERIFY(discarding->done);
    QVERIFY(discarding->error);
    // The task keeps its exception in Started, so it is thrown again here to check its type and
    // text. An exception of another type is not caught and fails the test.
    try {
        std::rethrow_exception(discarding->error);
    } catch (const StateError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("No account is open."));
    }
    // The failure must not leave the controller held, or synchronisation would stay blocked after
    // the next sign-in.
    QVERIFY(!f.sync().held());
}

// A new password needs 8 characters, with a letter from A to Z and a digit among them. Four
// accented letters and "1234" make 8 but hold no such letter. Blanks are neither trimmed nor
// ignored: " abc 12 " is 8 characters with its blanks, and a trailing blank in the repetition
// makes it differ. Whether the current password is right, or the same as the new one, is left to
// the server.
void TestProfileViewModels::passwordChecks_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("error"); // "" when it is sent
    const QString weak = QStringLiteral("Use at least 8 characters with letters and numbers.");
    QTest::newRow("8 letters, no digit") << "old" << "abcdefgh" << "abcdefgh" << weak;
    QTest::newRow("7 with letters and digits") << "old" << "abc1234" << "abc1234" << weak;
    QTest::newRow("digits only") << "old" << "12345678" << "12345678" << weak;
    QTest::newRow("letters outside A to Z") << "old" << "\u00E9\u00E9\u00E9\u00E91234" << "\u00E9\u00E9\u00E9\u00E91234" << weak;
    QTest::newRow("repetition differs") << "old" << "abcd1234" << "abcd1235" << "The new passwords do not match.";
    QTest::newRow("repetition with a blank") << "old" << "abcd1234" << "abcd1234 " << "The new passwords do not match.";
    QTest::newRow("8 with a letter and a digit") << "old" << "abcd1234" << "abcd1234" << "";
    QTest::newRow("blanks count and are sent") << "old" << " abc 12 " << " abc 12 " << "";
    QTest::newRow("same as the current one") << "abcd1234" << "abcd1234" << "abcd1234" << "";
    QTest::newRow("empty current password") << "" << "abcd1234" << "abcd1234" << "";
}

void TestProfileViewModels::passwordChecks() {
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, repeat);
    QFETCH(QString, error);
    ProfileFixture f;
    QVERIFY(f.signInServer());
    // The answer is ready even in rows that must fail, so an empty request list there proves that
    // the check stopped the submission and not that the server was missing.
    f.server.reply("POST", QStringLiteral("/v1/auth/change-password"), FakeReply::envelope(FakeServer::sampleMe()));
    ChangePasswordViewModel vm(f.services());
    vm.setCurrent(current);
    vm.setFresh(fresh);
    vm.setRepeat(repeat);
    waitTask(vm._submit());
    QCOMPARE(vm.errorText(), error);
    QVERIFY(!vm.busy());
    const QList<SeenRequest> sent = f.server.requestsTo(QStringLiteral("/v1/auth/change-password"));
    if (!error.isEmpty()) {
        QVERIFY(sent.isEmpty());
        return;
    }
    QCOMPARE(sent.size(), 1);
    const OrderedJson body = sent.first().json();
    QCOMPARE(QString::fromStdString(body["currentPassword"].get<std::string>()), current);
    QCOMPARE(QString::fromStdString(body["newPassword"].get<std::string>()), fresh);
}

// A change opened from the Account tab returns to the page beneath it. A forced one has no page
// beneath, so it ends on the account's start page: /home, or /admin for an administrator.
void TestProfileViewModels::passwordChangeLeaves_data() {
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QString>("endsOn");
    QTest::newRow("from the Account tab") << true << false << "/account";
    QTest::newRow("forced") << false << false << "/home";
    QTest::newRow("forced, administrator") << false << true << "/admin";
}

void TestProfileViewModels::passwordChangeLeaves() {
    QFETCH(bool, pushed);
    QFETCH(bool, administrator);
    QFETCH(QString, endsOn);
    ProfileFixture f;
    OrderedJson me = FakeServer::sampleMe();
    me["isAdministrator"] = administrator;
    me["mustChangePassword"] = !pushed;
    QVERIFY(f.signInServer(me));
    // Only this row navigates by hand. In the forced rows the sign-in itself must already have led
    // to the password page, which the location check below confirms.
    if (pushed) {
        f.router().go(QStringLiteral("/account"));
        f.router().push(QStringLiteral("/change-password"));
    }
    QCOMPARE(f.router().location(), QStringLiteral("/change-password"));
    // The server answers with the whole account, now with the flag cleared. The forced rows depend
    // on it, since that flag is what sent them to this page.
    OrderedJson changed = me;
    changed["mustChangePassword"] = false;
    f.server.reply("POST", QStringLiteral("/v1/auth/change-password"), FakeReply::envelope(changed));
    ChangePasswordViewModel vm(f.services());
    vm.setCurrent(QStringLiteral("old-pass"));
    vm.setFresh(QStringLiteral("abcd1234"));
    vm.setRepeat(QStringLiteral("abcd1234"));
    waitTask(vm._submit());
    QCOMPARE(vm.errorText(), QString());
    QTRY_COMPARE(f.router().location(), endsOn);
    // One location left means that the password page is gone from the stack and not merely
    // covered, so going back cannot reopen it.
    QCOMPARE(f.router().locations().size(), 1);
}

// A 400 is shown on the page itself: no toast, no sign-out, and busy is cleared so that the user
// can try again.
void TestProfileViewModels::passwordRefusalShowsItsMessage() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    OrderedJson refusal = OrderedJson::object();
    refusal["success"] = false;
    refusal["message"] = "The current password is wrong.";
    f.server.reply("POST", QStringLiteral("/v1/auth/change-password"), FakeReply::json(400, refusal));
    ChangePasswordViewModel vm(f.services());
    vm.setCurrent(QStringLiteral("wrong"));
    vm.setFresh(QStringLiteral("abcd1234"));
    vm.setRepeat(QStringLiteral("abcd1234"));
    waitTask(vm._submit());
    QCOMPARE(vm.errorText(), QStringLiteral("The current password is wrong."));
    QVERIFY(!vm.busy());
    QVERIFY(f.signedIn());
    QVERIFY(f.toasts.isEmpty());
    // The fields stay for another try, and are emptied when the page closes.
    QCOMPARE(vm.fresh(), QStringLiteral("abcd1234"));
    vm.clearFields();
    QCOMPARE(vm.current(), QString());
    QCOMPARE(vm.fresh(), QString());
    QCOMPARE(vm.repeat(), QString());
}

void TestProfileViewModels::secretsAreMaskedInFailures() {
    const auto failure = std::make_exception_ptr(std::runtime_error("write failed for body abcd1234 with token-1"));
    const QString described = ErrorReporter::describe(withoutSecrets(failure, {"abcd1234", "", "token-1"}));
    QVERIFY(!described.contains(QStringLiteral("abcd1234")));
    QVERIFY(!described.contains(QStringLiteral("token-1")));
    QVERIFY(described.contains(QStringLiteral("write failed for body")));
    // Without a secret in it the failure itself goes on.
    const auto plain = std::make_exception_ptr(std::logic_error("disk full"));
    // Two exception pointers are equal only when they refer to the same exception object, so a
    // failure that needs no masking keeps its type as well as its text.
    QCOMPARE(withoutSecrets(plain, {"abcd1234"}), plain);
}

void TestProfileViewModels::deletionBodies_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("body");
    QTest::newRow("Other, blank note, no password")
        << "Other" << "" << "" << "{'reason':'Other','details':null,'password':null}";
    // A note of nothing but blanks is sent as null and not as an empty string.
    QTest::newRow("note of blanks only") << "Privacy concerns" << "   \n " << ""
                                         << "{'reason':'Privacy concerns','details':null,'password':null}";
    // The note loses its outer blanks while the password keeps them, since they may belong to it.
    // The expected bodies use single quotes as JSON quotes, so the apostrophe is written as an
    // escape that the parser turns back.
    QTest::newRow("note trimmed, password as typed")
        << "It's too hard to use" << "  Too many taps  " << " pass word1 "
        << "{'reason':'It\\u0027s too hard to use','details':'Too many taps','password':' pass word1 '}";
}

void TestProfileViewModels::deletionBodies() {
    QFETCH(QString, reason);
    QFETCH(QString, details);
    QFETCH(QString, password);
    QFETCH(QString, body);
    ProfileFixture f;
    QVERIFY(f.signInServer());
    OrderedJson answer = OrderedJson::object();
    answer["deleteAfter"] = "2026-12-25T10:00:00Z";
    f.server.reply("POST", QStringLiteral("/v1/auth/delete-account"), FakeReply::envelope(answer));
    DeleteAccountViewModel vm(f.services());
    vm.setReason(reason);
    vm.setDetails(details);
    vm.setPassword(password);
    auto deleting = start(vm._delete());
    QTRY_COMPARE(f.questions.size(), 1);
    const Question q = f.questions.first();
    QCOMPARE(q.title, QStringLiteral("Delete your account?"));
    QCOMPARE(q.message, QStringLiteral("You'll be signed out on every device. Sign in within 10 days if you change your mind."));
    QCOMPARE(q.action, QStringLiteral("Delete"));
    QCOMPARE(q.cancel, QStringLiteral("Keep it"));
    QVERIFY(q.destructive);
    f.answer(true);
    QTRY_VERIFY(deleting->done);
    QVERIFY(!deleting->error);
    const QList<SeenRequest> sent = f.server.requestsTo(QStringLiteral("/v1/auth/delete-account"));
    QCOMPARE(sent.size(), 1);
    const OrderedJson seen = sent.first().json();
    // Compares the whole body, so an extra key fails too, and so does a null that was left out. On
    // failure the body that was sent is printed.
    QVERIFY2(seen == jsonOf(body.toUtf8().constData()), seen.dump().c_str());
    QVERIFY(!f.signedIn());
    // The log holds this entry alone: the deletion resets the app lock and does not call the hook
    // that cancels reminders.
    QCOMPARE(f.hookLog, QStringList{QStringLiteral("lock reset")});
    QVERIFY(!vm.busy());
}

// One view model goes through three attempts: no reason, a declined question and a refusal by the
// server. Each must leave it idle, because the next attempt starts from there.
void TestProfileViewModels::deletionAsksFirst() {
    ProfileFixture f;
    QVERIFY(f.signInServer());
    DeleteAccountViewModel vm(f.services());
    QCOMPARE(vm.reasons().size(), 7);
    QCOMPARE(vm.reasons().first(), QStringLiteral("I don't use it anymore"));
    QCOMPARE(vm.reasons().last(), QStringLiteral("Other"));
    // No reason: the message, no question.
    waitTask(vm._delete());
    // waitTask was enough for this attempt because the missing reason ends it before any question
    // opens.
    QCOMPARE(vm.errorText(), QStringLiteral("Choose a reason."));
    QVERIFY(f.questions.isEmpty());
    // "Keep it": nothing sent, not busy.
    vm.setReason(QStringLiteral("Other"));
    auto deleting = start(vm._delete());
    QTRY_COMPARE(f.questions.size(), 1);
    f.answer(false);
    QTRY_VERIFY(deleting->done);
    QVERIFY(!vm.busy());
    QVERIFY(f.server.requestsTo(QStringLiteral("/v1/auth/delete-account")).isEmpty());
    QVERIFY(f.signedIn());
    // A refusal shows the server's message and keeps the account.
    OrderedJson refusal = OrderedJson::object();
    refusal["success"] = false;
    refusal["message"] = "Wrong password.";
    f.server.reply("POST", QStringLiteral("/v1/auth/delete-account"), FakeReply::json(400, refusal));
    // The reason chosen for the declined attempt is still set, so this one gets as far as the
    // request.
    auto refused = start(vm._delete());
    QTRY_COMPARE(f.questions.size(), 1);
    f.answer(true);
    QTRY_VERIFY(refused->done);
    QCOMPARE(vm.errorText(), QStringLiteral("Wrong password."));
    QVERIFY(!vm.busy());
    QVERIFY(f.signedIn());
}

void TestProfileViewModels::supportPageOffline() {
    ProfileFixture f;
    // Registered before the view model is built, because building it already starts the load.
    // Nobody is signed in: the page has to work without an account.
    f.server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::text(503, "down"));
    CoffeeViewModel vm(f.services());
    // Loaded becomes true after a failed request as well. It means the attempt is over, and the
    // page then shows its built-in text and hides what it has no address for.
    QTRY_VERIFY(vm.loaded());
    QCOMPARE(vm.message(), CoffeeViewModel::builtInMessage);
    QVERIFY(!vm.paypalShown());
    QCOMPARE(vm.paypalEmail(), QString());
    QCOMPARE(vm.supportEmail(), QString());
    QVERIFY(f.toasts.isEmpty());
    // A broken answer gives the same empty map.
    f.server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::text(200, "{not json", "application/json"));
    QVERIFY(waitTask(AppInfo::load(f.services())).values.isEmpty());
}

void TestProfileViewModels::supportPageWithAppInfo() {
    ProfileFixture f;
    f.server.reply("GET", QStringLiteral("/v1/app-info"),
                   FakeReply::envelope(jsonOf("{'coffeeMessage':'','paypalUrl':'','paypalEmail':'pay@example.com',"
                                              "'supportEmail':'help@example.com','playStoreUrl':null}")));
    // Has to be in place before contactSupport, or the mail address would be handed to the
    // system's mail program.
    UrlCatcher caught({QStringLiteral("mailto")});
    CoffeeViewModel vm(f.services());
    QTRY_VERIFY(vm.loaded());
    QVERIFY(!f.server.requestsTo(QStringLiteral("/v1/app-info")).first().hasHeader("Authorization"));
    QCOMPARE(vm.message(), CoffeeViewModel::builtInMessage); // an empty text counts as missing
    QVERIFY(!vm.paypalShown());
    QCOMPARE(vm.paypalEmail(), QStringLiteral("pay@example.com"));
    vm.copyPaypalEmail();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pay@example.com"));
    QCOMPARE(f.toasts, QStringList{QStringLiteral("PayPal email copied")});
    vm.contactSupport();
    QTRY_COMPARE(caught.seen.size(), 1);
    const QUrl mail = caught.seen.first();
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QStringLiteral("help@example.com"));
    // The subject travels percent-encoded in the address, so it is decoded fully before the
    // comparison.
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Elmaro: Vendimo"));
}

void TestProfileViewModels::ratingOpensTheStore_data() {
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("opened"); // "" for the built-in address
    QTest::newRow("server's store page") << "{'playStoreUrl':'https://store.example/elmaro'}"
                                         << "https://store.example/elmaro";
    QTest::newRow("empty store page") << "{'playStoreUrl':''}" << "";
    QTest::newRow("no store page") << "{}" << "";
    QTest::newRow("offline") << "" << "";
}

void TestProfileViewModels::ratingOpensTheStore() {
    QFETCH(QString, info);
    QFETCH(QString, opened);
    ProfileFixture f;
    // Offline is played as a 500, and rating must still open the built-in store page instead of
    // failing.
    if (info.isEmpty()) f.server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::text(500, "down"));
    else f.server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::envelope(jsonOf(info.toUtf8().constData())));
    UrlCatcher caught({QStringLiteral("https")});
    waitTask(rateApp(f.services()));
    // Checked without polling: the task returned by rateApp covers both the request for the
    // address and the opening.
    QCOMPARE(caught.seen.size(), 1);
    QCOMPARE(caught.seen.first().toString(), opened.isEmpty() ? AppInfo::builtInStoreUrl() : opened);
}

void TestProfileViewModels::serverAddressesOpenOnlyOnTheWeb_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    for (const char* key : {"paypalUrl", "playStoreUrl"}) {
        const QString k = QString::fromLatin1(key);
        QTest::addRow("%s https", key) << k << QStringLiteral("https://pay.example/elmaro?x=1") << true;
        QTest::addRow("%s http", key) << k << QStringLiteral("http://pay.example/elmaro") << true;
        QTest::addRow("%s upper-case HTTPS", key) << k << QStringLiteral("HTTPS://pay.example/elmaro") << true;
        QTest::addRow("%s file", key) << k << QStringLiteral("file:///home/wanjiru/.ssh/id_ed25519") << false;
        QTest::addRow("%s network share", key) << k << QStringLiteral("smb://files.example/share/run.desktop") << false;
        QTest::addRow("%s script", key) << k << QStringLiteral("javascript:alert(document.cookie)") << false;
        QTest::addRow("%s another program", key) << k << QStringLiteral("steam://run/440") << false;
    }
}

void TestProfileViewModels::serverAddressesOpenOnlyOnTheWeb() {
    QFETCH(QString, key);
    QFETCH(QString, address);
    QFETCH(bool, opened);
    ProfileFixture f;
    OrderedJson info = OrderedJson::object();
    info[key.toStdString()] = address.toStdString();
    f.server.reply("GET", QStringLiteral("/v1/app-info"), FakeReply::envelope(info));
    // The refused schemes are caught too. Should one slip through, it is counted here and fails
    // the test instead of opening something on the machine that runs it.
    UrlCatcher caught({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("smb"),
                       QStringLiteral("javascript"), QStringLiteral("steam")});
    // QUrl gives the scheme in lower case, as the warning is expected to print it. The expectation
    // is set only for refused addresses, because ignoreMessage also fails a test whose message
    // never arrives.
    const QString scheme = QUrl(address).scheme();
    // The warning names the scheme and nothing more of the address.
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral(
                                               "Ignored an address from the server: its scheme \"%1\" is not http or https.")
                                                          .arg(scheme)));
    if (key == QLatin1String("paypalUrl")) {
        CoffeeViewModel vm(f.services());
        QTRY_VERIFY(vm.loaded());
        // The PayPal entry is shown even for an address that will be refused: the scheme is
        // checked on opening, not on loading.
        QVERIFY(vm.paypalShown());
        vm.openPaypal();
    } else {
        waitTask(rateApp(f.services()));
    }
    // Lets a queued opening arrive before the count, which matters most for the rows that expect
    // none.
    QCoreApplication::processEvents();
    QCOMPARE(caught.seen.size(), opened ? 1 : 0);
    // Compared as QUrl and not as text, so the upper-case scheme equals its lower-case form.
    if (opened) QCOMPARE(caught.seen.first(), QUrl(address));
}

// The tests need a GUI application object, among other things for the clipboard, so the main
// function without a GUI would not do here.
QTEST_MAIN(TestProfileViewModels)
#include "test_profile_view_models.moc"
