// The console's view models against the fake server: the overview's views and its pull-to-refresh that
// always ends, the users page's query (a blank search sends none, typing alone sends nothing, a chip
// tapped again loads again), the menus of the cards, the questions before suspending and removing admin
// rights, each change's PATCH, the creation and its refusal, and an expired session.

#include "admin_fixture.h"
#include "features/admin/admin_overview_view_model.h"
#include "features/admin/admin_users_view_model.h"

#include <QTest>
#include "wait_until.h"

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Loading the list and creating an account use the same path, so the requests are told apart by
// method. The order is kept: last() of the result is the newest load.
QList<SeenRequest> gets(const QList<SeenRequest>& requests) {
    QList<SeenRequest> out;
    for (const SeenRequest& r : requests)
        if (r.method == "GET") out << r;
    return out;
}
QList<SeenRequest> posts(const QList<SeenRequest>& requests) {
    QList<SeenRequest> out;
    for (const SeenRequest& r : requests)
        if (r.method == "POST") out << r;
    return out;
}
// Waits until the view is something other than "loading", be it "list", "empty" or "failed". It
// returns at once when no load is running, so a test that expects a later reload waits for the
// request count first and calls this after it.
bool settled(const AdminUsersViewModel& vm) {
    return elmaro::test::waitUntil([&] { return vm.view() != QLatin1String("loading"); });
}
// Loads once more and waits for that answer: whatever an earlier action sent went out before it.
bool drained(AdminFixture& f, AdminUsersViewModel& vm) {
    // Taken before load(), so that exactly one further GET marks the answer waited for. Callers
    // that count loads have to add this one.
    const qsizetype before = gets(f.usersRequests()).size();
    vm.load();
    return elmaro::test::waitUntil([&] { return gets(f.usersRequests()).size() == before + 1; }) && settled(vm);
}
// Gives -1 when no card has that email, so a test should check the row before it trusts a value
// read through it.
int rowOf(AdminUsersViewModel& vm, const QString& email) {
    const auto& users = vm.users()->users();
    for (int i = 0; i < users.size(); ++i)
        if (users[i].email == email) return i;
    return -1;
}
// Reads through the model's data() and roles, the way a QML delegate does, and not from the user
// object.
QVariant role(AdminUsersViewModel& vm, const QString& email, int r) {
    return vm.users()->data(vm.users()->index(rowOf(vm, email)), r);
}
} // namespace

// Each test builds its own AdminFixture, so replies, questions and toasts do not carry over. The
// view models load as soon as they are constructed: a reply meant for the first load must be set
// before that, and a test counting requests must first let that load settle.
class TestAdminViewModels : public QObject {
    Q_OBJECT
private slots:
    void overviewReads();
    void overviewFailureAndRefresh_data();
    void overviewFailureAndRefresh();
    void query_data();
    void query();
    void typingDoesNotLoad();
    void chipTappedAgainLoadsAgain();
    void listStates_data();
    void listStates();
    void menus_data();
    void menus();
    void entries_data();
    void entries();
    void noPatchWithoutAnId();
    void refusedChange();
    void create();
    void createDismissed();
    void refusedCreation_data();
    void refusedCreation();
    void expiredSession();
};

void TestAdminViewModels::overviewReads() {
    AdminFixture f;
    // Set before the view model exists, because its constructor already sends the request.
    f.server.reply("GET", QStringLiteral("/v1/admin/stats"),
                   FakeReply::envelope(jsonOf("{'users':{'total':9,'admins':1,'withGoogle':3,"
                                              "'signups':[{'count':0},{'count':5},{'count':10}]}}")));
    AdminOverviewViewModel vm(f.services());
    // The answer can arrive only once the event loop runs, so right after construction the first
    // load is surely still open. QTRY_COMPARE below runs the loop.
    QCOMPARE(vm.view(), QStringLiteral("loading"));
    QVERIFY(vm.refreshing());
    QTRY_COMPARE(vm.view(), QStringLiteral("ready"));
    QVERIFY(!vm.refreshing());
    QCOMPARE(vm.tiles().first().toMap().value("value").toString(), QStringLiteral("9"));
    QCOMPARE(vm.tiles().first().toMap().value("note").toString(), QStringLiteral("1 admin · 3 Google"));
    // The bars depend on the chart's width, which is set from outside. With 300 and three days
    // each slot is 100 wide, so the last bar starts at 200 + 1 = 201; the counts 0 and 10 give the
    // heights 4 and 86.
    vm.setChartWidth(300);
    const QVariantList bars = vm.bars();
    QCOMPARE(bars.size(), 3);
    QCOMPARE(bars[0].toMap().value("height").toDouble(), 4.0);
    QVERIFY(bars[0].toMap().value("zero").toBool());
    QCOMPARE(bars[2].toMap().value("height").toDouble(), 86.0);
    QCOMPARE(bars[2].toMap().value("x").toDouble(), 201.0);
    // Every request carries the administrator's token.
    const SeenRequest seen = f.server.requestsTo(QStringLiteral("/v1/admin/stats")).last();
    // A missing header becomes an empty value and fails the comparison.
    QCOMPARE(seen.header("Authorization").value_or(QByteArray()), QByteArray("Bearer token-1"));
}

