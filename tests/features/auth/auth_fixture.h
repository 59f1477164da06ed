#pragma once
// The whole application over fakes for the sign-in pages' view models: the loopback server, in-memory
// preferences and credential store, a fixed clock, the welcome slides already seen and the router at
// "/login" once the restore has ended. Every confirm question is recorded and left open until a test
// answers it.

#include "app_fixture.h"

namespace elmaro::test {

struct AskedConfirm {
    int request = 0;
    QString title, message, action, cancel;
    bool destructive = true;
};

struct AuthFixture : AppFixture {
    QList<AskedConfirm> asked;

    // An empty documents folder makes every account fail to open (a failure that is no ApiException).
    explicit AuthFixture(std::optional<QString> lastUserName = std::nullopt, bool documents = true)
        : AppFixture(
              [&](AppFixture& f) {
                  f.prefs.setBool(QStringLiteral("onboarding_seen"), true);
                  if (lastUserName) f.prefs.setString(QStringLiteral("last_user_name"), *lastUserName);
              },
              documents) {
        app->scope().setSyncNow([](bool) {});
        QObject::connect(&app->pages(), &PageHost::confirmRequested, &app->pages(),
                         [this](int request, const QString& title, const QString& message, const QString& action,
                                bool destructive, const QString& cancel) {
                             asked.append({request, title, message, action, cancel, destructive});
                         });
        if (!restored()) qFatal("the restore did not end");
        app->router().go(QStringLiteral("/login"));
    }

    AppServices& services() { return app->services(); }
    AuthController& auth() { return app->scope().auth(); }
    Router& router() { return app->router(); }
    bool signedIn() const { return std::holds_alternative<SignedIn>(app->scope().auth().state()); }

    // The data of a successful sign-in answer.
    static OrderedJson session() {
        OrderedJson data = OrderedJson::object();
        data["token"] = FakeServer::sampleToken().toStdString();
        data["me"] = FakeServer::sampleMe();
        return data;
    }

    // A refusal in the answer envelope with the error body's data.
    static FakeReply refusal(int status, const QString& message, OrderedJson data = OrderedJson::object()) {
        OrderedJson body = OrderedJson::object();
        body["success"] = false;
        body["message"] = message.toStdString();
        if (!data.empty()) body["data"] = std::move(data);
        return FakeReply::json(status, body);
    }
};

} // namespace elmaro::test
