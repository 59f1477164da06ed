// The SMS inbox in the application's window on the demo: pasting from the app bar and from the paste card,
// choosing a category on a card's chip, choosing a wallet in the card's sheet, selecting and posting from
// the bottom bar and from a card, ignoring and restoring, and a message corrected in its editor, remembered
// for its contact and posted.

#include "messages/messages_fixture.h"
#include "messages/paste_window.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {

struct InboxWindow : PasteWindow {
    // Tall enough for the paste card and three cards.
    InboxWindow() : PasteWindow({420, 1200}) {}
    [[nodiscard]] bool openInbox() {
        if (!signIn()) return false;
        waitTask(app->services().sms().ensureSources()); // the page's own seeding then writes nothing
        std::vector<RecordKey> keys;
        for (const PendingMessage& m : app->scope().data().state()->messages())
            keys.push_back({Kind::pendingMessages, m.syncId()});
        if (!keys.empty()) waitTask(app->scope().data().deleteAll(keys));
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/MessagesScreen.qml"))));
        return waitUntil([this] { return shown("pasteCard"); }) && settle();
    }
    // Pastes the texts through the sheet that `opener` raises; true once the ingest's toast is shown.
    // The inbox page's sheet: a popup, so no item of the window's tree, but a child of the page.
    QObject* pasteSheet() {
        for (QQuickItem* at = shown("pasteCard"); at; at = at->parentItem())
            if (QObject* sheet = at->findChild<QObject*>(QStringLiteral("pasteSheet"))) return sheet;
        return nullptr;
    }
    [[nodiscard]] bool pasteThrough(const char* opener, const QString& texts, const QString& toast) {
        if (!click(opener)) return false;
        QObject* sheet = pasteSheet();
        if (!sheet || !waitUntil([sheet] { return sheet->property("opened").toBool(); })) return false;
        QGuiApplication::clipboard()->setText(texts);
        if (!click("pasteButton")) return false;
        if (!waitUntil([this] { QQuickItem* add = shown("addButton"); return add && add->isEnabled(); })) return false;
        if (!click("addButton")) return false;
        return waitUntil([this, toast] { return toasts.contains(toast); });
    }
    // The shown child of the card named `card`, by its object name.
    QQuickItem* inCard(const char* card, const char* name) {
        QQuickItem* c = shown(card);
        if (!c) return nullptr;
        QList<QQuickItem*> all;
        collectItems(c, QLatin1String(name), all);
        for (QQuickItem* i : all)
            if (i->isVisible()) return i;
        return nullptr;
    }
    bool clickIn(const char* card, const char* name) {
        if (!settle()) return false;
        QQuickItem* target = inCard(card, name);
        if (!target) return false;
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(target));
        return true;
    }
    // A tap on the card's head row, where no chip or button is.
    bool tapHead(const char* card) {
        if (!settle()) return false;
        QQuickItem* c = shown(card);
        if (!c) return false;
        QTest::mouseClick(&window, Qt::LeftButton, {}, c->mapToScene(QPointF(c->width() / 2, 24)).toPoint());
        return true;
    }
    QString status(const QString& id) {
        const auto row = app->scope().data().state()->record(Kind::pendingMessages, id);
        return row ? PendingMessage(row->data).status() : QString();
    }
    QStringList statuses() {
        QStringList out;
        for (const PendingMessage& m : app->scope().data().state()->messages()) out << m.status();
        return out;
    }
};

} // namespace

