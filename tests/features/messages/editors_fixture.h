#pragma once
// The demo account for the SMS editors: no messages of its own, the default senders seeded, and helpers
// that store a message, a rule, a sender or a person, answer the next confirm, and read a record back.

#include "messages_fixture.h"

#include "core/utils/dates.h"

namespace elmaro::test {

struct EditorsFixture : MessagesFixture {
    EditorsFixture() {
        waitTask(sms().ensureSources());
        std::vector<RecordKey> keys;
        for (const PendingMessage& m : set().messages()) keys.push_back({Kind::pendingMessages, m.syncId()});
        if (!keys.empty()) waitTask(data().deleteAll(keys));
        mpesa = walletId(QStringLiteral("M-Pesa"));
        bank = walletId(QStringLiteral("Equity Bank"));
        cash = walletId(QStringLiteral("Cash"));
        groceries = categoryId(QStringLiteral("Groceries"));
        salary = categoryId(QStringLiteral("Salary"));
        PageHost& pages = app->pages();
        QObject::connect(&pages, &PageHost::confirmRequested, &pages,
                         [this, &pages](int request, const QString& title) {
                             confirms << title;
                             pages.finishConfirm(request, answer);
                         });
    }

    // A pending message with `extra` (single-quoted JSON) laid over the usual keys.
    QString addMessage(double amount, const char* extra = "{}", double fee = 0) {
        OrderedJson m = jsonOf("{'status':'Pending','kind':'received','body':'a text','sender':'MPESA'}");
        m["syncId"] = newSyncId().toStdString();
        m["receivedAt"] = isoString(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 30))).toStdString();
        m["amount"] = amount;
        m["fee"] = fee;
        m["walletSyncId"] = mpesa.toStdString();
        const OrderedJson more = jsonOf(extra);
        for (const auto& [key, value] : more.items()) m[key] = value;
        return save(Kind::pendingMessages, m);
    }
    QString addPerson(const char* name) {
        OrderedJson p = jsonOf("{}");
        p["syncId"] = newSyncId().toStdString();
        p["name"] = name;
        return save(Kind::people, p);
    }
    OrderedJson stored(const QString& kind, const QString& id) {
        const auto row = set().record(kind, id);
        return row && !row->deleted ? row->data.toJson() : OrderedJson();
    }
    QList<ContactRule> rules() { return set().contactRules(); }

    QString mpesa, bank, cash, groceries, salary;
    QStringList confirms;
    bool answer = true;
};

} // namespace elmaro::test
