// The app lock in the window: a stored session with the lock on shows the splash, then the lock screen
// and the lock's password prompt; while locked nothing beneath takes a click, a key, a shortcut or the
// focus, also with a confirm dialog open in the window's overlay; a file dialog left open closes as
// cancelled when the lock engages in the background; "Use my password instead".

#include "app_window.h"
#include "features/data/data_view_model.h"
#include "wait_task.h"

#include <QAccessible>
#include <QDir>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;
using namespace std::chrono_literals;

namespace {

void storedDemoWithLock(AppFixture& a) {
    a.store.entries.insert(QStringLiteral("kivora_local"), QStringLiteral("1"));
    a.store.entries.insert(QStringLiteral("kivora_user"), QStringLiteral("demo"));
    a.prefs.setBool(QStringLiteral("biometric_lock"), true);
    a.prefs.setBool(QStringLiteral("onboarding_seen"), true);
    a.store.yields = 20;
}

bool inside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (; item; item = item->parentItem())
        if (item == ancestor) return true;
    return false;
}

// Every named, shown node of the accessibility tree under the window.
void shownNames(QAccessibleInterface* node, QStringList& out, int depth = 0) {
    if (!node || depth > 60) return;
    const QAccessible::State state = node->state();
    if (state.invisible) return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty()) out << name;
    for (int i = 0; i < node->childCount(); ++i) shownNames(node->child(i), out, depth + 1);
}

// The items of the window's overlay (sheets, dialogs, the lock's cover) that are shown now.
QList<QQuickItem*> shownInOverlay(QQuickWindow& window) {
    QList<QQuickItem*> out;
    for (QQuickItem* top : window.contentItem()->childItems())
        if (top->inherits("QQuickOverlay"))
            for (QQuickItem* child : top->childItems())
                if (child->isVisible()) out << child;
    return out;
}

} // namespace

class TestAppLockWindow : public QObject {
    Q_OBJECT
private slots:
    void splashThenLockAndPrompt();
    void nothingBeneathIsReachable();
    void fileDialogClosesWithTheLock_data();
    void fileDialogClosesWithTheLock();
    void usePasswordInstead();
};

void TestAppLockWindow::splashThenLockAndPrompt() {
    AppWindow w({420, 760}, storedDemoWithLock);
    w.verifier->prompt = w.app->lock().prompt();
    w.verifier->password = QStringLiteral("open sesame");
    QVERIFY(w.root);
    // The splash first, with nothing over it.
    QVERIFY(w.shown("splashScreen"));
    QVERIFY(!w.shown("lockScreen"));
    // Then the lock screen over the first page, and the prompt at once.
    QTRY_VERIFY(w.shown("lockScreen"));
    QTRY_VERIFY(w.shown("passwordCard"));
    QCOMPARE(w.shown("passwordReason")->property("text").toString(), QStringLiteral("Unlock Elmaro"));
    QTRY_VERIFY(w.shown("passwordField")->hasActiveFocus());
    // A wrong password: the prompt closes and the failure shows under the title.
    for (const QChar c : QStringLiteral("guess")) QTest::keyClick(&w.window, c.toLatin1());
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_VERIFY(!w.shown("passwordCard"));
    QTRY_VERIFY(w.shown("lockError"));
    QCOMPARE(w.shown("lockError")->property("text").toString(), QStringLiteral("Not recognised. Try again."));
    QCOMPARE(w.shown("lockError")->property("color").value<QColor>(), QColor(0xFF, 0xD8, 0xA8));
    // The field was emptied: the next prompt starts blank. Escape cancels it silently.
    QVERIFY(w.click("unlockButton"));
    QTRY_VERIFY(w.shown("passwordCard"));
    QCOMPARE(w.shown("passwordField")->property("text").toString(), QString());
    QTRY_VERIFY(w.shown("passwordField")->hasActiveFocus());
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_VERIFY(!w.shown("passwordCard"));
    QVERIFY(w.shown("lockScreen"));
    QCOMPARE(w.shown("lockError")->property("text").toString(), QStringLiteral("Not recognised. Try again."));
    // Tab reaches "Unlock" and Enter presses it; the right password opens the shell.
    QTRY_VERIFY(w.shown("unlockButton")->hasActiveFocus() || w.shown("usePasswordButton")->hasActiveFocus());
    if (!w.shown("unlockButton")->hasActiveFocus()) QTest::keyClick(&w.window, Qt::Key_Tab);
    QTRY_VERIFY(w.shown("unlockButton")->hasActiveFocus());
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_VERIFY(w.shown("passwordCard"));
    QTRY_VERIFY(w.shown("passwordField")->hasActiveFocus());
    for (const QChar c : w.verifier->password) QTest::keyClick(&w.window, c.toLatin1());
    QTest::keyClick(&w.window, Qt::Key_Return);
    QTRY_VERIFY(!w.shown("lockScreen"));
    QTRY_VERIFY(w.shown("appShell"));
    QCOMPARE(w.verifier->asked, 3);
}