void TestAdminViewModels::overviewFailureAndRefresh_data() {
    QTest::addColumn<FakeReply>("failure");
    QTest::addColumn<QString>("message");
    // A failure comes in two forms: an HTTP error status, and a 200 whose envelope says success is
    // false. Both must lead to the same view with the server's own message.
    QTest::newRow("refused") << FakeReply::json(422, jsonOf("{'success':false,'message':'Stats are down.'}"))
                             << "Stats are down.";
    QTest::newRow("refused in the envelope") << FakeReply::json(200, jsonOf("{'success':false,'message':'No.'}"))
                                             << "No.";
}

void TestAdminViewModels::overviewFailureAndRefresh() {
    QFETCH(FakeReply, failure);
    QFETCH(QString, message);
    AdminFixture f;
    f.server.reply("GET", QStringLiteral("/v1/admin/stats"), failure);
    AdminOverviewViewModel vm(f.services());
    QTRY_COMPARE(vm.view(), QStringLiteral("failed"));
    QCOMPARE(vm.errorText(), message);
    // If this flag stayed set, the pull-to-refresh indicator would go on turning after a failure.
    QVERIFY(!vm.refreshing());
    // The refresh after a failure ends and shows the answer.
    f.server.reply("GET", QStringLiteral("/v1/admin/stats"), FakeReply::envelope(jsonOf("{'data':{'goals':2}}")));
    // Waiting for the task itself means the view is final when it returns, so the checks after it
    // need no retry.
    waitTask(vm._reload());
    QCOMPARE(vm.view(), QStringLiteral("ready"));
    // Goals is the fifth data row, hence index 4.
    QCOMPARE(vm.dataRows().at(4).toMap().value("count").toString(), QStringLiteral("2"));
    // And a refresh that fails ends too.
    f.server.reply("GET", QStringLiteral("/v1/admin/stats"), failure);
    // The view was "ready" before this refresh; the failure replaces it, and the earlier numbers
    // do not hide the error.
    waitTask(vm._reload());
    QCOMPARE(vm.view(), QStringLiteral("failed"));
    QVERIFY(!vm.refreshing());
}

void TestAdminViewModels::query_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("query");
    // The expected text lists the parameters in the order they are sent: search, status, page. A
    // parameter without a value is left out, while the page goes along in every row.
    QTest::newRow("nothing") << "" << "" << "page=1";
    QTest::newRow("blanks send no search") << "   \t " << "" << "page=1";
    // Only the outer blanks go: "  ann lee " is sent as "ann lee", with the inner one kept. The
    // text is compared decoded, so the blank shows as it is.
    QTest::newRow("trimmed search") << "  ann lee " << "" << "search=ann lee&page=1";
    QTest::newRow("search and filter") << "ann" << "deletion_pending" << "search=ann&status=deletion_pending&page=1";
    QTest::newRow("filter only") << " " << "suspended" << "status=suspended&page=1";
}

