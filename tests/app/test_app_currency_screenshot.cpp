// Pictures of an account in two currencies on the OpenGL scene graph: the demo (in KES) with a USD wallet
// and its money in and out, on the wallets page, the USD wallet's own list and the home dashboard, in
// both themes, in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "app_window.h"
#include "data/models/kind.h"
#include "features/theme/app_look.h"
#include "json_text.h"
#include "wait_task.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestAppCurrencyScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestAppCurrencyScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"wallets", "usd_list", "home"})
        for (const bool dark : {false, true})
            QTest::addRow("%s %s", page, dark ? "dark" : "light") << QString::fromLatin1(page) << dark;
}

void TestAppCurrencyScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    AppWindow w(QSize(420, 1100), [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    QVERIFY(w.root);
    QVERIFY(w.restored());
    waitTask(w.app->scope().auth().signInLocal());
    QTRY_VERIFY(w.shown("homeScreen"));
    QTRY_VERIFY(w.app->scope().data().state()->loaded());
    DataController& data = w.app->scope().data();
    const QString usd = waitTask(data.save(Kind::wallets, Record::fromJson(jsonOf(
        "{'name':'Dollar account','type':'Bank Account','currency':'USD','initialBalance':1250.5,'sortOrder':-1}"))));
    auto categoryOf = [&](const QString& type) {
        for (const Category& c : data.state()->categories())
            if (c.type() == type) return c.syncId();
        return QString();
    };
    for (const char* txn : {"{'amount':-45.25,'date':'2026-12-14T10:00:00','note':'Hosting'}",
                            "{'amount':320,'date':'2026-12-12T09:00:00','note':'Consulting'}"}) {
        OrderedJson m = jsonOf(txn);
        m["walletSyncId"] = usd.toStdString();
        m["categorySyncId"] = categoryOf(m["amount"].get<double>() < 0 ? QStringLiteral("Expense") : QStringLiteral("Income"))
                                  .toStdString();
        waitTask(data.save(Kind::transactions, Record::fromJson(m)));
    }
    QVERIFY(w.setDark(dark));
    if (page == QLatin1String("wallets")) {
        w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/WalletsScreen.qml"))));
        QTRY_VERIFY(w.shown("walletsTotal"));
    } else if (page == QLatin1String("usd_list")) {
        w.app->services().detach(w.app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")),
                                                         {{QStringLiteral("walletId"), usd},
                                                          {QStringLiteral("title"), QStringLiteral("Dollar account")}}));
        QTRY_VERIFY(w.shown("txnRow"));
    }
    QVERIFY(w.settle());
    QTest::mouseMove(&w.window, QPoint(416, 1096));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    QVERIFY(savePicture(picture, QStringLiteral("currency_%1_%2.png").arg(page, dark ? "dark" : "light")));
}

QTEST_MAIN(TestAppCurrencyScreenshot)
#include "test_app_currency_screenshot.moc"
