// The page helpers through the QML root host: a page opens and gives back its result, a second toast
// replaces the first, a dismissed confirm answers no, the text prompt answers with the text as typed or
// none, closing back to the first page; and money texts redraw with the switch.

#include "ui_fixture.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

// Pulls the statically linked Elmaro module into the test program. Without it the linker may drop
// the plugin, and "import Elmaro" would fail when the QML is loaded.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using elmaro::test::UiFixture;

namespace {
// The root host is the application's own QML from its resources, while the result page is a test
// file read from the source folder that the build passes in as a macro.
const QUrl rootHost(QStringLiteral("qrc:/qt/qml/Elmaro/RootHost.qml"));
const QUrl resultPage = QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/ResultPage.qml"));

// Mouse events need window coordinates, so the middle of the item is mapped to the scene. An
// unscaled item of 100 by 40 at (20, 10) gives (70, 30).
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

// The tests play both sides: they start a page or a question through ui.pages, act on the QML that
// appears, then wait for the task to read the answer. Each test has a fresh UiFixture, so no page,
// dialog or toast is carried over.
class TestPageHost : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests. If the look cannot be installed, Qt Test skips them all
    // instead of letting each fail on its own.
    void initTestCase() { QVERIFY(AppLook::install()); }

    void pageOpensAndReturnsItsResult() {
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        // The task is kept and not awaited yet, since it ends only when the page is finished
        // further down. Awaiting it here would block.
        auto task = ui.pages.openPage(resultPage, {{QStringLiteral("label"), QStringLiteral("Hello")}});
        QTRY_VERIFY(ui.item("resultPage"));
        QQuickItem* page = ui.item("resultPage");
        QCOMPARE(page->property("label").toString(), QStringLiteral("Hello"));
        // The host's stack starts empty, so the first opened page makes the depth 1 and closing it
        // brings it back to 0.
        QCOMPARE(host->property("stack").value<QObject*>()->property("depth").toInt(), 1);
        // Functions written in QML without types take QVariant arguments, so the number is wrapped
        // and the argument type is named as QVariant.
        QVERIFY(QMetaObject::invokeMethod(page, "finish", Q_ARG(QVariant, QVariant(42))));
        const QVariant result = QCoro::waitFor(std::move(task));
        QCOMPARE(result.toInt(), 42);
        // The result can arrive before the page has left the stack, so the depth is polled.
        QTRY_COMPARE(host->property("stack").value<QObject*>()->property("depth").toInt(), 0);
    }

    void pageClosedByBackGivesNoResult() {
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        auto first = ui.pages.openPage(resultPage, {{QStringLiteral("label"), QStringLiteral("first")}});
        auto second = ui.pages.openPage(resultPage, {{QStringLiteral("label"), QStringLiteral("second")}});
        QTRY_COMPARE(host->property("stack").value<QObject*>()->property("depth").toInt(), 2);
        QVariant popped;
        // A QML function without a declared type returns a QVariant. True says that back() had a
        // page to close.
        QVERIFY(QMetaObject::invokeMethod(host, "back", Q_RETURN_ARG(QVariant, popped)));
        QVERIFY(popped.toBool());
        // An invalid QVariant means closed without a result, which keeps it apart from a page that
        // answers with 0 or an empty text.
        QVERIFY(!QCoro::waitFor(std::move(second)).isValid());
        // The page below is still open and still answers.
        QTRY_COMPARE(host->property("stack").value<QObject*>()->property("depth").toInt(), 1);
        QQuickItem* page = ui.item("resultPage");
        // Both pages have the same object name, so the label tells which one was found. It is
        // polled because the closed page may still be around for a moment, and the page is then
        // looked up again before it is used.
        QTRY_COMPARE(ui.item("resultPage")->property("label").toString(), QStringLiteral("first"));
        page = ui.item("resultPage");
        QVERIFY(QMetaObject::invokeMethod(page, "finish", Q_ARG(QVariant, QStringLiteral("picked"))));
        QCOMPARE(QCoro::waitFor(std::move(first)).toString(), QStringLiteral("picked"));
    }