void TestAdminViewModels::query() {
    QFETCH(QString, search);
    QFETCH(QString, filter);
    QFETCH(QString, query);
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    // The constructor's own load has to be over, or its GET could be counted as the one under
    // test.
    QVERIFY(settled(vm));
    vm.setSearchText(search);
    const qsizetype before = gets(f.usersRequests()).size();
    // pickChip loads by itself, so each branch sends exactly one request; calling load() after it
    // would send a second.
    if (filter.isEmpty()) vm.load();
    else vm.pickChip(filter);
    // Waits for the request to reach the server and not for the view, because the query is what is
    // compared.
    QVERIFY(elmaro::test::waitUntil([&] { return gets(f.usersRequests()).size() == before + 1; }));
    QStringList pairs;
    // The list is kept: a loop over a member of a temporary's element would read it after it is gone.
    const auto requests = gets(f.usersRequests());
    for (const auto& [key, value] : requests.last().query) pairs << key + QLatin1Char('=') + value;
    QCOMPARE(pairs.join(QLatin1Char('&')), query);
    QVERIFY(settled(vm));
}

void TestAdminViewModels::typingDoesNotLoad() {
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    const qsizetype before = gets(f.usersRequests()).size();
    vm.setSearchText(QStringLiteral("an"));
    vm.setSearchText(QStringLiteral("ann"));
    // The view would be "loading" here if setting the text had started a load.
    QCOMPARE(vm.view(), QStringLiteral("list"));
    // The next request is the search's own, and the only one.
    vm.load();
    QVERIFY(settled(vm));
    // Had the two changes of the text sent requests of their own, the count would have gone up by
    // 3.
    QTRY_COMPARE(gets(f.usersRequests()).size(), before + 1);
    // The search is the first parameter, and it holds the latest text, not the earlier "an".
    QCOMPARE(gets(f.usersRequests()).last().query.first().second, QStringLiteral("ann"));
}

void TestAdminViewModels::chipTappedAgainLoadsAgain() {
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    const qsizetype before = gets(f.usersRequests()).size();
    vm.pickChip(QStringLiteral("suspended"));
    // The first load ends before the second tap, so the two requests do not overlap and both can
    // be counted.
    QVERIFY(settled(vm));
    vm.pickChip(QStringLiteral("suspended"));
    // The second tap does not switch the chip off: the filter stays as it was.
    QCOMPARE(vm.filter(), QStringLiteral("suspended"));
    QVERIFY(settled(vm));
    // Two taps, two loads, though the filter changed only once.
    QTRY_COMPARE(gets(f.usersRequests()).size(), before + 2);
    const QList<SeenRequest> seen = gets(f.usersRequests()).mid(before);
    QCOMPARE(seen.size(), 2);
    for (const SeenRequest& r : seen) QCOMPARE(r.rawQuery, QStringLiteral("status=suspended&page=1"));
    // "All" clears the filter.
    vm.pickChip(QString());
    // The chip "All" is the empty filter, and an empty filter sends no status at all.
    QCOMPARE(vm.filter(), QString());
    QVERIFY(settled(vm));
    QTRY_COMPARE(gets(f.usersRequests()).last().rawQuery, QStringLiteral("page=1"));
}

void TestAdminViewModels::listStates_data() {
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("error");
    QTest::newRow("list") << FakeReply::envelope(sampleUsers()) << "list" << "";
    QTest::newRow("empty") << FakeReply::envelope(jsonOf("{'users':[]}")) << "empty" << "";
    // A malformed list reads as no users, so the page shows "empty" and not an error.
    QTest::newRow("users not a list") << FakeReply::envelope(jsonOf("{'users':5}")) << "empty" << "";
    // This body has no 'success' key; the status 503 alone makes it a failure, and its message is
    // still shown.
    QTest::newRow("failed") << FakeReply::json(503, jsonOf("{'message':'Try later.'}")) << "failed" << "Try later.";
}

void TestAdminViewModels::listStates() {
    QFETCH(FakeReply, answer);
    QFETCH(QString, view);
    QFETCH(QString, error);
    AdminFixture f;
    f.server.reply("GET", QStringLiteral("/v1/admin/users"), answer);
    AdminUsersViewModel vm(f.services());
    QCOMPARE(vm.view(), QStringLiteral("loading"));
    QVERIFY(settled(vm));
    QCOMPARE(vm.view(), view);
    // The error text is compared in every row, so it must be empty when the load went well.
    QCOMPARE(vm.errorText(), error);
}

void TestAdminViewModels::menus_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("hasMenu");
    QTest::addColumn<QString>("statusEntry");
    QTest::addColumn<QString>("adminEntry");
    QTest::newRow("no status reads as active") << "ann@x.io" << true << "Suspend" << "Make admin";
    QTest::newRow("suspended administrator") << "ben@x.io" << true << "Reactivate" << "Remove admin";
    QTest::newRow("deleted") << "cy@x.io" << false << "Suspend" << "Make admin";
    QTest::newRow("deletion pending") << "dee@x.io" << true << "Reactivate" << "Make admin";
    QTest::newRow("one's own card") << "amina@x.io" << false << "Suspend" << "Remove admin";
    QTest::newRow("without an id") << "none@x.io" << false << "Suspend" << "Make admin";
}

