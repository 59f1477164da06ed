// Pictures of the Account tab (a server account, its settings cards and the demo), the password change, the account
// deletion and the support page, in the light and the dark theme, on the OpenGL scene graph under a
// virtual X server. They land in ELMARO_SCREENSHOT_DIR for a person to look at.

#include "profile_window.h"
#include "features/profile/profile_pages.h"
#include "features/theme/app_colors.h"

#include <QDir>
#include <QImage>
#include <cmath>
#include <QRegularExpression>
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
    // Nothing the pages do may warn of a binding that loops or of a negative pause.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected|Cannot set a duration of < 0"))); }
    void pictures_data();
    void pictures();
    void menuIconsReadInTheDark();
};

// Each row of the Account tab's menu draws its icon on a tile tinted with the row's colour: in the dark
// theme the icon must read on that tile as the theme's text does (4.5 to 1 at the glyph's core).
void TestProfileScreenshot::menuIconsReadInTheDark() {
    ProfileWindow w({420, 1400});
    QVERIFY(w.setDark(true));
    QVERIFY(w.signInDemo());
    QTRY_VERIFY(w.shown("menuRow"));
    const QImage picture = stillPicture(w.window);
    QVERIFY(!picture.isNull());
    QList<QQuickItem*> rows;
    collectItems(w.window.contentItem(), QLatin1String("menuRow"), rows);
    QVERIFY(rows.size() >= 10);
    const qreal ratio = w.window.devicePixelRatio();
    for (QQuickItem* row : rows) {
        QQuickItem* glyph = findItem(row, QLatin1String("kitIconGlyph")); // the leading icon comes first
        QVERIFY(glyph);
        QQuickItem* tile = glyph->parentItem()->parentItem();
        const QPoint spot = (tile->mapToScene(QPointF(4, tile->height() / 2)) * ratio).toPoint();
        QVERIFY(QRect(QPoint(0, 0), picture.size()).contains(spot));
        const QColor face = picture.pixelColor(spot);
        const QPoint from = (glyph->mapToScene(QPointF(0, 0)) * ratio).toPoint();
        const QPoint to = (glyph->mapToScene(QPointF(glyph->width(), glyph->height())) * ratio).toPoint();
        double best = 1;
        for (int y = from.y(); y < to.y(); ++y)
            for (int x = from.x(); x < to.x(); ++x) best = std::max(best, AppColors::contrast(picture.pixelColor(x, y), face));
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("the icon of \"%1\" reads at %2 to 1 on %3")
                                             .arg(row->property("text").toString()).arg(best, 0, 'f', 2)
                                             .arg(face.name())));
    }
}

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