class TestAppInbox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }

    void pasteFixPostIgnoreRestore() {
        InboxWindow w;
        QVERIFY(w.openInbox());
        QVERIFY(w.shown("emptyView"));
        QVERIFY(w.pasteThrough("pasteAction", received() + QStringLiteral("\n\n") +
                                                  shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("0.00")),
                               QStringLiteral("2 messages added for review.")));
        QVERIFY(waitUntil([&] { return w.shown("messageCard1"); }));
        QVERIFY(w.pasteThrough("pasteCardButton", shopPayment(QStringLiteral("QAB1CD2EF8"), QStringLiteral("7.00")),
                               QStringLiteral("1 message added for review.")));
        QVERIFY(waitUntil([&] { return w.shown("messageCard2"); }));

        // Each card gets its wallet in the sheet and its category through the chip and the picker.
        for (const char* card : {"messageCard0", "messageCard1", "messageCard2"}) {
            QVERIFY(w.clickIn(card, "walletChip"));
            QVERIFY(waitUntil([&] { return w.shown("walletRow"); }));
            QVERIFY(w.click("walletRow"));
            QVERIFY(waitUntil([&] { return !w.shown("walletRow"); }));
            QVERIFY(waitUntil([&] { return w.inCard(card, "walletChip")->property("text") != QStringLiteral("Wallet?"); }));
            QVERIFY(w.inCard(card, "postButton"));
            if (w.inCard(card, "postButton")->isEnabled()) continue;
            QVERIFY(w.clickIn(card, "categoryChip"));
            QVERIFY(waitUntil([&] { return w.shown("pickerRow0"); }));
            QVERIFY(w.click("pickerRow0"));
            QVERIFY(waitUntil([&] { return w.shown("pasteCard") && w.inCard(card, "postButton")->isEnabled(); }));
        }

        // Select two cards with a tap on their heads, post from the bar.
        QVERIFY(w.tapHead("messageCard0"));
        QVERIFY(w.tapHead("messageCard1"));
        QVERIFY(waitUntil([&] { return w.shown("bottomBar"); }));
        QCOMPARE(w.shown("selectedLabel")->property("text").toString(), QStringLiteral("2 selected"));
        QVERIFY(w.click("barPost"));
        QVERIFY(waitUntil([&] { return w.toasts.contains(QStringLiteral("Posted 2 messages.")); }));
        QVERIFY(waitUntil([&] { return !w.shown("bottomBar") && !w.shown("messageCard1"); }));
        // Ignore the last one from its card, restore it on the Ignored tab, post it from its card.
        QVERIFY(w.clickIn("messageCard0", "ignoreButton"));
        QVERIFY(waitUntil([&] { return w.toasts.contains(QStringLiteral("Ignored.")); }));
        QVERIFY(waitUntil([&] { return w.shown("emptyView"); }));
        QVERIFY(w.statuses().contains(QStringLiteral("Ignored")));
        QQuickItem* tabs = w.shown("tabs");
        QVERIFY(tabs);
        QTest::mouseClick(&w.window, Qt::LeftButton, {},
                          tabs->mapToScene(QPointF(tabs->width() * 5 / 6, tabs->height() / 2)).toPoint());
        QVERIFY(waitUntil([&] { return w.shown("messageCard0"); }));
        QVERIFY(w.clickIn("messageCard0", "restoreButton"));
        QVERIFY(waitUntil([&] { return w.toasts.contains(QStringLiteral("Back in the inbox.")); }));
        QTest::mouseClick(&w.window, Qt::LeftButton, {},
                          tabs->mapToScene(QPointF(tabs->width() / 6, tabs->height() / 2)).toPoint());
        QVERIFY(waitUntil([&] { return w.shown("messageCard0"); }));
        QVERIFY(w.clickIn("messageCard0", "postButton"));
        QVERIFY(waitUntil([&] { return w.toasts.contains(QStringLiteral("Posted 1 message.")); }));
        QCOMPARE(w.statuses(), QStringList(3, QStringLiteral("Posted")));
    }

    // From the keyboard: the Select-all box wears the focus ring, Tab goes on to each card in turn, and
    // Space or Return on a focused card selects it (and again clears it) as a tap on it does.
    void selectionByKeyboard() {
        InboxWindow w;
        QVERIFY(w.openInbox());
        w.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QVERIFY(w.pasteThrough("pasteAction",
                               received() + QStringLiteral("\n\n") +
                                   shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("0.00")),
                               QStringLiteral("2 messages added for review.")));
        QVERIFY(waitUntil([&] { return w.shown("messageCard1") && w.shown("selectAll"); }) && w.settle());
        QQuickItem* selectAll = w.shown("selectAll");
        selectAll->forceActiveFocus(Qt::TabFocusReason);
        QQuickItem* ring = findItem(selectAll, QLatin1String("focusRing"));
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        QQuickItem* first = w.shown("messageCard0");
        QQuickItem* second = w.shown("messageCard1");
        auto tabTo = [&](QQuickItem* card) {
            for (int i = 0; i < 40 && w.window.activeFocusItem() != card; ++i)
                QTest::keyClick(&w.window, Qt::Key_Tab);
            return w.window.activeFocusItem() == card;
        };
        QVERIFY(tabTo(first));
        QVERIFY(!ring->isVisible());
        QVERIFY(findItem(first->property("background").value<QQuickItem*>(), QLatin1String("focusRing"))
                    ->isVisible());
        QTest::keyClick(&w.window, Qt::Key_Space);
        QVERIFY(waitUntil([&] { return first->property("selected").toBool(); }));
        QVERIFY(tabTo(second));
        QTest::keyClick(&w.window, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return second->property("selected").toBool(); }));
        QVERIFY(waitUntil([&] { return w.shown("selectedLabel"); }));
        QCOMPARE(w.shown("selectedLabel")->property("text").toString(), QStringLiteral("2 selected"));
        QTest::keyClick(&w.window, Qt::Key_Enter);
        QVERIFY(waitUntil([&] { return !second->property("selected").toBool(); }));
        QVERIFY(first->property("selected").toBool());
    }

    // A text whose amount no record may hold: its card says so and its Post stays off; posting it from the
    // bottom bar says why and leaves it pending.
    void amountBeyondTheLargestIsNeverPosted() {
        InboxWindow w;
        QVERIFY(w.openInbox());
        QString text = shopPayment(QStringLiteral("QAB1CD2EF9"), QStringLiteral("0.00"));
        text.replace(QStringLiteral("Ksh350.00"), QStringLiteral("Ksh100,000,000,000,000,000.00"));
        QVERIFY(w.pasteThrough("pasteAction", text, QStringLiteral("1 message added for review.")));
        QVERIFY(waitUntil([&] { return w.shown("messageCard0"); }));
        QVERIFY(w.clickIn("messageCard0", "walletChip"));
        QVERIFY(waitUntil([&] { return w.shown("walletRow"); }));
        QVERIFY(w.click("walletRow"));
        QVERIFY(waitUntil([&] { return !w.shown("walletRow"); }));
        QVERIFY(w.clickIn("messageCard0", "categoryChip"));
        QVERIFY(waitUntil([&] { return w.shown("pickerRow0"); }));
        QVERIFY(w.click("pickerRow0"));
        QVERIFY(waitUntil([&] {
            QQuickItem* chip = w.inCard("messageCard0", "categoryChip");
            return w.shown("pasteCard") && chip && chip->property("text") != QStringLiteral("Category?");
        }));
        const QString problem =
            QStringLiteral("The amount is above 999,999,999,999.99: edit the message before posting it.");
        QQuickItem* line = w.inCard("messageCard0", "messageProblem");
        QVERIFY(line);
        QCOMPARE(line->property("text").toString(), problem);
        QQuickItem* post = w.inCard("messageCard0", "postButton");
        QVERIFY(post);
        QVERIFY(!post->isEnabled());
        QCOMPARE(post->property("text").toString(), QStringLiteral("Needs amount"));
        QVERIFY(w.tapHead("messageCard0"));
        QVERIFY(waitUntil([&] { return w.shown("bottomBar"); }));
        QVERIFY(w.click("barPost"));
        QVERIFY(waitUntil([&] { return w.toasts.contains(problem); }));
        QCOMPARE(w.statuses(), QStringList{QStringLiteral("Pending")});
    }

    void searchKeepsEveryLetter_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("a name") << QStringLiteral("gamma");
        QTest::newRow("two words") << QStringLiteral("corner shop");
    }
    // The cards under the search field change as letters are typed; the field keeps the focus and
    // every letter.
    void searchKeepsEveryLetter() {
        QFETCH(QString, word);
        InboxWindow w;
        QVERIFY(w.openInbox());
        QVERIFY(w.pasteThrough("pasteAction", received() + QStringLiteral("\n\n") +
                                                  shopPayment(QStringLiteral("QAB1CD2EF6"), QStringLiteral("0.00")),
                               QStringLiteral("2 messages added for review.")));
        QVERIFY(waitUntil([&] { return w.shown("messageCard1"); }));
        QQuickItem* field = w.shown("searchField");
        QVERIFY(field);
        QVERIFY(w.type("searchField", word));
        QVERIFY2(field->property("text").toString() == word,
                 qPrintable(QStringLiteral("typed \"%1\", the field holds \"%2\"").arg(word, field->property("text").toString())));
        QVERIFY(field->hasActiveFocus());
        QVERIFY(waitUntil([&] { return w.shown("messageCard0") && !w.shown("messageCard1"); }));
    }

    // A paid text with a cost, corrected in the message editor (another category, remembered for the
    // shop) and posted from its card: the payment lands in its wallet and category, the cost in the fee
    // category, and the shop's rule holds the category.
    void editRememberAndPost() {
        InboxWindow w;
        QVERIFY(w.openInbox());
        QVERIFY(w.pasteThrough("pasteAction", shopPayment(QStringLiteral("QAB1CD2EF9"), QStringLiteral("7.00")),
                               QStringLiteral("1 message added for review.")));
        QVERIFY(waitUntil([&] { return w.shown("messageCard0"); }));
        QVERIFY(w.clickIn("messageCard0", "editButton"));
        QVERIFY(waitUntil([&] { return w.shown("messageEditor"); }) && w.settle());
        QCOMPARE(w.shown("amountField")->property("text").toString(), QStringLiteral("350"));
        QCOMPARE(w.shown("feeField")->property("text").toString(), QStringLiteral("7.0"));

        QVERIFY(w.click("categoryCard"));
        QVERIFY(waitUntil([&] { return w.shown("searchField"); }) && w.settle());
        QVERIFY(w.type("searchField", QStringLiteral("Groceries")));
        QQuickItem* row = nullptr;
        QVERIFY(waitUntil([&] {
            for (int i = 0; i < 8 && !row; ++i) {
                QQuickItem* r = w.shown(QStringLiteral("pickerRow%1").arg(i).toLatin1().constData());
                if (r && r->property("name").toString() == QStringLiteral("Groceries")) row = r;
            }
            return row != nullptr;
        }));
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, centreOf(row));
        QVERIFY(waitUntil([&] { return w.shown("messageEditor") && !w.shown("searchField"); }) && w.settle());
        QVERIFY(waitUntil([&] { return w.shown("categoryCardTitle")->property("text") == QStringLiteral("Groceries"); }));
        QVERIFY(w.click("rememberSwitch"));
        QVERIFY(waitUntil([&] { return w.shown("rememberSwitch")->property("checked").toBool(); }));
        QVERIFY(w.click("saveBarButton"));
        QVERIFY(waitUntil([&] { return !w.shown("messageEditor") && w.shown("messageCard0"); }));

        QVERIFY(w.clickIn("messageCard0", "postButton"));
        QVERIFY(waitUntil([&] { return w.toasts.contains(QStringLiteral("Posted 1 message.")); }));
        const DataSet::Ptr set = w.app->scope().data().state();
        QString mpesa, groceries, fees;
        for (const Wallet& x : set->wallets())
            if (x.name() == QStringLiteral("M-Pesa")) mpesa = x.syncId();
        for (const Category& c : set->categories()) {
            if (c.name() == QStringLiteral("Groceries")) groceries = c.syncId();
            if (c.name() == QStringLiteral("Fees & Charges")) fees = c.syncId();
        }
        int payments = 0, costs = 0;
        for (const Txn& t : set->transactions()) {
            if (t.walletSyncId() != std::optional<QString>(mpesa)) continue;
            if (t.amount() == -350 && t.categorySyncId() == std::optional<QString>(groceries)) ++payments;
            if (t.amount() == -7 && t.categorySyncId() == std::optional<QString>(fees)) ++costs;
        }
        QCOMPARE(payments, 1);
        QCOMPARE(costs, 1);
        QCOMPARE(set->contactRules().size(), 1);
        QCOMPARE(set->contactRules().first().expenseCategorySyncId(), std::optional<QString>(groceries));
    }
};

QTEST_MAIN(TestAppInbox)
#include "test_app_inbox.moc"
