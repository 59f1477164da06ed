#pragma once
// The demo account opened in a whole application over fakes, for the wallet pages: every prompt and
// confirm question is recorded and left open until a test answers it, every toast is recorded.

#include "app_fixture.h"
#include "wait_task.h"

#include <QSignalSpy>
#include "wait_until.h"

namespace elmaro::test {

struct AskedPrompt {
    int request = 0;
    QString label, title, initial;
    int keyboard = 0;
};

struct AskedQuestion {
    int request = 0;
    QString title, message;
};

struct WalletFixture : AppFixture {
    QList<AskedPrompt> prompts;
    QList<AskedQuestion> questions;
    QStringList toasts;

    WalletFixture()
        : AppFixture([](AppFixture& f) { f.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::promptRequested, &pages,
                         [this](int request, const QString& label, const QString& title, const QString& initial,
                                int keyboard) { prompts.append({request, label, title, initial, keyboard}); });
        QObject::connect(&pages, &PageHost::confirmRequested, &pages,
                         [this](int request, const QString& title, const QString& message) {
                             questions.append({request, title, message});
                         });
        QObject::connect(&pages, &PageHost::toastRequested, &pages, [this](const QString& t) { toasts << t; });
        if (!restored()) qFatal("the restore did not end");
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return data().state()->loaded(); })) qFatal("the demo did not load");
    }

    AppServices& services() { return app->services(); }
    UiServices& ui() { return app->ui(); }
    DataController& data() { return app->scope().data(); }
    const DataSet& set() { return *data().state(); }

    QString walletId(const QString& name) {
        for (const Wallet& w : set().wallets())
            if (w.name() == name) return w.syncId();
        return {};
    }
    Record walletRecord(const QString& id) { return set().walletById().value(id, Wallet(Record())).data(); }
    QString save(const QString& kind, const OrderedJson& map) {
        return waitTask(data().save(kind, Record::fromJson(map)));
    }
    // A wallet of its own, in KES unless told otherwise, with no records.
    QString addWallet(double initialBalance, const QString& currency = QStringLiteral("KES"),
                      const QString& name = QStringLiteral("Test wallet")) {
        OrderedJson m = OrderedJson::object();
        m["name"] = name.toStdString();
        m["type"] = "Cash";
        m["currency"] = currency.toStdString();
        m["initialBalance"] = initialBalance;
        return save(QStringLiteral("wallets"), m);
    }
    // The live records of `kinds` go (the demo's own, say), so that every figure after is the test's.
    void dropAll(std::initializer_list<QString> kinds) {
        std::vector<RecordKey> keys;
        for (const QString& kind : kinds)
            set().recordsOf(kind).forEach([&](const StoredRecord& r) {
                if (!r.deleted) keys.push_back({kind, r.data.syncIdString()});
            });
        waitTask(data().deleteAll(std::move(keys)));
    }
    QList<Txn> transactionsOf(const QString& walletId) {
        QList<Txn> out;
        for (const Txn& t : set().transactions())
            if (t.walletSyncId() == walletId) out << t;
        return out;
    }
};

} // namespace elmaro::test
