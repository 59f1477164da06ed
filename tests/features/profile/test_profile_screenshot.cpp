// Pictures of the Account tab (a server account, its settings cards and the demo), the password change, the account
// deletion and the support page, in the light and the dark theme, on the OpenGL scene graph under a
// virtual X server. They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "profile_window.h"
#include "features/profile/profile_pages.h"

#include <QDir>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {
bool open(ProfileWindow& w, const QString& page) {
    if (page == QLatin1String("tab_demo")) return w.signInDemo();
    if (!w.signInServer()) return false;
    if (page == QLatin1String("tab_server")) return true;
    if (page == QLatin1String("tab_settings")) return w.reveal("syncCard") && w.settle();
    if (page == QLatin1String("password")) {
        w.router().push(QStringLiteral("/change-password"));
        return elmaro::test::waitUntil([&] { return w.shown("changePasswordButton"); }) && w.settle();
    }
    if (page == QLatin1String("delete")) {
        w.app->services().detach(w.app->pages().openPage(ProfilePages::deleteAccount));
        return elmaro::test::waitUntil([&] { return w.shown("deleteAccountButton"); }) && w.settle();
    }
    w.server.reply("GET", QStringLiteral("/v1/app-info"),
                   FakeReply::envelope(jsonOf("{'paypalUrl':'https://paypal.example/elmaro',"
                                              "'paypalEmail':'pay@elmaro.example','supportEmail':'help@elmaro.example'}")));
    w.app->services().detach(w.app->pages().openPage(ProfilePages::coffee));
    return elmaro::test::waitUntil([&] { return w.shown("contactSupport"); }) && w.settle();
}
} // namespace

class TestProfileScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void pictures_data();
    void pictures();
};

void TestProfileScreenshot::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("dark");
    for (const char* page : {"tab_server", "tab_settings", "tab_demo", "password", "delete", "support"}) {
        QTest::addRow("%s light", page) << QString::fromLatin1(page) << false;
        QTest::addRow("%s dark", page) << QString::fromLatin1(page) << true;
    }
}

void TestProfileScreenshot::pictures() {
    QFETCH(QString, page);
    QFETCH(bool, dark);
    ProfileWindow w({420, 760});
    QVERIFY(w.setDark(dark));
    QVERIFY(open(w, page));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    const QString name = QStringLiteral("profile_%1_%2.png").arg(page, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    QVERIFY(savePicture(picture, name));
}

QTEST_MAIN(TestProfileScreenshot)
#include "test_profile_screenshot.moc"
