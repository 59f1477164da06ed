// Pictures of the wallet pages on the OpenGL scene graph, under a virtual X server: the list, a
// wallet's page, the editor for a new and for an existing wallet, and the balance prompt, each in the
// light and the dark theme, on the demo. They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "wallet_window.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
bool open(WalletWindow& w, const QString& page) {
    const QString mpesa = w.walletId(QStringLiteral("M-Pesa"));
    if (page == QLatin1String("list")) {
        w.open(WalletPages::list);
        return elmaro::test::waitUntil([&] { return w.shown("walletsTotal"); }) && w.settle();
    }
    if (page == QLatin1String("editor_new")) {
        w.open(WalletPages::editor, {{QStringLiteral("wallet"), QVariant()}});
        return elmaro::test::waitUntil([&] { return w.shown("walletSaveBar"); }) && w.settle();
    }
    if (page == QLatin1String("editor_existing")) {
        const Wallet wallet = w.app->scope().data().state()->walletById().value(mpesa, Wallet(Record()));
        w.open(WalletPages::editor, {{QStringLiteral("wallet"), QVariant::fromValue(wallet.data())}});
        return elmaro::test::waitUntil([&] { return w.shown("deleteWallet"); }) && w.settle();
    }
    w.open(WalletPages::detail, {{QStringLiteral("walletId"), mpesa}});
    if (!elmaro::test::waitUntil([&] { return w.shown("adjustBalance"); }) || !w.settle()) return false;
    if (page == QLatin1String("prompt")) {
        if (!w.click("adjustBalance")) return false;
        return elmaro::test::waitUntil([&] { return w.shown("promptOk"); });
    }
    return true;
}
} // namespace

class TestWalletScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestWalletScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"list", "detail", "editor_new", "editor_existing", "prompt"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestWalletScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    WalletWindow w({420, 760});
    QVERIFY(w.signIn());
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("wallets_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestWalletScreenshot)
#include "test_wallet_screenshot.moc"