void TestAdminViewModels::menus() {
    QFETCH(QString, email);
    QFETCH(bool, hasMenu);
    QFETCH(QString, statusEntry);
    QFETCH(QString, adminEntry);
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    // With row -1 the role could come back as an empty variant, which reads as false, and a row
    // expecting no menu would pass without its card.
    QVERIFY(rowOf(vm, email) >= 0);
    QCOMPARE(role(vm, email, AdminUsersModel::HasMenuRole).toBool(), hasMenu);
    QCOMPARE(role(vm, email, AdminUsersModel::StatusEntryRole).toString(), statusEntry);
    QCOMPARE(role(vm, email, AdminUsersModel::AdminEntryRole).toString(), adminEntry);
    // What the entries do on cards that have a menu is covered by entries().
    if (hasMenu) return;
    // A card without a menu sends nothing, whatever reaches the view model.
    vm.choose(rowOf(vm, email), QStringLiteral("status"));
    vm.choose(rowOf(vm, email), QStringLiteral("admin"));
    // That nothing was sent cannot be waited for directly. Once a later load has been answered, a
    // PATCH sent by the two calls above would have been recorded.
    QVERIFY(drained(f, vm));
    QVERIFY(f.questions.isEmpty());
    QVERIFY(f.patches().isEmpty());
}

// An empty path means that no PATCH is expected, as when the question is declined. The column yes
// matters only where a question is asked.
void TestAdminViewModels::entries_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("question"); // empty: runs at once
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::newRow("Suspend") << "ann@x.io" << "status" << "Suspend this account?"
                             << "ann@x.io can no longer sign in until you reactivate it." << "Suspend" << true
                             << "/v1/admin/users/u-2" << "{'status':'suspended'}";
    QTest::newRow("Suspend declined") << "ann@x.io" << "status" << "Suspend this account?"
                                      << "ann@x.io can no longer sign in until you reactivate it." << "Suspend"
                                      << false << "" << "";
    // The id is "a/b c". Its slash must go out as %2F, or it would split the path into another
    // segment, and its blank as %20.
    QTest::newRow("Reactivate, the id encoded") << "ben@x.io" << "status" << "" << "" << "" << true
                                                << "/v1/admin/users/a%2Fb%20c" << "{'status':'active'}";
    // A pending deletion is lifted by the same change that ends a suspension: the status goes to
    // active.
    QTest::newRow("Reactivate a deletion") << "dee@x.io" << "status" << "" << "" << "" << true
                                           << "/v1/admin/users/u-5" << "{'status':'active'}";
    // Giving admin rights asks nothing, taking them away does. The body holds only the field that
    // changes, so the status is not touched.
    QTest::newRow("Make admin") << "ann@x.io" << "admin" << "" << "" << "" << true << "/v1/admin/users/u-2"
                                << "{'isAdmin':true}";
    QTest::newRow("Remove admin") << "ben@x.io" << "admin" << "Remove admin rights?"
                                  << "ben@x.io can no longer open this console." << "Remove admin" << true
                                  << "/v1/admin/users/a%2Fb%20c" << "{'isAdmin':false}";
    QTest::newRow("Remove admin declined") << "ben@x.io" << "admin" << "Remove admin rights?"
                                           << "ben@x.io can no longer open this console." << "Remove admin" << false
                                           << "" << "";
}