    void secondToastReplacesTheFirst() {
        UiFixture ui;
        QVERIFY(ui.load(rootHost));
        QQuickItem* toast = ui.item("toast");
        QVERIFY(toast);
        QVERIFY(!toast->property("showing").toBool());
        ui.pages.toast(QStringLiteral("Saved."));
        // The toast shows within the call itself, so no waiting is needed here or after the second
        // one.
        QVERIFY(toast->property("showing").toBool());
        QCOMPARE(ui.item("toastText")->property("text").toString(), QStringLiteral("Saved."));
        ui.pages.toast(QStringLiteral("Up to date."));
        QVERIFY(toast->property("showing").toBool());
        QCOMPARE(toast->property("text").toString(), QStringLiteral("Up to date."));
        // Counting the text items shows that the second message took over the same toast and was
        // not stacked on the first.
        const auto texts = ui.items("toastText");
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first()->property("text").toString(), QStringLiteral("Up to date."));
        // Plain text keeps markup in a message from being rendered.
        QCOMPARE(texts.first()->property("textFormat").toInt(), 0 /* Text.PlainText */);
    }

    void confirm_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        // Each way of leaving the dialog must end the task. Only the action button answers yes, so
        // closing by accident can never confirm.
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("tap outside") << "outside" << false;
        QTest::newRow("closed by code") << "close" << false;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("action") << "action" << true;
    }
    void confirm() {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        // The window has to be on screen before it can receive the keys and clicks sent below.
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        auto task = ui.pages.confirm(QStringLiteral("Delete wallet?"),
                                     ConfirmOptions{QStringLiteral("Its <b>records</b> stay."), QStringLiteral("Delete"), true});
        // A QML popup is not a visual item itself, so it is looked up as a QObject and not through
        // ui.item().
        QObject* dialog = host->findChild<QObject*>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        // "opened" turns true once the opening transition is over. Clicking earlier could miss
        // buttons that are still moving.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(ui.item("confirmTitle")->property("text").toString(), QStringLiteral("Delete wallet?"));
        // The tags must come through as typed, not stripped or escaped.
        QCOMPARE(ui.item("confirmMessage")->property("text").toString(), QStringLiteral("Its <b>records</b> stay."));
        QQuickItem* action = ui.item("confirmAction");
        QCOMPARE(action->property("text").toString(), QStringLiteral("Delete"));
        // The last confirm option marks the question as destructive, which gives the button this
        // red fill. The same option set to false is tested further down.
        QCOMPARE(action->property("fill").value<QColor>().rgba(), QRgb(0xFFEF6F6C));
        // The point (4, 4) used for the outside tap lies in the window's corner, away from the
        // dialog.
        if (how == "escape") QTest::keyClick(&ui.window, Qt::Key_Escape);
        else if (how == "outside") QTest::mouseClick(&ui.window, Qt::LeftButton, {}, QPoint(4, 4));
        else if (how == "close") QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        else if (how == "cancel") QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("confirmCancel")));
        else QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(action));
        QCOMPARE(QCoro::waitFor(std::move(task)), expected);
        // The answer may come before the closing transition has ended, so the dialog is given time
        // to disappear.
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void secondQuestionReplacesTheFirst() {
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        // The dialog is made when the first question comes.
        QVERIFY(!host->findChild<QObject*>(QStringLiteral("confirmDialog")));
        auto first = ui.pages.confirm(QStringLiteral("Sign out?"), ConfirmOptions{{}, QStringLiteral("Sign out"), false});
        QObject* dialog = host->findChild<QObject*>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Asked again before the first has its answer (Sign out pressed twice).
        auto second = ui.pages.confirm(QStringLiteral("Sign out now?"), ConfirmOptions{{}, QStringLiteral("Sign out"), false});
        // The replaced question must end by itself. Otherwise the code awaiting it would hang for
        // good.
        QTRY_VERIFY(first.isReady());
        // It ends with no, so pressing Sign out twice cannot run the action for the first
        // question.
        QVERIFY(!QCoro::waitFor(std::move(first)));
        // The same dialog object stays open and takes the new title, so the user sees one dialog,
        // not two.
        QVERIFY(dialog->property("opened").toBool());
        QCOMPARE(ui.item("confirmTitle")->property("text").toString(), QStringLiteral("Sign out now?"));
        // The click has to answer the second task, not the one already ended.
        QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("confirmAction")));
        QVERIFY(QCoro::waitFor(std::move(second)));
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void prompt_data() {
        QTest::addColumn<QString>("how");
        // An invalid QVariant stands for no answer.
        QTest::addColumn<QVariant>("expected"); // a text, or none
        // The field starts with "  Ami" and the test types "na ", which gives "  Amina ". The
        // blanks at both ends must survive, so trimming is left to the caller.
        QTest::newRow("ok keeps the blanks") << "ok" << QVariant(QStringLiteral("  Amina "));
        QTest::newRow("enter") << "enter" << QVariant(QStringLiteral("  Amina "));
        QTest::newRow("cancel") << "cancel" << QVariant();
        QTest::newRow("escape") << "escape" << QVariant();
        QTest::newRow("tap outside") << "outside" << QVariant();
    }
    void prompt() {
        QFETCH(QString, how);
        QFETCH(QVariant, expected);
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        auto task = ui.pages.promptText(QStringLiteral("Name"), QStringLiteral("Add person"), QStringLiteral("  Ami"),
                                        Qt::ImhFormattedNumbersOnly);
        QObject* dialog = host->findChild<QObject*>(QStringLiteral("promptDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem* field = ui.item("promptField");
        QCOMPARE(ui.item("promptTitle")->property("text").toString(), QStringLiteral("Add person"));
        QCOMPARE(field->property("label").toString(), QStringLiteral("Name"));
        // The hint is passed on to the field for on-screen keyboards. The letters typed below
        // still go in.
        QCOMPARE(field->property("inputMethodHints").toInt(), int(Qt::ImhFormattedNumbersOnly));
        // The field has the focus at once, with the start text selected.
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("  Ami"));
        // End puts the cursor behind the text and drops the selection. Without it the first typed
        // letter would replace the whole start text.
        QTest::keyClick(&ui.window, Qt::Key_End);
        for (const char c : {'n', 'a', ' '}) QTest::keyClick(&ui.window, c);
        if (how == "ok") QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("promptOk")));
        else if (how == "enter") QTest::keyClick(&ui.window, Qt::Key_Return);
        else if (how == "cancel") QTest::mouseClick(&ui.window, Qt::LeftButton, {}, centreOf(ui.item("promptCancel")));
        else if (how == "escape") QTest::keyClick(&ui.window, Qt::Key_Escape);
        else QTest::mouseClick(&ui.window, Qt::LeftButton, {}, QPoint(4, 4));
        // The optional keeps a cancelled prompt apart from an empty text that was accepted.
        const std::optional<QString> answer = QCoro::waitFor(std::move(task));
        QCOMPARE(answer.has_value(), expected.isValid());
        if (answer) QCOMPARE(*answer, expected.toString());
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void closeToFirstPageLeavesOnlyTheFirst() {
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        QObject* stack = host->property("stack").value<QObject*>();
        auto first = ui.pages.openPage(resultPage, {{QStringLiteral("label"), QStringLiteral("first")}});
        auto second = ui.pages.openPage(resultPage, {{QStringLiteral("label"), QStringLiteral("second")}});
        auto third = ui.pages.openPage(resultPage, {{QStringLiteral("label"), QStringLiteral("third")}});
        // All three pages must be on the stack before the close, or it would be tested with fewer
        // pages.
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        ui.pages.closeToFirstPage();
        // Every page above the first closes without a result; the first stays open.
        QVERIFY(!QCoro::waitFor(std::move(third)).isValid());
        QVERIFY(!QCoro::waitFor(std::move(second)).isValid());
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        // The page helper's own count must agree with the depth of the QML stack. If they drifted
        // apart, results could go to the wrong page.
        QCOMPARE(ui.pages.openPageCount(), 1);
        QTRY_COMPARE(ui.item("resultPage")->property("label").toString(), QStringLiteral("first"));
        // The first page's task has survived the close and still delivers its result.
        QVERIFY(QMetaObject::invokeMethod(ui.item("resultPage"), "finish", Q_ARG(QVariant, 1)));
        QCOMPARE(QCoro::waitFor(std::move(first)).toInt(), 1);
    }

    // QML pages use the same helpers through tasks whose then() gets the answer.
    void qmlCallersGetTheirAnswers() {
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        QQmlComponent component(&ui.engine);
        // Both properties start as 'pending', so a callback that never ran cannot be mistaken for
        // the answer no or for an empty result.
        component.setData("import QtQuick\nimport Elmaro\nQtObject { property var answer: 'pending';"
                          " property var result: 'pending';"
                          " function ask() { Ui.pages.ask('Delete budget?').then(function (yes) { answer = yes }) }"
                          " function open(url) { Ui.pages.push(url, { label: 'from QML' }).then(function (r) { result = r }) } }",
                          QUrl());
        std::unique_ptr<QObject> caller(component.create());
        // A QML error gives no object, and the component's error text then says why.
        QVERIFY2(caller, qPrintable(component.errorString()));

        QVERIFY(QMetaObject::invokeMethod(caller.get(), "ask"));
        QObject* dialog = host->findChild<QObject*>(QStringLiteral("confirmDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Closing without a button must still call then(), with false. The comparison with a
        // QVariant of false also fails while the value is the starting text.
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QTRY_COMPARE(caller->property("answer"), QVariant(false));

        // The page is opened from QML through push(), and its result comes back by the same
        // finish() call as for C++ callers.
        QVERIFY(QMetaObject::invokeMethod(caller.get(), "open", Q_ARG(QVariant, resultPage)));
        QTRY_VERIFY(ui.item("resultPage"));
        QCOMPARE(ui.item("resultPage")->property("label").toString(), QStringLiteral("from QML"));
        QVERIFY(QMetaObject::invokeMethod(ui.item("resultPage"), "finish", Q_ARG(QVariant, QStringLiteral("chosen"))));
        QTRY_COMPARE(caller->property("result").toString(), QStringLiteral("chosen"));
    }

    void confirmThatIsNotDestructiveKeepsThePrimaryColour() {
        UiFixture ui;
        QQuickItem* host = ui.load(rootHost);
        QVERIFY(host);
        auto task = ui.pages.confirm(QStringLiteral("Sign out?"), ConfirmOptions{{}, QStringLiteral("Sign out"), false});
        QQuickItem* action = ui.item("confirmAction");
        QTRY_COMPARE(action->property("text").toString(), QStringLiteral("Sign out"));
        // The same green that the theme test reads as the primary colour of the light theme.
        QCOMPARE(action->property("fill").value<QColor>().rgba(), QRgb(0xFF16C172));
        // This question has no message, so its text item is hidden and leaves no empty line.
        QVERIFY(!ui.item("confirmMessage")->isVisible());
        // Calls the dialog's answer function directly, so this test needs no clicks and does not
        // wait for the window.
        QVERIFY(QMetaObject::invokeMethod(host->findChild<QObject*>(QStringLiteral("confirmDialog")), "answer",
                                          Q_ARG(QVariant, true)));
        QVERIFY(QCoro::waitFor(std::move(task)));
    }

    void moneyTextRedrawsWithTheSwitchAndTheCurrency() {
        UiFixture ui;
        QQmlComponent component(&ui.engine);
        // The text is bound once and never set again, so each change below must come from Money
        // notifying the binding. No root host is needed for this.
        component.setData("import QtQuick\nimport Elmaro\nText { text: Money.text(-1500, false, true) }", QUrl());
        std::unique_ptr<QObject> text(component.create());
        QVERIFY2(text, qPrintable(component.errorString()));
        QCOMPARE(text->property("text").toString(), QStringLiteral("-KES 1,500"));
        ui.privacy.toggle();
        // The hidden form has the same six dots whatever the amount, and drops the minus, so
        // neither the size nor the sign can be read from it.
        QCOMPARE(text->property("text").toString(), QStringLiteral("KES \u2022\u2022\u2022\u2022\u2022\u2022"));
        // The currency text is read again at refresh(), so setting the field alone would not
        // redraw. The code is shown as given, in lower case.
        ui.baseCurrency = QStringLiteral("usd");
        ui.currency.refresh();
        QCOMPARE(text->property("text").toString(), QStringLiteral("usd \u2022\u2022\u2022\u2022\u2022\u2022"));
        ui.privacy.toggle();
        // Showing the amount again uses the currency that was changed while it was hidden.
        QCOMPARE(text->property("text").toString(), QStringLiteral("-usd 1,500"));
    }

    void themeSwitchBlendsToTheOtherTheme() {
        UiFixture ui;
        QQmlComponent component(&ui.engine);
        // The probe binds to the theme as a page would, so it sees the values during the blend and
        // not just the final ones.
        component.setData("import QtQuick\nimport Elmaro\nQtObject { property real mix: Theme.mix;"
                          " property color primary: Theme.primary; property int duration: Theme.switchDuration;"
                          " function toDark() { Theme.dark = true } }",
                          QUrl());
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe, qPrintable(component.errorString()));
        QCOMPARE(probe->property("duration").toInt(), 350);
        QCOMPARE(probe->property("primary").value<QColor>().rgba(), QRgb(0xFF16C172));
        QVERIFY(QMetaObject::invokeMethod(probe.get(), "toDark"));
        // The switch does not jump: it blends until it lands on the dark roles.
        QVERIFY(probe->property("mix").toDouble() < 1.0);
        // The blend takes the 350 ms checked above, well inside the default wait of QTRY_COMPARE.
        // The dark colour is compared only once the mix has reached 1.0.
        QTRY_COMPARE(probe->property("mix").toDouble(), 1.0);
        QCOMPARE(probe->property("primary").value<QColor>().rgba(), QRgb(0xFF2BD487));
    }

    void amountFieldsEvaluateFromQml() {
        UiFixture ui;
        QQmlComponent component(&ui.engine);
        // The comma is taken as a thousands separator, so '1,200 + 300' gives 1500. Dividing by
        // zero gives undefined, not the Infinity of plain JavaScript, so a page can tell a bad
        // entry from a number.
        component.setData("import QtQuick\nimport Elmaro\nQtObject { property var good: Fmt.evaluate('1,200 + 300');"
                          " property bool bad: Fmt.evaluate('5/0') === undefined }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("good").toDouble(), 1500.0);
        QVERIFY(object->property("bad").toBool());
    }
};

QTEST_MAIN(TestPageHost)
#include "test_page_host.moc"
