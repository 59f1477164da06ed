// The reports page in the application's window on the demo: Year chosen and a year back, a wallet picked
// from the menu, a slice hovered (its name in the centre), the pointer leaving (kept) and a press off every
// section (back to "Total"); a row expanded and "See transactions" opening the category's transactions.

#include "features/theme/app_look.h"
#include "reports_window.h"

#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
QString textOf(AppWindow& w, const char* name) { return w.shown(name)->property("text").toString(); }
int depth(AppWindow& w) { return w.root->property("stack").value<QObject*>()->property("depth").toInt(); }
} // namespace

class TestAppReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void yearWalletSliceAndRow();
    void rowsFollowEachPeriod();
};

void TestAppReports::yearWalletSliceAndRow() {
    ReportsWindow w;
    QVERIFY(w.open());
    ReportsScreenViewModel* vm = w.vm();
    QVERIFY(vm);
    QCOMPARE(textOf(w, "periodLabel"), QStringLiteral("December 2026"));
    QCOMPARE(textOf(w, "walletLine"), QStringLiteral("All wallets"));
    QVERIFY(!w.shown("stepForward")->isEnabled());

    // Year, then a year back: forward is offered again.
    QVERIFY(w.click("segment1"));
    QTRY_COMPARE(textOf(w, "periodLabel"), QStringLiteral("2026"));
    QVERIFY(w.click("stepBack"));
    QTRY_COMPARE(textOf(w, "periodLabel"), QStringLiteral("2025"));
    QVERIFY(w.shown("stepForward")->isEnabled());
    QVERIFY(w.click("stepForward"));
    QTRY_COMPARE(textOf(w, "periodLabel"), QStringLiteral("2026"));

    // The wallet menu: its first wallet limits the report.
    const QVariantMap first = vm->walletMenu().value(1).toMap();
    QVERIFY(w.click("walletButton"));
    QTRY_VERIFY(w.shown("walletChoice1"));
    QVERIFY(w.click("walletChoice1"));
    QTRY_COMPARE(vm->walletId(), first.value("value").toString());
    QVERIFY(!textOf(w, "walletLine").isEmpty());
    QCOMPARE(textOf(w, "walletLine"), vm->walletLine());
    // The menu closes on the choice: its closing fade is all there is to wait for.
    QTRY_VERIFY2_WITH_TIMEOUT(!w.shown("walletChoice1"), "the wallet menu stays open after a choice", 10000);
    // Chosen again, the wallet keeps its check mark, and it alone has one.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(w.click("walletButton"));
        QTRY_VERIFY(w.shown("walletChoice1"));
        QVERIFY(w.shown("walletChoice1")->property("checked").toBool());
        QVERIFY(!w.shown("walletChoice0")->property("checked").toBool());
        QVERIFY(w.click("walletChoice1"));
        QTRY_VERIFY2_WITH_TIMEOUT(!w.shown("walletChoice1"), "the wallet menu stays open after a choice",
                                  10000);
        QCOMPARE(vm->walletId(), first.value("value").toString());
    }
    if (vm->nothingRecorded()) {
        // The first wallet recorded nothing this year: back to all wallets for the donut.
        QVERIFY(w.click("walletButton"));
        QVERIFY(w.click("walletChoice0"));
        QTRY_COMPARE(vm->walletId(), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(!w.shown("walletChoice0"), "the wallet menu stays open after a choice", 10000);
    }
    QVERIFY(!vm->nothingRecorded());

    // A hover over a slice selects it; leaving keeps it; a press off every section clears it.
    QVERIFY(w.scrollTo("categoryCard"));
    QTRY_VERIFY(w.shown("centreLabel"));
    QCOMPARE(textOf(w, "centreLabel"), QStringLiteral("Total"));
    w.hoverSlice(0);
    QTRY_COMPARE(vm->touched(), 0);
    QTRY_COMPARE(textOf(w, "centreLabel"), vm->figures().slices[0].centreName);
    QTest::mouseMove(&w.window, QPoint(w.window.width() - 4, w.window.height() - 4));
    QTest::mouseMove(&w.window, QPoint(4, 4));
    QCOMPARE(vm->touched(), 0);
    QCOMPARE(textOf(w, "centreLabel"), vm->figures().slices[0].centreName);
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, w.donutCentre());
    QTRY_COMPARE(vm->touched(), -1);
    QCOMPARE(textOf(w, "centreLabel"), QStringLiteral("Total"));

    // The first row expands to its child rows; "See transactions" opens the category's transactions.
    QVERIFY(w.scrollTo("sliceTile0"));
    QTRY_VERIFY(w.shown("sliceHead"));
    QVERIFY(!w.shown("seeTransactions"));
    QVERIFY(w.click("sliceHead"));
    QTRY_VERIFY(w.shown("sliceChild0"));
    QVERIFY(w.scrollTo("seeTransactions", 200));
    QVERIFY(w.click("seeTransactions"));
    QTRY_COMPARE(depth(w), 3);
    QTRY_VERIFY(w.shown("transactionsScreen"));
    QCOMPARE(w.shown("transactionsScreen")->property("categoryId").toString(), vm->figures().slices[0].categoryId);
    QCOMPARE(w.shown("transactionsScreen")->property("title").toString(), vm->figures().slices[0].name);
    // Escape comes back to the report as it was.
    QVERIFY(w.settle());
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QTRY_COMPARE(depth(w), 2);
    QTRY_VERIFY(w.shown("reportsScreen"));
    QCOMPARE(vm->label(), QStringLiteral("2026"));
}