void TestAdminViewModels::entries() {
    QFETCH(QString, email);
    QFETCH(QString, entry);
    QFETCH(QString, question);
    QFETCH(QString, message);
    QFETCH(QString, action);
    QFETCH(bool, yes);
    QFETCH(QString, path);
    QFETCH(QString, body);
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    // Counted after the first load has settled, so the difference later is the reload that follows
    // a change.
    const qsizetype loadsBefore = gets(f.usersRequests()).size();
    vm.choose(rowOf(vm, email), entry);
    if (!question.isEmpty()) {
        QTRY_COMPARE(f.questions.size(), 1);
        // A reference into the fixture's list: it is read before f.answer() below, after which the
        // question is no longer there.
        const Question& q = f.questions.first();
        QCOMPARE(q.title, question);
        QCOMPARE(q.message, message);
        QCOMPARE(q.action, action);
        QVERIFY(q.destructive);
        QVERIFY(f.patches().isEmpty()); // nothing goes before the answer
        f.answer(yes);
    }
    // The declined rows end here: no PATCH, no toast, and no reload beyond the one drained()
    // makes.
    if (path.isEmpty()) {
        QVERIFY(drained(f, vm));
        QVERIFY(f.patches().isEmpty());
        QVERIFY(f.toasts.isEmpty());
        QCOMPARE(gets(f.usersRequests()).size(), loadsBefore + 1); // the sentinel's alone
        return;
    }
    QTRY_COMPARE(f.patches().size(), 1);
    // Also shows, for the entries that run at once, that no question was put.
    QVERIFY(f.questions.isEmpty());
    const SeenRequest patch = f.patches().first();
    QCOMPARE(patch.path, path);
    // Comparing the dumped text covers the whole body: an extra key would fail as well as a wrong
    // value.
    QCOMPARE(QString::fromStdString(patch.json().dump()), QString::fromStdString(jsonOf(body.toUtf8().constData()).dump()));
    QTRY_COMPARE(f.toasts, QStringList{QStringLiteral("Saved.")});
    // A saved change loads the list again, exactly once, so the card shows what the server holds.
    QTRY_COMPARE(gets(f.usersRequests()).size(), loadsBefore + 1);
    // Lets the reload finish before the view model and the fixture are destroyed.
    QVERIFY(settled(vm));
}

void TestAdminViewModels::noPatchWithoutAnId() {
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    // Calls _update directly, past the menu's own check, to show that it refuses an empty id
    // itself. The arguments are id, admin flag and status; std::nullopt leaves a field out of the
    // change.
    waitTask(vm._update(QString(), true, std::nullopt));
    waitTask(vm._update(QString(), std::nullopt, QStringLiteral("suspended")));
    QVERIFY(drained(f, vm));
    QVERIFY(f.patches().isEmpty());
    QVERIFY(f.toasts.isEmpty());
}

void TestAdminViewModels::refusedChange() {
    AdminFixture f;
    // Registered for the prefix, because the user's id is part of the path.
    f.server.onPrefix("PATCH", QStringLiteral("/v1/admin/users/"), [](const SeenRequest&) {
        return FakeReply::json(403, jsonOf("{'success':false,'message':'You cannot change this account.'}"));
    });
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    const qsizetype loadsBefore = gets(f.usersRequests()).size();
    waitTask(vm._update(QStringLiteral("u-2"), true, std::nullopt));
    // The server's reason is shown word for word in place of "Saved.".
    QCOMPARE(f.toasts, QStringList{QStringLiteral("You cannot change this account.")});
    QVERIFY(!vm.busy());
    // A refused change does not reload: nothing changed on the server, and the list already shown
    // stays.
    QCOMPARE(gets(f.usersRequests()).size(), loadsBefore);
    QCOMPARE(vm.view(), QStringLiteral("list"));
}

void TestAdminViewModels::create() {
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    const qsizetype loadsBefore = gets(f.usersRequests()).size();
    // Opens the sheet with empty fields; nothing is sent until finishCreateSheet(true).
    vm.create();
    QVERIFY(vm.sheetOpen());
    QCOMPARE(vm.newName(), QString());
    QVERIFY(!vm.newAdmin());
    vm.setNewName(QStringLiteral("  Zed Moyo "));
    vm.setNewEmail(QStringLiteral(" zed@x.io  "));
    // Blanks in a password may be meant, so unlike name and email it must not be trimmed, neither
    // outside nor inside.
    vm.setNewPassword(QStringLiteral(" Temp 1234 "));
    vm.setNewAdmin(true);
    // The sheet closes and clears its fields within this call, before the request is seen. The
    // values to send must therefore be taken out of the fields first, or the body would go out
    // empty.
    vm.finishCreateSheet(true);
    // The sheet's fields are gone once it closes.
    QVERIFY(!vm.sheetOpen());
    QCOMPARE(vm.newName(), QString());
    QCOMPARE(vm.newEmail(), QString());
    QCOMPARE(vm.newPassword(), QString());
    QVERIFY(!vm.newAdmin());
    QTRY_COMPARE(posts(f.usersRequests()).size(), 1);
    // Keys in order; the password exactly as typed.
    QCOMPARE(posts(f.usersRequests()).first().body,
             jsonText("{'name':'Zed Moyo','email':'zed@x.io','password':' Temp 1234 ','isAdmin':true,'verified':true}"));
    // The toast names the trimmed address, not the one typed with blanks around it.
    QTRY_COMPARE(f.toasts, QStringList{QStringLiteral("Account created for zed@x.io.")});
    QTRY_COMPARE(gets(f.usersRequests()).size(), loadsBefore + 1);
    QVERIFY(settled(vm));
}

