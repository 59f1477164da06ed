#pragma once
// A signed-in state reduced to what the synchronisation reads: a database, demo or server account, the
// fake server's address and a token. Counts the expired-session reports instead of signing out, unless
// told to sign out on them.

#include "data/local/local_db.h"
#include "data/sync/sync_account.h"
#include "short_timeouts.h"

namespace elmaro::test {

class FakeSyncAccount final : public SyncAccount {
    Q_OBJECT
public:
    explicit FakeSyncAccount(QString serverUrl, QObject* parent = nullptr)
        : SyncAccount(parent), serverUrl_(std::move(serverUrl)) {}

    std::shared_ptr<LocalDb> database() const override { return db_; }
    bool isDemo() const override { return db_ && demo_; }
    bool signedIn() const override { return db_ != nullptr; }
    std::optional<QString> token() const override {
        if (!db_ || demo_) return std::nullopt;
        return token_;
    }
    QString serverUrl() const override { return serverUrl_; }
    HttpClientConfig clientConfig() const override { return config; }
    quint64 identity() const override { return identity_; }
    void handleUnauthorized(const QString&) override {
        ++unauthorized;
        if (signOutOnUnauthorized) signOut();
    }

    // A new session on this database (a new identity each time).
    void signIn(std::shared_ptr<LocalDb> db, bool demo = false, QString token = QStringLiteral("token-abc")) {
        db_ = std::move(db);
        demo_ = demo;
        token_ = std::move(token);
        ++identity_;
        emit changed();
    }
    void signOut() {
        db_.reset();
        ++identity_;
        emit changed();
    }

    HttpClientConfig config = testClientConfig();
    int unauthorized = 0;
    bool signOutOnUnauthorized = false;

private:
    QString serverUrl_;
    std::shared_ptr<LocalDb> db_;
    bool demo_ = false;
    QString token_;
    quint64 identity_ = 0;
};

} // namespace elmaro::test
