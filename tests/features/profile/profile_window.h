#pragma once
// The application's window on the Account tab, signed in to the demo or to a server account over the
// fake server's record store; an item far down the tab is scrolled into view before it is clicked.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "sync_server_store.h"
#include "wait_task.h"

#include <algorithm>
#include "wait_until.h"

namespace elmaro::test {

struct ProfileWindow : AppWindow {
    SyncServerStore records{server};

    explicit ProfileWindow(QSize size = {420, 760})
        : AppWindow(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}

    [[nodiscard]] bool signInDemo() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        return openTab();
    }
    [[nodiscard]] bool signInServer() {
        if (!root || !restored()) return false;
        OrderedJson data = OrderedJson::object();
        data["token"] = "token-1";
        data["me"] = FakeServer::sampleMe();
        server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(data));
        waitTask(app->scope().auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
        return elmaro::test::waitUntil([this] { return !server.requestsTo(QStringLiteral("/v1/sync")).isEmpty(); }) &&
               elmaro::test::waitUntil([this] { return !app->scope().sync().status().running; }) && openTab();
    }
    // The Account tab, drawn and still; the first page of a run compiles its QML at load time.
    [[nodiscard]] bool openTab() {
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }))
            return false;
        router().go(QStringLiteral("/account"));
        return elmaro::test::waitUntil([this] { return shown("signOutButton"); }) && settle();
    }
    // Scrolls the tab until the item is in view.
    bool reveal(const char* objectName, const char* scrollerName = "profileScroller") {
        QQuickItem* target = shown(objectName);
        QQuickItem* scroller = shown(scrollerName);
        if (!target || !scroller) return false;
        auto* content = scroller->property("contentItem").value<QQuickItem*>();
        const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
        const qreal last = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
        scroller->setProperty("contentY", std::clamp<qreal>(top - 40, 0, last));
        QTest::qWait(50);
        return true;
    }
    bool revealAndClick(const char* objectName, const char* scrollerName = "profileScroller") {
        return reveal(objectName, scrollerName) && click(objectName);
    }
    QString text(const char* objectName) const {
        QQuickItem* hit = shown(objectName);
        return hit ? hit->property("text").toString() : QString();
    }
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
};

} // namespace elmaro::test
