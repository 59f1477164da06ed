// Pictures of the SMS inbox on the OpenGL scene graph, under a virtual X server, in the light and the
// dark theme on the demo: the Pending tab with cards (one transfer, one missing its category, one with a
// pasted markup name shown as text, one selected so the bottom bar shows), and the empty Ignored tab.
// They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "paste_window.h"
#include "messages_fixture.h"

#include "core/utils/dates.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// A statically linked QML plugin has to be named once in the program, or its types may not be
// registered and the page can't load.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {

// Fills the signed-in window with a fixed set of messages and opens the inbox on them. The data
// must be complete before the page opens, since openInbox() then waits for the cards it expects.
struct InboxPictures : PasteWindow {
    QString walletNamed(const QString& name) {
        for (const Wallet& w : app->scope().data().state()->wallets())
            if (w.name() == name) return w.syncId();
        // An unknown name falls back to the first wallet, so a card still gets a real wallet; the
        // list must not be empty for this.
        return app->scope().data().state()->wallets().first().syncId();
    }
    QString firstExpense() {
        for (const Category& c : app->scope().data().state()->categories())
            if (c.isExpense()) return c.syncId();
        return {};
    }
    void add(const char* json, int minutesAgo) {
        OrderedJson m = jsonOf(json);
        // Times count back from a fixed noon, so 60 minutes ago is 11:00 on each run and the
        // pictures don't change with the clock.
        m["receivedAt"] = isoString(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::LocalTime).addSecs(-60 * minutesAgo))
                              .toStdString();
        // The wallet is filled in only when the JSON names none, so a caller can still choose its
        // own.
        if (!m.contains("walletSyncId")) m["walletSyncId"] = walletNamed(QStringLiteral("M-Pesa")).toStdString();
        waitTask(app->scope().data().save(Kind::pendingMessages, Record::fromJson(m)));
    }
    [[nodiscard]] bool openInbox() {
        if (!signIn()) return false;
        waitTask(app->services().sms().ensureSources()); // the page's own seeding then writes nothing
        std::vector<RecordKey> keys;
        for (const PendingMessage& m : app->scope().data().state()->messages())
            keys.push_back({Kind::pendingMessages, m.syncId()});
        if (!keys.empty()) waitTask(app->scope().data().deleteAll(keys));
        OrderedJson ready = jsonOf("{'syncId':'p1','kind':'till','counterparty':'Corner Shop Ltd','sender':'MPESA',"
                                   "'amount':-350,'fee':7,'status':'Pending','body':'QAB1 Confirmed.'}");
        // The category id is known only at run time, so it is added to the parsed JSON. The second
        // message is left without one and shows the card that lacks its category.
        ready["categorySyncId"] = firstExpense().toStdString();
        add(ready.dump().c_str(), 5);
        add("{'syncId':'p2','kind':'received','counterparty':'<b>Gamma</b> Delta','sender':'MPESA','amount':2500,"
            "'status':'Pending'}", 60);
        OrderedJson transfer = jsonOf("{'syncId':'p3','kind':'transfer','counterparty':'Equity Bank','sender':'EQUITY',"
                                      "'amount':-3000,'fee':13,'status':'Pending'}");
        transfer["toWalletSyncId"] = walletNamed(QStringLiteral("Bank")).toStdString();
        add(transfer.dump().c_str(), 180);
        // This message is already posted and so isn't one of the pending cards.
        add("{'syncId':'p4','kind':'paybill','counterparty':'KPLC Prepaid','sender':'MPESA','amount':-1200,"
            "'status':'Posted'}", 300);
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/MessagesScreen.qml"))));
        // Three of the four messages are pending and cards count from 0, so the last one expected
        // is messageCard2.
        return waitUntil([this] { return shown("messageCard2"); }) && settle();
    }
    void tapTab(int index) {
        QQuickItem* tabs = shown("tabs");
        if (!tabs) return;
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          tabs->mapToScene(QPointF(tabs->width() * (2 * index + 1) / 6, tabs->height() / 2)).toPoint());
    }
};

} // namespace

class TestInboxScreenshot : public QObject {
    Q_OBJECT
private slots:
    // The look is installed once, before the first window is built, and a failure here keeps the
    // picture tests from running.
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pictures_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("dark");
        QTest::newRow("cards light") << false << false;
        QTest::newRow("cards dark") << false << true;
        QTest::newRow("empty light") << true << false;
        QTest::newRow("empty dark") << true << true;
    }
    void pictures() {
        QFETCH(bool, empty);
        QFETCH(bool, dark);
        InboxPictures w;
        QVERIFY(w.openInbox());
        QVERIFY(w.setDark(dark));
        if (empty) {
            w.tapTab(2);
            // Both conditions are awaited, since the empty view could appear while the cards of
            // the old tab are still shown.
            QVERIFY(waitUntil([&] { return w.shown("emptyView") && !w.shown("messageCard0"); }));
        } else {
            QQuickItem* card = w.shown("messageCard0");
            QVERIFY(card);
            // The click goes to the middle of the card's width, 24 pixels below its top edge. It
            // selects the card, which brings up the bottom bar.
            QTest::mouseClick(&w.window, Qt::LeftButton, {}, card->mapToScene(QPointF(card->width() / 2, 24)).toPoint());
            QVERIFY(waitUntil([&] { return w.shown("bottomBar"); }));
        }
        const QImage picture = stillPicture(w.window);
        QVERIFY(!picture.isNull());
        // Both flags are part of the name, as in inbox_cards_dark.png, so the four rows don't
        // overwrite each other's pictures.
        QVERIFY(savePicture(picture, QStringLiteral("inbox_%1_%2.png")
                                         .arg(empty ? QStringLiteral("empty") : QStringLiteral("cards"),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"))));
    }
};

QTEST_MAIN(TestInboxScreenshot)
#include "test_inbox_screenshot.moc"
