// The home dashboard in the application's window on the demo: the demo lands on it, every link of its
// cards opens its page (and Escape comes back), and the eye hides every amount of the balance card and
// the wallet strip.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/home/home_screen_view_model.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
QQuickItem* stack(AppWindow& w) { return w.root->property("stack").value<QQuickItem*>(); }
int depth(AppWindow& w) { return stack(w)->property("depth").toInt(); }
// The QML type of the page on top of the root stack ("MessagesScreen" and so on), inside its frame.
QString topPage(AppWindow& w) {
    auto* frame = stack(w)->property("currentItem").value<QQuickItem*>();
    auto* item = frame ? frame->property("page").value<QQuickItem*>() : nullptr;
    if (!item) return {};
    const QString name = QString::fromLatin1(item->metaObject()->className());
    return name.left(name.indexOf(QLatin1String("_QML")));
}

void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        out << child;
        collect(child, out);
    }
}
// The shown item under `within` whose text is `text`.
QQuickItem* withText(QQuickItem* within, const QString& text) {
    QList<QQuickItem*> all;
    collect(within, all);
    for (QQuickItem* i : all)
        if (i->isVisible() && i->property("text").toString() == text && i->inherits("QQuickAbstractButton")) return i;
    return nullptr;
}
QPoint centre(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

// Every text shown under the item.
QStringList textsUnder(QQuickItem* within) {
    QList<QQuickItem*> all;
    collect(within, all);
    QStringList out;
    for (QQuickItem* i : all)
        if (i->isVisible() && i->inherits("QQuickText")) out << i->property("text").toString();
    return out;
}
} // namespace

class TestAppHome : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void everyLinkOpensItsPage();
    void eyeHidesEveryAmount();
};

void TestAppHome::everyLinkOpensItsPage() {
    // Tall enough that the whole list stands in the window.
    AppWindow w({1100, 2600}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("appShell"));
    QTRY_VERIFY(w.shown("homeScreen"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    // A bill due tomorrow, so the upcoming card shows.
    waitTask(w.app->scope().data().save(Kind::recurring, Record::fromJson(jsonOf(
        "{'name':'Water','amount':-900,'isBill':true,'frequency':'Monthly','nextDueDate':'2026-12-16'}"))));
    QTRY_VERIFY(w.shown("homeCard9"));
    QVERIFY(w.settle());

    struct Link {
        const char* item;
        const char* text; // a text button inside it, or null for the item itself
        const char* page;
    };
    const Link links[] = {
        {"smsBanner", nullptr, "MessagesScreen"},      {"featuredWallet", nullptr, "WalletDetailScreen"},
        {"walletStrip", "See all", "WalletsScreen"},   {"addWallet", nullptr, "WalletEditor"},
        {"stripWallet0", nullptr, "WalletDetailScreen"}, {"reportThisMonth", "See reports", "ReportsScreen"},
        {"recentCard", "More", "TransactionsScreen"},  {"recentRow0", nullptr, "TransactionEditor"},
        {"upcomingCard", "Manage", "RecurringScreen"}, {"upcomingRow0", nullptr, "RecurringScreen"},
        {"topSpending", "See details", "ReportsScreen"}, {"topRow0", nullptr, "TransactionsScreen"},
        {"homeBudgets", "Manage", "BudgetsScreen"},
    };
    for (const Link& link : links) {
        QQuickItem* holder = nullptr;
        QTRY_VERIFY2((holder = w.shown(link.item)), link.item);
        QQuickItem* target = link.text ? withText(holder, QString::fromLatin1(link.text)) : holder;
        QVERIFY2(target, link.item);
        QTest::mouseClick(&w.window, Qt::LeftButton, {}, centre(target));
        QTRY_COMPARE(depth(w), 2);
        QVERIFY(w.settle());
        QCOMPARE(topPage(w), QString::fromLatin1(link.page));
        QTest::keyClick(&w.window, Qt::Key_Escape);
        QTRY_COMPARE(depth(w), 1);
        QVERIFY(w.settle());
    }
    // The "Total income" tab swaps the chart for the bars.
    QVERIFY(w.click("tabIncome"));
    QTRY_VERIFY(w.shown("incomeBars"));
    QVERIFY(!w.shown("trendChart"));
}

void TestAppHome::eyeHidesEveryAmount() {
    AppWindow w({420, 900}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("balanceCard"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    QTRY_VERIFY(w.shown("stripWallet0"));
    const QString dots = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
    auto amounts = [&] {
        QStringList out = textsUnder(w.shown("balanceCard"));
        out << textsUnder(w.shown("walletStrip"));
        // Money texts, not the big total's code run alone ("KES ", its figure beside it).
        QStringList money;
        for (const QString& t : out)
            if (t.contains(QStringLiteral("KES")) && t.trimmed() != QStringLiteral("KES")) money << t;
        return money;
    };
    const QStringList shown = amounts();
    QVERIFY(shown.size() >= 5);
    for (const QString& t : shown) QVERIFY2(!t.contains(dots), qPrintable(t));
    QVERIFY(w.click("privacyEye"));
    QTRY_VERIFY2(amounts().filter(dots).size() == amounts().size(), qPrintable(amounts().join(QLatin1String(" | "))));
    // The big total: its code run is shown, its figure is the dots.
    QVERIFY(textsUnder(w.shown("balanceTotal")).contains(dots));
    // Names and labels stay.
    QVERIFY(textsUnder(w.shown("balanceCard")).contains(QStringLiteral("Balance")));
    QVERIFY(textsUnder(w.shown("walletStrip")).contains(QStringLiteral("My wallets")) ||
            textsUnder(w.shown("walletStrip")).contains(QStringLiteral("Add")));
    QVERIFY(w.click("privacyEye"));
    QTRY_VERIFY(amounts().filter(dots).isEmpty());
}

QTEST_MAIN(TestAppHome)
#include "test_app_home.moc"
