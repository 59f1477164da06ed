#pragma once
// The whole application over fakes for the Account tab and its pages: a server account signed in over
// the fake server's record store (or the demo), every confirm question recorded and left open until a
// test answers it, every toast recorded, and the hooks of the app lock, tour and reminders logged.

#include "app_fixture.h"
#include "json_text.h"
#include "sync_server_store.h"
#include "wait_task.h"
#include "wait_until.h"

namespace elmaro::test {

// A task left running while the test answers its questions; done once it ended, with what escaped it.
struct Started {
    bool done = false;
    std::exception_ptr error;
};
inline std::shared_ptr<Started> start(QCoro::Task<> task) {
    auto state = std::make_shared<Started>();
    auto run = [](QCoro::Task<> task, std::shared_ptr<Started> state) -> QCoro::Task<> {
        try {
            co_await task;
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    };
    auto running = run(std::move(task), state);
    Q_UNUSED(running)
    return state;
}

struct Question {
    int request = 0;
    QString title, message, action, cancel;
    bool destructive = true;
};

struct ProfileFixture : AppFixture {
    SyncServerStore records{server};
    QList<Question> questions;
    QStringList toasts;
    QStringList hookLog;

    ProfileFixture()
        : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::confirmRequested, &pages,
                         [this](int request, const QString& title, const QString& message, const QString& action,
                                bool destructive, const QString& cancel) {
                             questions.append({request, title, message, action, cancel, destructive});
                         });
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& t) { toasts << t; });
        ShellHooks& shell = app->services().hooks();
        shell.planReminders = [this](const QString& time) { hookLog << QStringLiteral("plan ") + time; };
        AccountHooks& hooks = app->services().accountHooks();
        hooks.cancelReminders = [this] { hookLog << QStringLiteral("cancel"); };
        hooks.resetAppLock = [this] { hookLog << QStringLiteral("lock reset"); };
        hooks.requestReminderPermission = [this]() -> QCoro::Task<> {
            hookLog << QStringLiteral("permission");
            co_return;
        };
        if (!restored()) qFatal("the restore did not end");
    }

    AppServices& services() { return app->services(); }
    UiServices& ui() { return app->ui(); }
    DataController& data() { return app->scope().data(); }
    SyncController& sync() { return app->scope().sync(); }
    AuthController& auth() { return app->scope().auth(); }
    Router& router() { return app->router(); }
    const DataSet& set() { return *data().state(); }
    bool signedIn() const { return std::holds_alternative<SignedIn>(app->scope().auth().state()); }

    // Signs in to a server account and waits for the first synchronisation to end.
    [[nodiscard]] bool signInServer(OrderedJson me = FakeServer::sampleMe()) {
        OrderedJson data = OrderedJson::object();
        data["token"] = "token-1";
        data["me"] = std::move(me);
        server.reply("POST", QStringLiteral("/v1/auth/login"), FakeReply::envelope(data));
        waitTask(auth().signIn(QStringLiteral("amina"), QStringLiteral("pw")));
        return elmaro::test::waitUntil([&] { return this->data().state()->loaded(); }) &&
               elmaro::test::waitUntil([&] { return !server.requestsTo(QStringLiteral("/v1/sync")).isEmpty(); }) &&
               elmaro::test::waitUntil([&] { return !sync().status().running; });
    }
    [[nodiscard]] bool signInDemo() {
        waitTask(auth().signInLocal());
        return elmaro::test::waitUntil([&] { return data().state()->loaded(); });
    }

    // Answers the oldest open question.
    void answer(bool yes) {
        const Question q = questions.takeFirst();
        app->pages().finishConfirm(q.request, yes);
    }
    QString save(const QString& kind, const OrderedJson& map) {
        return waitTask(data().save(kind, Record::fromJson(map)));
    }
    QList<StoredRecord> settingsRows() {
        QList<StoredRecord> out;
        for (const StoredRecord& r : set().allRecords())
            if (r.kind == QLatin1String("settings") && !r.deleted) out << r;
        return out;
    }
};

} // namespace elmaro::test