void TestAppLockWindow::nothingBeneathIsReachable() {
    AppWindow w({420, 760}, [](AppFixture& a) {
        storedDemoWithLock(a);
        a.prefs.remove(QStringLiteral("biometric_lock"));
    });
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.settle());
    // Switch the lock on without a prompt in the way, then open a confirm dialog in the window's overlay.
    w.app->lock().controller().reset();
    w.verifier->outcomes = {VerifyOutcome{}};
    waitTask(w.app->lock().controller().setEnabled(true));
    QVERIFY(w.app->lock().controller().state().enabled);
    auto question = w.app->pages().confirm(QStringLiteral("Delete this wallet?"));
    QTRY_VERIFY(w.item("confirmTitle") && w.item("confirmTitle")->isVisible());
    QQuickItem* confirmTitle = w.item("confirmTitle");
    const QPoint onDialog = centreOf(confirmTitle);

    // Away for two minutes: locked on the way back, with the prompt held open by the verifier.
    w.verifier->hold = true;
    w.app->services().lifecycle().pause();
    w.bootClock->advance(2min);
    w.app->services().lifecycle().resume();
    QTRY_VERIFY(w.shown("lockScreen"));
    QTRY_VERIFY(w.verifier->holding());
    // The dialog and the pages are hidden under the lock, and out of the accessibility tree.
    QTRY_VERIFY(!confirmTitle->isVisible());
    QVERIFY(!w.shown("appShell"));
    QStringList names;
    shownNames(QAccessible::queryAccessibleInterface(&w.window), names);
    QVERIFY2(!names.contains(QStringLiteral("Add transaction")), qPrintable(names.join(", ")));
    QVERIFY2(!names.contains(QStringLiteral("Delete")), qPrintable(names.join(", ")));

    // Clicks where the dialog was, keys, shortcuts: nothing answers the dialog or moves the shell.
    const int branch = w.router().branch();
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, onDialog);
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTest::keyClick(&w.window, Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    // Enter on "Unlock" while the prompt is open asks nothing more.
    const int asked = w.verifier->asked;
    QTest::keyClick(&w.window, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w.verifier->asked, asked);
    QVERIFY(!question.isReady());
    QCOMPARE(w.router().branch(), branch);
    QCOMPARE(w.app->pages().openPageCount(), 0);
    QQuickItem* focused = w.window.activeFocusItem();
    QVERIFY(focused);
    QVERIFY2(inside(focused, w.item("lockScreen")->parentItem()), focused->metaObject()->className());

    // Unlocked: the dialog is back where it was, still waiting for its answer.
    w.verifier->release();
    QTRY_VERIFY(!w.shown("lockScreen"));
    QTRY_VERIFY(confirmTitle->isVisible());
    QVERIFY(!question.isReady());
    // Closed now, it answers no.
    w.evaluate(QStringLiteral("host.confirmDialog.close()"));
    QTRY_VERIFY(question.isReady());
    QVERIFY(!waitTask(std::move(question)));
}

