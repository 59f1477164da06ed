/*
 * Signs a whole application window in to the demo account and leaves it with seeded senders and no
 * pending messages, ready for an editor page. A test calls start() first, since the other helpers
 * work on the signed-in account's data; it then stores a message, opens a page on it and reads the
 * record back once the page has saved. Writes go through the same data controller as the page, so
 * both see one state.
 */
#pragma once
// The application's window on the demo for the SMS editors: no messages of its own, the default senders
// seeded, pages opened on the root stack, a message stored as the ingest would store it.

#include "paste_window.h"

#include "core/utils/dates.h"
#include "core/utils/ids.h"
#include "data/models/kind.h"
#include "json_text.h"

namespace elmaro::test {

struct EditorsWindow : PasteWindow {
    using PasteWindow::PasteWindow;

    [[nodiscard]] bool start() {
        if (!signIn()) return false;
        waitTask(app->services().sms().ensureSources());
        std::vector<RecordKey> keys;
        // The keys are gathered before deleteAll runs, so the loop never walks a list that is
        // being emptied.
        for (const PendingMessage& m : app->scope().data().state()->messages())
            keys.push_back({Kind::pendingMessages, m.syncId()});
        if (!keys.empty()) waitTask(app->scope().data().deleteAll(keys));
        return true;
    }
    QString walletId(const QString& name) {
        for (const Wallet& w : app->scope().data().state()->wallets())
            if (w.name() == name) return w.syncId();
        return {};
    }
    QString addMessage(double amount, double fee, const char* extra = "{}") {
        OrderedJson m = jsonOf("{'status':'Pending','kind':'paid','sender':'MPESA','counterparty':'CORNER SHOP LTD'}");
        m["syncId"] = newSyncId().toStdString();
        m["body"] = "QAB1CD2EF9 Confirmed. Ksh1,500.00 paid to CORNER SHOP LTD. on 8/3/24 at 1:30 PM.";
        m["receivedAt"] = isoString(QDateTime(QDate(2026, 12, 14), QTime(13, 30))).toStdString();
        m["amount"] = amount;
        m["fee"] = fee;
        m["walletSyncId"] = walletId(QStringLiteral("M-Pesa")).toStdString();
        const OrderedJson more = jsonOf(extra);
        // The keys of `extra` are laid last and win over the arguments: with amount 100 and
        // {'amount':5} the record holds 5.
        for (const auto& [key, value] : more.items()) m[key] = value;
        return waitTask(app->scope().data().save(Kind::pendingMessages, Record::fromJson(m)));
    }
    [[nodiscard]] bool openPage(const char* file, const QVariantMap& properties, const char* shownName) {
        // The open is detached rather than waited for; the page counts as ready once its named
        // item is shown and the window has settled.
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(file)),
                                                     properties));
        return waitUntil([this, shownName] { return shown(shownName); }) && settle();
    }
    OrderedJson stored(const QString& kind, const QString& id) {
        const auto row = app->scope().data().state()->record(kind, id);
        // A deleted row can still be found in the state, so it is answered with a null JSON, just
        // like a missing one.
        return row && !row->deleted ? row->data.toJson() : OrderedJson();
    }
    // Every shown item of the page lies inside the window's width.
    bool fitsWidth(const char* pageName) {
        QQuickItem* page = shown(pageName);
        if (!page) return false;
        QList<QQuickItem*> all;
        collectAll(page, all);
        for (QQuickItem* i : all) {
            // Only visible items with a width and an object name ending in "Field" are measured;
            // the rest of the tree is passed over.
            if (!i->isVisible() || i->width() <= 0 || !i->objectName().endsWith(QLatin1String("Field"))) continue;
            const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            // The right edge has half a pixel of room for rounding: in a window 420 wide, 420.4
            // passes and 420.6 fails.
            if (r.left() < 0 || r.right() > window.width() + 0.5) return false;
        }
        return true;
    }
    static void collectAll(QQuickItem* at, QList<QQuickItem*>& out) {
        out << at;
        for (QQuickItem* c : at->childItems()) collectAll(c, out);
    }
};

} // namespace elmaro::test