void TestAdminViewModels::createDismissed() {
    AdminFixture f;
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    vm.create();
    vm.setNewEmail(QStringLiteral("zed@x.io"));
    vm.setNewPassword(QStringLiteral("Temp1234"));
    // false closes the sheet without creating anything; the typed password is dropped all the
    // same.
    vm.finishCreateSheet(false);
    QCOMPARE(vm.newPassword(), QString());
    QVERIFY(drained(f, vm));
    QVERIFY(posts(f.usersRequests()).isEmpty());
    QVERIFY(f.toasts.isEmpty());
    // The next sheet starts empty.
    vm.create();
    QVERIFY(vm.sheetOpen());
    QCOMPARE(vm.newEmail(), QString());
    vm.finishCreateSheet(false);
}

void TestAdminViewModels::refusedCreation_data() {
    QTest::addColumn<QString>("serverMessage");
    QTest::addColumn<QString>("toast");
    QTest::newRow("the server's message") << "Email already in use." << "Email already in use.";
    // The password is cut out of the server's message before it reaches the screen. The eight
    // characters of Temp1234 become three bullets, so its length does not show either.
    QTest::newRow("a message echoing the password")
        << "Password Temp1234 is too weak." << QStringLiteral("Password \u2022\u2022\u2022 is too weak.");
}

void TestAdminViewModels::refusedCreation() {
    QFETCH(QString, serverMessage);
    QFETCH(QString, toast);
    AdminFixture f;
    // Built key by key, so that the message goes in as plain text without passing through jsonOf's
    // quoting.
    OrderedJson refusal = OrderedJson::object();
    refusal["success"] = false;
    refusal["message"] = serverMessage.toStdString();
    f.server.reply("POST", QStringLiteral("/v1/admin/users"), FakeReply::json(422, refusal));
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    const int before = vm.users()->rowCount();
    const qsizetype loadsBefore = gets(f.usersRequests()).size();
    vm.create();
    vm.setNewEmail(QStringLiteral("ann@x.io"));
    vm.setNewPassword(QStringLiteral("Temp1234"));
    vm.finishCreateSheet(true);
    QTRY_COMPARE(f.toasts, QStringList{toast});
    // Nothing was created, so there is no reload, and the list keeps its view and its number of
    // rows.
    QCOMPARE(gets(f.usersRequests()).size(), loadsBefore);
    QCOMPARE(vm.view(), QStringLiteral("list"));
    QCOMPARE(vm.users()->rowCount(), before);
    QVERIFY(!vm.busy());
    // The password is not put back after a refusal; the next attempt has to type it again.
    QCOMPARE(vm.newPassword(), QString());
}

void TestAdminViewModels::expiredSession() {
    AdminFixture f;
    // Every load of the list gets a 401, so already the constructor's load meets the expired
    // session.
    f.server.reply("GET", QStringLiteral("/v1/admin/users"),
                   FakeReply::json(401, jsonOf("{'success':false,'message':'Unauthorized'}")));
    AdminUsersViewModel vm(f.services());
    QVERIFY(settled(vm));
    QCOMPARE(vm.view(), QStringLiteral("failed"));
    // The sign-out may follow the failed view a little later, so it is waited for. It must also
    // hold before std::get below, which throws when the state is of another type.
    QTRY_VERIFY(std::holds_alternative<SignedOut>(f.auth().state()));
    QCOMPARE(std::get<SignedOut>(f.auth().state()).message.value_or(QString()),
             QStringLiteral("Your session has expired. Please sign in again."));
}

// Creates the application object whose event loop the waits and the view models' requests run on.
QTEST_MAIN(TestAdminViewModels)
#include "test_admin_view_models.moc"
