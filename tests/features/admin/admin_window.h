/*
 * Builds an application window whose console requests are answered by a fake server, then takes it
 * through a login. The constructor marks onboarding as seen, starts recording toasts and registers
 * the statistics and user replies, so they are in place before signInAdmin() opens the console.
 * signInAdmin() has to succeed before a test looks at console items, which text() then reads by
 * object name.
 */
#pragma once
// The application's window signed in as an administrator of a server account, landed on the console,
// with the statistics and the users answered from canned maps.

#include "app_window.h"
#include "json_text.h"
#include "sync_server_store.h"
#include "wait_task.h"
#include "wait_until.h"

namespace elmaro::test {

struct AdminWindow : AppWindow {
    SyncServerStore records{server};
    QStringList toasts;

    // The preference is set through the callback given to the base, since the constructor body
    // runs only after the base is fully built.
    explicit AdminWindow(QSize size = {420, 760})
        : AppWindow(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        // The lambda holds this, so the fixture must stay where it was constructed while the page
        // host lives.
        QObject::connect(&app->pages(), &PageHost::toastRequested, &app->pages(),
                         [this](const QString& t) { toasts << t; });
        server.reply("GET", QStringLiteral("/v1/admin/stats"), FakeReply::envelope(sampleStats()));
        server.reply("GET", QStringLiteral("/v1/admin/users"), FakeReply::envelope(sampleUsers()));
    }

    static OrderedJson sampleStats() {
        OrderedJson signups = OrderedJson::array();
        const int counts[] = {2, 0, 3, 5, 1, 0, 4, 6, 2, 3, 8, 5, 0, 1, 2, 7, 9, 4, 3, 0, 2, 5, 6, 10, 4, 3, 1, 0, 2, 6};
        for (const int c : counts) signups.push_back(OrderedJson{{"count", c}});
        // The byStatus counts add up to the total (1190 + 52 + 9 + 21 + 12 = 1284), so change them
        // together.
        OrderedJson stats = jsonOf(
            "{'users':{'total':1284,'admins':3,'withGoogle':412,'new7':38,'new30':104,'active1':211,'active7':689,"
            "'byStatus':{'active':1190,'unverified':52,'deletion_pending':9,'deleted':21,'suspended':12}},"
            "'sessions':{'mobile24h':342,'web24h':87},"
            "'data':{'transactions':96420,'transactions30':8311,'wallets':2710,'budgets':903,'goals':377,"
            "'smsMessages':15230}}");
        stats["users"]["signups"] = signups;
        return stats;
    }
    // Users without a status sit beside one each of suspended, unverified, deletion_pending and
    // deleted. Some also lack transactions or lastSeenOn, and total matches the six entries.
    static OrderedJson sampleUsers() {
        return jsonOf("{'users':["
                      "{'oid':'u-1','name':'Amina Otieno','email':'amina@x.io','isAdmin':true,'transactions':310,"
                      "'lastSeenOn':'2026-12-15'},"
                      "{'oid':'u-2','name':'Ann Lee','email':'ann@x.io','transactions':42,'lastSeenOn':'2026-12-12'},"
                      "{'oid':'u-3','name':'Ben Kamau','email':'ben@x.io','status':'suspended','transactions':12,"
                      "'lastSeenOn':'2026-03-05'},"
                      "{'oid':'u-4','name':'Chloe Wanjiru','email':'chloe@x.io','status':'unverified'},"
                      "{'oid':'u-5','name':'David Ochieng','email':'david@x.io','status':'deletion_pending',"
                      "'transactions':88},"
                      "{'oid':'u-6','name':'Esther','email':'esther@x.io','status':'deleted','transactions':5}"
                      "],'total':6,'page':1}");
    }

    // Signs in as an administrator and waits for the console, drawn and still.
    [[nodiscard]] bool signInAdmin() {
        if (!root || !restored()) return false;
        OrderedJson me = FakeServer::sampleMe();
        me["isAdministrator"] = true;
        OrderedJson data = OrderedJson::object();
        data["token"] = "token-1";
        data["me"] = me;
        // The login reply must be registered before signIn() sends its request.
        server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(data));
        waitTask(app->scope().auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
        // The waits run in order and stop at the first failure: the route changes, then the shell
        // and first tile appear, then the window settles.
        return elmaro::test::waitUntil([this] { return router().location() == QLatin1String("/admin"); }) &&
               elmaro::test::waitUntil([this] { return shown("adminShell") && shown("adminTile0"); }) && settle();
    }
    // Gives empty text when the item isn't found, so an empty result doesn't prove that the item
    // is on screen.
    QString text(const char* objectName) const {
        QQuickItem* hit = shown(objectName);
        return hit ? hit->property("text").toString() : QString();
    }
};

} // namespace elmaro::test
