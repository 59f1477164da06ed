// The message editor, the contact-rule editor and the senders and rules page in the application's
// window on the demo: the fields as they open, Tab order, Enter saving, the toast of a refused amount,
// Escape leaving without a save, the date then time dialogs, the switches of the rule editor, the sender
// sheet's error under its field, and narrow windows that clip no field.

#include "editors_window.h"
#include "messages_fixture.h"
#include "wait_until.h"

#include <QtQml/qqmlextensionplugin.h>

// Works the QML pages the way a user does: EditorsWindow starts the application, opens a page by
// its file name and finds items by object name, while the tests send keys and clicks and then
// compare what is shown with what is stored. Pages, dialogs and focus change on the event loop, so
// steps that wait for them use the QTRY macros. A null from shown() is how the tests tell that an
// item is absent or hidden. A few steps set a property or emit a signal directly where the gesture
// itself is not under test.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// Sends its keys to the window, so they reach whichever item has the focus. Callers must focus the
// field first, or another field is emptied.
void clearField(QQuickWindow& window) {
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace);
}
// The item's whole box lies inside the area, in scene coordinates.
bool within(const QQuickItem* item, const QRectF& area) {
    // A missing item counts as outside, so a negated check alone does not prove that the item
    // exists. Touching the area's edge still counts as inside.
    return item && area.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
}
} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestSmsEditorsWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots; if the look cannot be installed, Qt Test skips them all.
    void initTestCase() { QVERIFY(AppLook::install()); }

    void messageEditorSavesOnEnter() {
        EditorsWindow w({420, 900});
        QVERIFY(w.start());
        // The amount is negative for money spent. The field below shows it without the sign as
        // "1500", while the fee of 33 appears as "33.0".
        const QString id = w.addMessage(-1500, 33);
        QVERIFY(w.openPage("MessageEditor.qml", {{QStringLiteral("syncId"), id}}, "messageEditor"));
        QCOMPARE(w.text("pageTitle"), QStringLiteral("Check this message"));
        QCOMPARE(w.text("amountField"), QStringLiteral("1500"));
        QCOMPARE(w.text("feeField"), QStringLiteral("33.0"));
        QCOMPARE(w.text("dateButton"), QStringLiteral("14 Dec 2026, 13:30"));
        QCOMPARE(w.shown("walletField")->property("displayText").toString(),
                 QStringLiteral("\U0001F4F1  M-Pesa \u00B7 KES"));
        QCOMPARE(w.shown("personField")->property("displayText").toString(), QStringLiteral("\u2014"));
        QCOMPARE(w.text("categoryCardTitle"), QStringLiteral("Select category"));
        QVERIFY(w.shown("rememberSwitch"));
        // The second wallet belongs to transfers only; messageEditorTransferAndDate shows the
        // opposite case.
        QVERIFY(!w.shown("otherWalletField"));

        // Tab walks amount, fee, the date button and the wallet.
        w.shown("amountField")->forceActiveFocus();
        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("feeField"));
        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("dateButton"));
        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("walletField"));

        // An empty amount is refused with the page kept; a sum is saved on Enter and the page closes.
        w.shown("amountField")->forceActiveFocus();
        // Works on the amount because the line above gave it the focus.
        clearField(w.window);
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_COMPARE(w.toasts, QStringList{QStringLiteral("Enter the amount.")});
        // The toast alone would not prove the refusal kept the page open, and the next lines type
        // into it.
        QVERIFY(w.shown("messageEditor"));
        QVERIFY(w.type("amountField", QStringLiteral("1000+250")));
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.shown("messageEditor"));
        // The field works out 1000+250 as 1250, and saving puts back the minus sign of the spent
        // amount, giving -1250.
        QCOMPARE(w.stored(Kind::pendingMessages, id)["amount"].get<double>(), -1250.0);
    }

    void messageEditorEscapeSavesNothing() {
        EditorsWindow w;
        QVERIFY(w.start());
        const QString id = w.addMessage(-1500, 0);
        QVERIFY(w.openPage("MessageEditor.qml", {{QStringLiteral("syncId"), id}}, "messageEditor"));
        // Leaves an unsaved change on the page, so that Escape has something to drop.
        QVERIFY(w.type("noteField", QStringLiteral("lunch")));
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QTRY_VERIFY(!w.shown("messageEditor"));
        // A note that was never saved may be stored as null or be left out of the record; both
        // count as untouched.
        QVERIFY(w.stored(Kind::pendingMessages, id)["note"].is_null() || !w.stored(Kind::pendingMessages, id).contains("note"));
    }

    // The transfer shows its switch and the other wallet; the date dialog leads to the time dialog,
    // whose "Cancel" keeps the time.
    void messageEditorTransferAndDate() {
        EditorsWindow w({420, 900});
        QVERIFY(w.start());
        const QString id = w.addMessage(-1500, 0);
        QVERIFY(w.openPage("MessageEditor.qml", {{QStringLiteral("syncId"), id}}, "messageEditor"));
        QObject* vm = w.shown("messageEditor")->property("vm").value<QObject*>();
        QVERIFY(vm);
        // Sets the type on the view model directly, since only the page's reaction to a transfer
        // is tested here.
        vm->setProperty("type", QStringLiteral("transfer"));
        QTRY_VERIFY(w.shown("otherWalletField"));
        QVERIFY(!w.shown("categoryCard"));
        QVERIFY(!w.shown("rememberSwitch"));
        QCOMPARE(w.shown("walletField")->property("label").toString(), QStringLiteral("This wallet"));
        QCOMPARE(w.shown("otherWalletField")->property("label").toString(), QStringLiteral("To wallet"));

        QVERIFY(w.click("dateButton"));
        QObject* picker = nullptr;
        // The assignment sits inside the retried condition, so the pointer is looked up again on
        // each try until the dialog is shown.
        QTRY_VERIFY((picker = w.shown("messageDatePicker")) != nullptr);
        // Emits the picker's own signal instead of clicking a day. Its time part is midnight,
        // which must not replace the message's time.
        QVERIFY(QMetaObject::invokeMethod(picker, "picked", Q_ARG(QDateTime, QDateTime(QDate(2026, 12, 2), QTime(0, 0)))));
        QTRY_VERIFY(w.shown("timeCancel"));
        QVERIFY(w.click("timeCancel"));
        // Only the day changed: 2 December comes from the picker, and 13:30 is the time the
        // message had before.
        QTRY_COMPARE(w.text("dateButton"), QStringLiteral("2 Dec 2026, 13:30"));
    }

    void ruleEditorWindow() {
        EditorsWindow w({420, 1000});
        QVERIFY(w.start());
        // Without a "rule" property the page opens for a new rule, so there is nothing to delete
        // and no time to reset yet.
        QVERIFY(w.openPage("ContactRuleEditor.qml", {}, "contactRuleEditor"));
        QCOMPARE(w.text("pageTitle"), QStringLiteral("New contact rule"));
        QVERIFY(!w.shown("deleteRule"));
        QVERIFY(!w.shown("anyTime"));
        QCOMPARE(w.text("fromTimeButton"), QStringLiteral("From --:--"));
        QCOMPARE(w.text("expenseCardTitle"), QStringLiteral("Suggest automatically"));
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("nameField"));
        QVERIFY(w.type("nameField", QStringLiteral("Power")));
        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("matchField"));
        QVERIFY(w.type("matchField", QStringLiteral("KPLC")));

        QVERIFY(w.click("autoSwitch"));
        QTRY_VERIFY(w.shown("autoSwitch")->property("checked").toBool());
        // Ignoring a contact wins over automatic approval: it turns the other switch off and locks
        // it. Auto is switched on first, so that the change can be seen.
        QVERIFY(w.click("ignoreSwitch"));
        QTRY_VERIFY(!w.shown("autoSwitch")->property("checked").toBool());
        QVERIFY(!w.shown("autoSwitch")->isEnabled());

        QVERIFY(w.click("fromTimeButton"));
        QTRY_VERIFY(w.shown("timeOk"));
        // Accepts the dialog untouched; a rule with no start time yet is offered 06:00.
        QVERIFY(w.click("timeOk"));
        QTRY_COMPARE(w.text("fromTimeButton"), QStringLiteral("From 06:00"));
        // The button that removes the time range appears only once a time is set; it was absent
        // when the page opened.
        QVERIFY(w.shown("anyTime"));
        // The dialog's fade ends before the page takes clicks again.
        QObject* dialog = w.shown("contactRuleEditor")->findChild<QObject*>(QStringLiteral("timeDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QVERIFY(w.click("saveBarButton"));
        QTRY_VERIFY(!w.shown("contactRuleEditor"));
        const auto rules = w.app->scope().data().state()->contactRules();
        QCOMPARE(rules.size(), 1);
        QCOMPARE(rules.first().fromTime(), std::optional<QString>(QStringLiteral("06:00")));
        // The stored rule must hold the same pair as the switches: ignored, and not approved
        // automatically even though that switch was on for a moment.
        QVERIFY(rules.first().isIgnored());
        QVERIFY(!rules.first().autoApprove());
    }

    // The page's rows, the sheet's error under the sender field, its save, and the rule editor it opens.
    void setupPageAndSenderSheet() {
        EditorsWindow w({420, 900});
        QVERIFY(w.start());
        QVERIFY(w.openPage("SmsSetupScreen.qml", {}, "smsSetupScreen"));
        QCOMPARE(w.text("pageTitle"), QStringLiteral("Senders & rules"));
        QVERIFY(w.shown("noRules"));
        QVERIFY(w.shown("senderRow"));
        // The row the keyboard reaches below the window scrolls into view; Enter on it opens the sheet.
        QVERIFY(!within(w.shown("addSender"), QRectF(0, 0, 420, 900)));
        // The Tab reason makes the focus look like it came from the keyboard, the case in which
        // the row has to scroll into view.
        w.shown("addSender")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(within(w.shown("addSender"), QRectF(0, 0, 420, 900)));
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_VERIFY(w.shown("saveSender"));
        QCOMPARE(w.text("senderSheetTitle"), QStringLiteral("Add a sender"));
        QVERIFY(!w.shown("deleteSender"));
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("senderNameField"));
        QTest::keyClick(&w.window, Qt::Key_Tab);
        QTRY_COMPARE(w.window.activeFocusItem(), w.shown("senderMatchField"));
        // Two characters but only one letter; the dash does not count towards the minimum of two.
        QVERIFY(w.type("senderMatchField", QStringLiteral("a-")));
        QVERIFY(w.click("saveSender"));
        QTRY_COMPARE(w.text("senderMatchNote"), QStringLiteral("Give at least 2 letters or digits of the sender."));
        // The error belongs under the field, so no toast may appear, and the sheet stays open for
        // a correction.
        QVERIFY(w.toasts.isEmpty());
        QVERIFY(w.shown("saveSender"));
        // The click on Save may have moved the focus, and clearField empties whichever item holds
        // it.
        w.shown("senderMatchField")->forceActiveFocus();
        clearField(w.window);
        QVERIFY(w.type("senderMatchField", QStringLiteral("stima")));
        QTest::keyClick(&w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.shown("saveSender"));
        QTRY_COMPARE(int(w.app->scope().data().state()->messageSources().size()), 11);

        QVERIFY(w.click("newRule"));
        QTRY_VERIFY(w.shown("contactRuleEditor"));
    }

    // On a short window the sheet's fields scroll under the focus while Save stays in the window.
    // The "Contact rule" button stands over no switch of the senders page, however far it is scrolled.
    void contactRuleButtonCoversNoSwitch() {
        EditorsWindow w({420, 900});
        QVERIFY(w.start());
        QVERIFY(w.openPage("SmsSetupScreen.qml", {}, "smsSetupScreen"));
        QVERIFY(w.settle());
        QQuickItem* button = w.shown("newRule");
        QQuickItem* scroller = w.shown("setupScroller");
        QVERIFY(button && scroller);
        // Measured once before the loop, because the button keeps its place in the window while
        // the page scrolls beneath it.
        const QRectF covered = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        // The furthest scroll position is the content's height less the visible height, held at
        // zero when everything fits.
        const qreal end = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        // Steps by 100 and clamps the last step, so the very end is tested too: with an end of 250
        // the positions are 0, 100, 200 and 250. The loop has no condition of its own; the break
        // below leaves it after the end was checked, and a page that does not scroll gets one
        // pass.
        for (qreal y = 0;; y = std::min(end, y + 100)) {
            scroller->setProperty("contentY", y);
            QList<QQuickItem*> switches;
            // Collected again at each position, since the set of switches in the window can change
            // with scrolling.
            collectItems(w.window.contentItem(), QLatin1String("senderSwitch"), switches);
            for (QQuickItem* s : switches) {
                const QRectF at = s->mapRectToScene(QRectF(0, 0, s->width(), s->height()));
                // A switch that is hidden or lies wholly outside the scroller cannot be covered by
                // the button.
                if (!s->isVisible() || !view.intersects(at)) continue;
                // Only the part the scroller shows: it clips the rest.
                QVERIFY2(!covered.intersects(at.intersected(view)), qPrintable(QStringLiteral("a switch at %1 lies under the button at %2, scrolled %3")
                                                                 .arg(at.top()).arg(covered.top()).arg(y)));
            }
            if (y >= end) break;
        }
    }

    void senderSheetOnShortWindow() {
        EditorsWindow w({420, 480});
        QVERIFY(w.start());
        QVERIFY(w.openPage("SmsSetupScreen.qml", {}, "smsSetupScreen"));
        QVERIFY(w.click("senderRow"));
        QObject* sheet = w.shown("smsSetupScreen")->findChild<QObject*>(QStringLiteral("senderSheet"));
        QVERIFY(sheet);
        // The boxes are measured only after the sheet has finished rising; until then its items
        // are still moving.
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* save = w.shown("saveSender");
        QVERIFY(within(save, QRectF(0, 0, 420, 480)));
        QQuickItem* scroller = w.shown("senderSheetScroller");
        QVERIFY(scroller);
        const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        // The scrolling part must end above Save, so that no field slides under the button.
        QVERIFY(view.bottom() <= save->mapRectToScene(QRectF(0, 0, save->width(), save->height())).top());
        QQuickItem* number = w.shown("senderNumberField");
        // Proves that the field starts outside the visible part; otherwise the check after the
        // focus change would pass without any scrolling.
        QVERIFY(!within(number, view));
        number->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(within(number, view));
        // Saving an existing sender without a change is accepted and closes the sheet.
        QVERIFY(w.click("saveSender"));
        QTRY_VERIFY(!w.shown("saveSender"));
    }

    void narrowWindowsClipNoField_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("message editor") << "MessageEditor.qml" << "messageEditor";
        QTest::newRow("rule editor") << "ContactRuleEditor.qml" << "contactRuleEditor";
        QTest::newRow("senders page") << "SmsSetupScreen.qml" << "smsSetupScreen";
    }
    void narrowWindowsClipNoField() {
        QFETCH(QString, page);
        QFETCH(QString, name);
        EditorsWindow w({320, 560});
        QVERIFY(w.start());
        // Added for every row to keep the set-up the same, though only the message editor is given
        // its id.
        const QString id = w.addMessage(-1500, 0);
        const QVariantMap properties = name == QLatin1String("messageEditor") ? QVariantMap{{QStringLiteral("syncId"), id}}
                                                                               : QVariantMap{};
        QVERIFY(w.openPage(page.toLatin1().constData(), properties, name.toLatin1().constData()));
        QVERIFY(w.fitsWidth(name.toLatin1().constData()));
        w.resize({720, 560});
        // The new width reaches the layout through the event loop, so the check is repeated until
        // the page has adapted to 720.
        QTRY_VERIFY(w.fitsWidth(name.toLatin1().constData()));
        // The two editors carry the save bar and the senders page the new-rule button, so one of
        // them must still be shown after the resize.
        QVERIFY(w.shown("saveBarButton") || w.shown("newRule"));
    }
};

QTEST_MAIN(TestSmsEditorsWindow)
#include "test_sms_editors_window.moc"