// Back through the periods and across spans, the category rows and the donut's slices match the figures
// each time (none left over from a period with more), and an unfolded row stays so only while it shows
// the same category.
void TestAppReports::rowsFollowEachPeriod() {
    ReportsWindow w;
    QVERIFY(w.open());
    ReportsScreenViewModel* vm = w.vm();
    QVERIFY(vm);
    QVERIFY(w.scrollTo("sliceTile0"));
    QVERIFY(w.click("sliceHead"));
    QTRY_VERIFY(w.shown("sliceChild0"));
    QQuickItem* donut = w.shown("reportDonut");
    auto tiles = [&] {
        QList<QQuickItem*> out;
        for (int i = 0;; ++i) {
            QQuickItem* t = w.shown(QByteArray("sliceTile" + QByteArray::number(i)).constData());
            if (!t) return out;
            out << t;
        }
    };
    const QList<std::function<void()>> changes = {[&] { vm->chooseSpan(QStringLiteral("year")); },
                                                  [&] { vm->step(-1); },
                                                  [&] { vm->step(-1); },
                                                  [&] { vm->chooseSpan(QStringLiteral("month")); },
                                                  [&] { vm->step(-1); },
                                                  [&] { vm->step(1); },
                                                  [&] { vm->flipCategories(); }};
    for (int change = 0; change < changes.size(); ++change) {
        const QVariantMap before =
            tiles().value(0) ? tiles().value(0)->property("row").toMap() : QVariantMap();
        const bool wasOpen = tiles().value(0) && tiles().value(0)->property("expanded").toBool();
        changes[change]();
        const auto& slices = vm->figures().slices;
        QTRY_COMPARE(tiles().size(), int(slices.size()));
        for (int i = 0; i < tiles().size(); ++i) {
            const QVariantMap row = tiles()[i]->property("row").toMap();
            QCOMPARE(row.value("name").toString(), slices[size_t(i)].name);
            QCOMPARE(row.value("categoryId").toString(), slices[size_t(i)].categoryId);
        }
        auto shapes = [&] {
            const QList<QQuickItem*> items = donut->childItems();
            return std::count_if(items.begin(), items.end(),
                                 [](QQuickItem* i) { return i->objectName() == "chartSlice"; });
        };
        QTRY_COMPARE(shapes(), donut->property("geometry").toMap().value("slices").toList().size());
        if (!tiles().isEmpty()) {
            const QVariantMap now = tiles()[0]->property("row").toMap();
            const bool same = now.value("categoryId") == before.value("categoryId") &&
                              now.value("name") == before.value("name");
            QCOMPARE(tiles()[0]->property("expanded").toBool(), wasOpen && same);
            if (!tiles()[0]->property("expanded").toBool()) tiles()[0]->setProperty("expanded", true);
        }
    }
}

QTEST_MAIN(TestAppReports)
#include "test_app_reports.moc"
