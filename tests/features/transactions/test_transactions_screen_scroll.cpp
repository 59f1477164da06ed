// A scripted scroll through every row of a 100,000-transaction account in the Transactions tab, on the
// OpenGL scene graph under a virtual X server: the longest gap between two presented frames is printed
// for a person to read (never checked: it depends on the machine).

#include "app_window.h"
#include "data/models/kind.h"
#include "features/theme/app_look.h"
#include "features/transactions/transactions_screen_view_model.h"
#include "wait_task.h"

#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
struct ListWindow : AppWindow {
    ListWindow() : AppWindow({420, 820}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}
    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        return elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }) && settle();
    }
    TransactionsScreenViewModel* vm() {
        QQuickItem* screen = shown("transactionsScreen");
        return screen ? screen->property("vm").value<TransactionsScreenViewModel*>() : nullptr;
    }
};

bool openTab(ListWindow& w) {
    return w.click("barTab1") && elmaro::test::waitUntil([&] { return w.shown("txnRow"); }) && w.settle();
}

// A large account beside the demo's wallets and categories: `count` transactions over three years.
DataSet::Ptr large(const DataSet& demo, int count) {
    std::vector<StoredRecord> rows = demo.allRecords();
    QStringList wallets, categories;
    for (const Wallet& w : demo.wallets()) wallets << w.syncId();
    for (const Category& c : demo.categories()) categories << c.syncId();
    static const char* notes[] = {"Lunch", "Matatu fare", "Groceries", "Airtime", "Rent", "Coffee", "Fuel"};
    const QDateTime end = demo.clock().now();
    for (int i = 0; i < count; ++i) {
        OrderedJson m = OrderedJson::object();
        m["syncId"] = QStringLiteral("bulk-%1").arg(i, 8, 10, QLatin1Char('0')).toStdString();
        m["amount"] = -(1 + (i * 37) % 5000) / 1.0;
        m["date"] = end.addSecs(-qint64(i) * 947).toString(Qt::ISODate).toStdString();
        m["walletSyncId"] = wallets[i % wallets.size()].toStdString();
        m["categorySyncId"] = categories[(i * 7) % categories.size()].toStdString();
        m["note"] = notes[i % 7];
        rows.push_back({Kind::transactions, Record::fromJson(m), QStringLiteral("2026-01-01T00:00:00"), false, false});
    }
    return DataSet::fromRecords(std::move(rows), std::make_shared<FixedClock>(end));
}
} // namespace

class TestTransactionsScreenScroll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void scrollEveryRow();
};

void TestTransactionsScreenScroll::scrollEveryRow() {
    ListWindow w;
    QVERIFY(w.signIn());
    constexpr int count = 100000;
    w.app->scope().data().replace(large(*w.app->scope().data().state(), count));
    QVERIFY(openTab(w));
    w.vm()->toggleAllTime();
    QTRY_VERIFY(w.vm()->rows()->rowCount() >= count);
    QQuickItem* list = w.shown("transactionList");
    QVERIFY(list);
    // Each frame moves the list on by three screens (some 36 rows), so the whole list passes in under
    // 3,000 frames; the longest gap between two presented frames is the figure.
    const qreal step = 3 * list->height();
    const qreal last = list->property("contentHeight").toReal() - list->height();
    QElapsedTimer clock;
    qint64 previous = -1, longest = 0, frames = 0;
    QObject::connect(&w.window, &QQuickWindow::frameSwapped, list, [&] {
        const qint64 at = clock.nsecsElapsed();
        if (previous >= 0) longest = std::max(longest, at - previous);
        previous = at;
        ++frames;
        const qreal y = list->property("contentY").toReal() + step;
        list->setProperty("contentY", y);
        w.window.update();
    });
    clock.start();
    w.window.update();
    // The content height of a list is an estimate until the rows are seen; follow it to the end.
    QVERIFY(elmaro::test::waitUntil([&] {
        return list->property("atYEnd").toBool() || list->property("contentY").toReal() >= last;
    }, 280000));
    QObject::disconnect(&w.window, &QQuickWindow::frameSwapped, list, nullptr);
    qInfo("scrolled %d rows in %lld frames; longest frame %.2f ms", count, frames, double(longest) / 1e6);
    QVERIFY(frames > 10);
}

QTEST_MAIN(TestTransactionsScreenScroll)
#include "test_transactions_screen_scroll.moc"