void TestAppLockWindow::fileDialogClosesWithTheLock_data() {
    QTest::addColumn<bool>("backup"); // the backup's save dialog, else the import's open dialog
    QTest::newRow("backup") << true;
    QTest::newRow("import") << false;
}

void TestAppLockWindow::fileDialogClosesWithTheLock() {
    QFETCH(bool, backup);
    AppWindow w({420, 760}, [](AppFixture& a) {
        storedDemoWithLock(a);
        a.prefs.remove(QStringLiteral("biometric_lock"));
    });
    QTRY_VERIFY(w.shown("appShell"));
    QVERIFY(w.settle());
    w.verifier->outcomes = {VerifyOutcome{}};
    waitTask(w.app->lock().controller().setEnabled(true));
    QVERIFY(w.app->lock().controller().state().enabled);
    w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/DataScreen.qml"))));
    QTRY_VERIFY(w.shown("dataImport"));
    DataViewModel* vm = w.shown("dataScreen")->findChild<DataViewModel*>(QStringLiteral("dataViewModel"));
    QVERIFY(vm);
    QObject* dialog = w.shown("dataScreen")->findChild<QObject*>(QStringLiteral("dataFileDialog"));
    QVERIFY(dialog);
    const QList<QQuickItem*> overlayBefore = shownInOverlay(w.window);
    backup ? vm->exportJson() : vm->importFile();
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(vm->busy());

    // The window stays in the background past the minute, the dialog still open.
    w.verifier->hold = true;
    w.app->services().lifecycle().pause();
    for (int second = 0; second < 61; ++second) {
        w.bootClock->advance(1s);
        w.timers->advance(1s);
    }
    QTRY_VERIFY(w.shown("lockScreen"));
    // Closed as its "Cancel" would: the action ends quietly and writes nothing.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_VERIFY(!vm->busy());
    QCOMPARE(vm->message(), QString());
    const QStringList written = QDir(w.dir.filePath(QStringLiteral("docs"))).entryList({QStringLiteral("*.json")}, QDir::Files);
    QVERIFY2(written.isEmpty(), qPrintable(written.join(", ")));

    // Back and unlocked: the dialog stays closed; the page works as before.
    w.app->services().lifecycle().resume();
    QTRY_VERIFY(w.verifier->holding());
    w.verifier->release();
    QTRY_VERIFY(!w.shown("lockScreen"));
    QVERIFY(!dialog->property("visible").toBool());
    QVERIFY(!vm->busy());
    QTRY_COMPARE(shownInOverlay(w.window), overlayBefore);
    backup ? vm->exportJson() : vm->importFile();
    QTRY_VERIFY(dialog->property("visible").toBool());
    QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
    QTRY_VERIFY(!vm->busy());
}

void TestAppLockWindow::usePasswordInstead() {
    AppWindow w({420, 760}, storedDemoWithLock);
    w.verifier->outcomes = {VerifyOutcome{VerifyFailure::notRecognised, {}, {}}};
    QTRY_VERIFY(w.shown("lockError"));
    QVERIFY(w.click("usePasswordButton"));
    QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
    QTRY_VERIFY(!w.shown("lockScreen"));
    QCOMPARE(w.prefs.getBool(QStringLiteral("biometric_lock")), std::optional<bool>(false));
    QTRY_VERIFY(w.shown("errorText"));
    QCOMPARE(w.shown("errorText")->property("text").toString(),
             QStringLiteral("Sign in with your account password. You can turn password unlock on again in Account."));
    const auto& state = w.app->scope().auth().state();
    QVERIFY(std::holds_alternative<SignedOut>(state));
    QCOMPARE(std::get<SignedOut>(state).message,
             std::optional<QString>(QStringLiteral("Sign in with your account password. You can turn password unlock on again in Account.")));
}

QTEST_MAIN(TestAppLockWindow)
#include "test_app_lock_window.moc"
