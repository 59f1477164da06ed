// Pictures of the debts pages and the people pages on the OpenGL scene graph, under a virtual X server:
// the debts page on both sides (the demo's loan, a lent debt overdue, one due later and one undated), a
// debt's page with its facts and payments and the payment sheet over it, the debt editor, the people page
// and the person editor; each in the light and the dark theme, in ELMARO_SCREENSHOT_DIR for a person to
// look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/debts/debt_result.h"
#include "features/debts/debts_screen_view_model.h"
#include "features/people/person_result.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

// A QML module linked in statically is registered only when the program names its plugin, so
// without this line the Elmaro types could be missing when the first page loads.
Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
// A window signed in to the local account with extra records saved. Both ids stay empty until
// signIn() has run, and the detail and editor pages are opened with them, so it must come first.
struct DebtsWindow : AppWindow {
    QString person;
    QString lentDebt;
    DebtsWindow() : AppWindow({420, 820}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}
    QString save(const QString& kind, OrderedJson m) { return waitTask(app->scope().data().save(kind, Record::fromJson(m))); }
    // Waits for both the data and the tab shell before saving anything, then saves in order of
    // dependence: the person before the records that carry its id, the debt before its payment.
    // False means that the window did not load or that a wait ran out.
    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }))
            return false;
        // This snapshot predates the saves below. Only the wallet's id is taken from it, so its
        // age does not matter.
        const DataSet::Ptr set = app->scope().data().state();
        const std::string wallet = set->wallets().first().syncId().toStdString();
        person = save(Kind::people, jsonOf("{'name':'Achieng Otieno','phone':'254712345678','email':'achieng@example.com'}"));
        save(Kind::people, jsonOf("{'name':'baraka'}"));
        OrderedJson t = jsonOf("{'amount':-350,'note':'Lunch'}");
        t["personSyncId"] = person.toStdString();
        t["walletSyncId"] = wallet;
        save(Kind::transactions, t);
        // Due on 10 December, five days before the demo's clock, hence overdue. The payment below
        // covers 2,500 of the 12,000, which gives the detail page a partly paid debt.
        OrderedJson d = jsonOf("{'name':'School fees','type':'Lent','amount':12000,'budgetedRepayment':3000,"
                               "'interestRate':12,'date':'2026-09-01T10:00:00','dueDate':'2026-12-10','note':'Term three'}");
        d["personSyncId"] = person.toStdString();
        d["walletSyncId"] = wallet;
        lentDebt = save(Kind::debts, d);
        OrderedJson p = jsonOf("{'amount':2500,'date':'2026-11-02T09:00:00','note':'M-Pesa'}");
        p["debtSyncId"] = lentDebt.toStdString();
        p["walletSyncId"] = wallet;
        save(Kind::debtPayments, p);
        // This debt and the next have neither person nor wallet. With the school fees they make
        // the three tiles that open() waits for on the lent side.
        save(Kind::debts, jsonOf("{'name':'Phone for Wafula','type':'Lent','amount':18500,'dueDate':'2027-02-28'}"));
        save(Kind::debts, jsonOf("{'name':'Chama float','type':'Lent','amount':4000}"));
        return settle();
    }
    // A depth above 1 means that a page lies over the tab shell. It reads through root unchecked,
    // so call it only after signIn() has succeeded.
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
    // The page's task is detached rather than awaited. Callers must therefore wait for an item of
    // the page before they use it.
    void open(const char* page, const QVariantMap& properties = {}) {
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/") + QLatin1String(page)), properties));
    }
};

// Opens the page a test row names and returns once an item belonging to it is shown. An unknown
// name gives false, which fails the row instead of saving a picture of the wrong page.
bool open(DebtsWindow& w, const QString& page) {
    // Puts the pointer in one fixed place, so that hover effects do not depend on where it was
    // before.
    QTest::mouseMove(&w.window, QPoint(w.window.width() / 2, 300));
    const DataSet::Ptr set = w.app->scope().data().state();
    if (page.startsWith(QLatin1String("debts"))) {
        w.open("DebtsScreen.qml");
        if (!elmaro::test::waitUntil([&] { return w.shown("debtTile0"); }) || !w.settle()) return false;
        if (page == QLatin1String("debtsLent")) {
            // The side is switched through the view model, not by a click, and the row count tells
            // when the list has followed.
            auto* vm = w.shown("debtsScreen")->property("vm").value<DebtsScreenViewModel*>();
            vm->chooseSide(true);
            return elmaro::test::waitUntil([&] { return vm->tiles()->rowCount() == 3; });
        }
        return true;
    }
    if (page.startsWith(QLatin1String("detail"))) {
        w.open("DebtDetailScreen.qml", {{QStringLiteral("debtId"), w.lentDebt}});
        if (!elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("debtRing"); }) || !w.settle()) return false;
        if (page == QLatin1String("detailSheet")) {
            if (!w.click("payDebt")) return false;
            return elmaro::test::waitUntil([&] { return w.shown("recordPayment"); });
        }
        return true;
    }
    if (page == QLatin1String("editor")) {
        // The editor is given the whole debt, while the detail page gets only its id. The lookup
        // is not checked: the debt has to be in the snapshot, as it is after signIn().
        w.open("DebtEditor.qml", {{QStringLiteral("debt"), debtValue(set->debtById().constFind(w.lentDebt).value())},
                                  {QStringLiteral("lent"), true}});
        return elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("settledSwitch"); }) && w.settle();
    }
    if (page == QLatin1String("people")) {
        w.open("PeopleScreen.qml");
        // Row 1 is the second row, so the wait ends only when both saved people are listed.
        return elmaro::test::waitUntil([&] { return w.shown("personRow1"); }) && w.settle();
    }
    if (page == QLatin1String("personEditor")) {
        w.open("PersonEditor.qml", {{QStringLiteral("person"), personValue(set->personById().constFind(w.person).value())}});
        return elmaro::test::waitUntil([&] { return w.depth() > 1 && w.shown("deletePerson"); }) && w.settle();
    }
    return false;
}
} // namespace

class TestDebtScreenshots : public QObject {
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip all the rows, so no picture is taken without the app's
    // look.
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

// Seven pages in two themes give 14 rows, with names such as "debtsLent dark".
void TestDebtScreenshots::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"debtsBorrowed", "debtsLent", "detail", "detailSheet", "editor", "people", "personEditor"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

// Each row builds its own window and account, so nothing carries over between pictures. The theme
// is set before the page opens, so the page is built in it.
void TestDebtScreenshots::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    DebtsWindow w;
    QVERIFY(w.signIn());
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    // The sheet's focused field blinks its caret.
    const QImage picture = stillPicture(w.window, page == QLatin1String("detailSheet") ? 0.001 : 0);
    QVERIFY(!picture.isNull());
    // The people pages share the prefix too: the last row is saved as debts_personEditor_dark.png.
    const QString name = QStringLiteral("debts_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestDebtScreenshots)
#include "test_debt_screenshots.moc"
