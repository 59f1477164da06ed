#pragma once
// The demo account in a whole application over fakes, for the transaction editor: the wallet pages'
// fixture (toasts, questions and prompts recorded) plus the pages the editor opens, left open until a
// test answers them, and editors built on the application's services.

#include "features/transactions/transaction_editor_view_model.h"
#include "wallets/wallet_fixture.h"

#include <chrono>
#include <memory>

namespace elmaro::test {

struct AskedPage {
    int request = 0;
    QUrl page;
    QVariantMap properties;
};

struct TransactionEditorFixture : WalletFixture {
    QList<AskedPage> pagesAsked;

    TransactionEditorFixture() {
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::pageRequested, &pages,
                         [this](int request, const QUrl& page, const QVariantMap& properties) {
                             pagesAsked.append({request, page, properties});
                         });
    }

    using Opening = TransactionEditorViewModel::Opening;
    std::unique_ptr<TransactionEditorViewModel> editor(Opening opening = {}) {
        return std::make_unique<TransactionEditorViewModel>(services(), ui(), std::move(opening));
    }
    std::unique_ptr<TransactionEditorViewModel> editorOf(const QString& txnId) {
        Opening o;
        o.txn = set().record(QStringLiteral("transactions"), txnId)->data;
        return editor(std::move(o));
    }

    void advance(int ms) { timers->advance(std::chrono::milliseconds(ms)); }

    QString addCategory(const QString& name, const QString& type, const QString& keywords = {}) {
        OrderedJson m = OrderedJson::object();
        m["name"] = name.toStdString();
        m["type"] = type.toStdString();
        if (!keywords.isEmpty()) m["keywords"] = keywords.toStdString();
        return save(QStringLiteral("categories"), m);
    }
    QString addTxn(OrderedJson m) { return save(QStringLiteral("transactions"), m); }
    std::optional<Record> recordOf(const QString& kind, const QString& id) {
        const auto row = set().record(kind, id);
        if (!row || row->deleted) return std::nullopt;
        return row->data;
    }
    int count(const QString& kind) {
        if (kind == QLatin1String("transfers")) return int(set().transfers().size());
        return int(set().transactions().size());
    }
    // Sets the settings record's default wallet (its other keys kept).
    void setDefaultWallet(const std::optional<QString>& id) {
        OrderedJson m = set().prefs().data().toJson();
        if (!m.is_object()) m = OrderedJson::object();
        if (id) m["defaultWalletSyncId"] = id->toStdString();
        else m.erase("defaultWalletSyncId");
        save(QStringLiteral("settings"), m);
    }
    void archive(const QString& walletId) {
        OrderedJson m = walletRecord(walletId).toJson();
        m["isArchived"] = true;
        save(QStringLiteral("wallets"), m);
    }
};

} // namespace elmaro::test
