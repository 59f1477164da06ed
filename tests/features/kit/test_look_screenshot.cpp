// The look on the OpenGL scene graph (run under xvfb-run): the backdrop, the logo, the wordmark and the
// kit's controls with their icons and focus ring in the light and the dark theme, saved as PNG files for a
// person to look at and checked where they are drawn.

#include "ui_fixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFontInfo>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using elmaro::test::UiFixture;

namespace {
const char* const scene = R"(
import QtQuick
import Elmaro
Item {
    id: root
    property bool dark: false
    Binding { target: Theme; property: "dark"; value: root.dark }
    readonly property real themeMix: Theme.mix
    readonly property color themeOnSurface: Theme.surfaceInk
    Component.onCompleted: Theme.switchDuration = 0
    AppBackdrop {
        anchors.fill: parent
        Logo { objectName: "bigLogo"; x: 40; y: 40; size: 88 }
        Logo { x: 160; y: 48; size: 72 }
        Wordmark { objectName: "wordmark"; x: 40; y: 200; size: 44 }
        Rectangle {
            x: 40; y: 270; width: 400; height: 60; radius: 30
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppColors.forest }
                GradientStop { position: 1; color: AppColors.emerald }
            }
            Wordmark { x: 12; anchors.verticalCenter: parent.verticalCenter; size: 36; light: true }
        }
    }
}
)";

const char* const controlsScene = R"(
import QtQuick
import QtQuick.Controls
import Elmaro
RootHost {
    id: root
    property bool dark: false
    Binding { target: Theme; property: "dark"; value: root.dark }
    Component.onCompleted: Theme.switchDuration = 0
    Column {
        x: 24; y: 24; spacing: 14; width: 432
        GlassCard {
            width: parent.width; height: 120; padding: 16
            Column {
                spacing: 10
                Text { text: "Balance"; color: Theme.surfaceVariantInk; font.pixelSize: 13 }
                Text { text: Money.text(1234567.5); color: Theme.surfaceInk; font.pixelSize: 26; font.weight: Font.DemiBold }
                LinearProgress { width: 400; value: 0.62 }
            }
        }
        FilledTextField { width: parent.width; label: "Amount"; text: "1,200 + 300" }
        Row {
            spacing: 8
            FilledButton { text: "Save" }
            OutlinedButton { text: "Duplicate" }
            TextButton { text: "Skip" }
        }
        Row {
            spacing: 8
            StadiumChip { text: "Expense"; checked: true }
            StadiumChip { text: "Income" }
            ThemedSwitch { checked: true }
            ThemedSwitch { checked: false }
        }
        HairlineDivider { width: parent.width }
    }
}
)";

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QString describe(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// The canvas colour under a glow of the given colour and opacity, as the backdrop paints it at a glow's centre.
QRgb underGlow(QRgb base, QRgb glow, double alpha) {
    auto mix = [&](int b, int g) { return static_cast<int>(std::lround(b * (1 - alpha) + g * alpha)); };
    return qRgb(mix(qRed(base), qRed(glow)), mix(qGreen(base), qGreen(glow)), mix(qBlue(base), qBlue(glow)));
}
} // namespace

class TestLookScreenshot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(AppLook::install());
        outDir_ = qEnvironmentVariable("ELMARO_SCREENSHOT_DIR", QDir::currentPath() + QStringLiteral("/screenshots"));
        QVERIFY(QDir().mkpath(outDir_));
    }

    void look_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("glowAtTopLeft");
        QTest::addColumn<QRgb>("nameColour");
        QTest::newRow("light") << false << underGlow(0xF1F6F3, 0x16C172, 0.20) << QRgb(0x1B2E2A);
        QTest::newRow("dark") << true << underGlow(0x0F1A17, 0x16C172, 0.20 * 0.55) << QRgb(0xEAF4EF);
    }
    void look() {
        QFETCH(bool, dark);
        QFETCH(QRgb, glowAtTopLeft);
        QFETCH(QRgb, nameColour);
        UiFixture ui;
        QQuickItem* root = ui.loadData(scene, {480, 360}, {{QStringLiteral("dark"), dark}});
        QVERIFY(root);
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        QCOMPARE(root->property("themeMix").toDouble(), dark ? 1.0 : 0.0);
        QCOMPARE(root->property("themeOnSurface").value<QColor>().rgb(), nameColour | 0xFF000000);
        ui.window.resize(480, 360);
        root->setParentItem(ui.window.contentItem());
        root->setSize(QSizeF(480, 360));
        ui.window.show();
        QCOMPARE(ui.window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

        const QImage shot = ui.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(480, 360));
        const QString file = outDir_ + (dark ? QStringLiteral("/look-dark.png") : QStringLiteral("/look-light.png"));
        QVERIFY(shot.save(file));

        // The big logo is 88 wide at (40, 40): two pixels per grid unit.
        auto logoPixel = [&](double gx, double gy) { return shot.pixel(int(40 + 2 * gx), int(40 + 2 * gy)); };
        const QRgb brandPoint = logoPixel(24.2, 24.2); // inside the peak where the gradient passes brand green
        QVERIFY2(channelDistance(brandPoint, 0x16C172) <= 14, qPrintable(describe(brandPoint)));
        const QRgb peakPoint = logoPixel(16.25, 22); // on the white peak line
        QVERIFY2(channelDistance(peakPoint, 0xFFFFFF) <= 10, qPrintable(describe(peakPoint)));
        const QRgb barPoint = logoPixel(22, 27.6); // on the upper amber bar
        QVERIFY2(channelDistance(barPoint, 0xF1A208) <= 14, qPrintable(describe(barPoint)));
        const QRgb cornerPoint = logoPixel(0.6, 0.6); // cut off by the rounded corner: the backdrop shows
        QVERIFY2(channelDistance(cornerPoint, 0x3FD98E) > 40, qPrintable(describe(cornerPoint)));

        // The backdrop: canvas and the brand glow's centre at (0.05 w, 0.02 h).
        const QRgb glowPoint = shot.pixel(24, 7);
        QVERIFY2(channelDistance(glowPoint, glowAtTopLeft) <= 8, qPrintable(describe(glowPoint)));

        // The wordmark's name is drawn in Outfit, in on-surface.
        QQuickItem* name = ui.item("wordmarkName");
        QVERIFY(name);
        QCOMPARE(QFontInfo(name->property("font").value<QFont>()).family(), QStringLiteral("Outfit"));
        const QRectF box = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
        int inked = 0;
        for (int y = int(box.top()); y < int(box.bottom()); ++y)
            for (int x = int(box.left()); x < int(box.right()); ++x)
                if (channelDistance(shot.pixel(x, y), nameColour) <= 48) ++inked;
        QVERIFY2(inked > 40, qPrintable(QString::number(inked)));
    }

    void controls_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // The page helpers' toast and confirm dialog over the theme's controls, for a person to look at.
    void controls() {
        QFETCH(bool, dark);
        UiFixture ui;
        QQuickItem* root = ui.loadData(controlsScene, {480, 640}, {{QStringLiteral("dark"), dark}});
        QVERIFY(root);
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        ui.pages.toast(QStringLiteral("Synced: 3 sent, 2 received."));
        auto answer = ui.pages.confirm(QStringLiteral("Delete this wallet?"),
                                       ConfirmOptions{QStringLiteral("Its transactions stay in the ledger."),
                                                      QStringLiteral("Delete"), true});
        QObject* dialog = root->findChild<QObject*>(QStringLiteral("confirmDialog"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTRY_COMPARE(ui.item("toast")->property("opacity").toDouble(), 1.0);

        const QImage shot = ui.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shot.save(outDir_ + (dark ? QStringLiteral("/controls-dark.png") : QStringLiteral("/controls-light.png"))));
        // The destructive action is red where its stadium is drawn (left of its label).
        QQuickItem* action = ui.item("confirmAction");
        const QPointF edge = action->mapToScene(QPointF(10, action->height() / 2));
        const QRgb red = shot.pixel(edge.toPoint());
        QVERIFY2(channelDistance(red, 0xEF6F6C) <= 30, qPrintable(describe(red))); // under the modal dim on dark
        QVERIFY(QMetaObject::invokeMethod(dialog, "answer", Q_ARG(QVariant, false)));
        QVERIFY(!QCoro::waitFor(std::move(answer)));
    }

    void kit_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Every kit component in one page, for a person to look at; the glass blurs on this scene graph.
    void kit() {
        QFETCH(bool, dark);
        UiFixture ui;
        QQmlComponent component(&ui.engine, QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/KitGallery.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("dark"), dark}}));
        QVERIFY(object);
        auto* root = qobject_cast<QQuickItem*>(object.get());
        ui.window.resize(920, 1180);
        root->setParentItem(ui.window.contentItem());
        root->setSize(QSizeF(920, 1180));
        ui.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));
        QTest::qWait(1200); // let the entry animations (progress, rings, empty view) settle
        QQuickItem* glass = ui.item("galleryGlass");
        QVERIFY(glass);
        QVERIFY(glass->property("blurs").toBool());
        const QImage shot = ui.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shot.save(outDir_ + (dark ? QStringLiteral("/kit-dark.png") : QStringLiteral("/kit-light.png"))));
        root->setParentItem(nullptr);
    }

    void focus_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("primary");
        QTest::newRow("light") << false << QRgb(0x16C172);
        QTest::newRow("dark") << true << QRgb(0x2BD487);
    }
    // The kit's controls with icons, the first one holding the keyboard focus: its ring is drawn in
    // primary just outside the stadium, and the icons come from the icon font.
    void focus() {
        QFETCH(bool, dark);
        QFETCH(QRgb, primary);
        UiFixture ui;
        QQmlComponent component(&ui.engine, QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/KitFocusScene.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("dark"), dark}}));
        auto* root = qobject_cast<QQuickItem*>(object.get());
        QVERIFY(root);
        ui.window.resize(420, 720);
        root->setParentItem(ui.window.contentItem());
        root->setSize(QSizeF(420, 720));
        ui.window.show();
        ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window));
        QTest::keyClick(&ui.window, Qt::Key_Tab);
        QQuickItem* button = ui.item("filled");
        QCOMPARE(ui.window.activeFocusItem(), button);
        QTRY_COMPARE(root->property("themeMix").toDouble(), dark ? 1.0 : 0.0);

        const QImage shot = ui.window.grabWindow().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shot.save(outDir_ + (dark ? QStringLiteral("/focus-dark.png") : QStringLiteral("/focus-light.png"))));
        // The ring's 2 px line runs 3 to 5 px outside the button; the gap between is the backdrop.
        const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height()));
        const QRgb ring = shot.pixel(int(middle.x()), int(middle.y() + 4));
        QVERIFY2(channelDistance(ring, primary) <= 40, qPrintable(describe(ring)));
        const QRgb gap = shot.pixel(int(middle.x()), int(middle.y() + 1));
        QVERIFY2(channelDistance(gap, primary) > 40, qPrintable(describe(gap)));
        for (QQuickItem* glyph : ui.items("kitIconGlyph")) {
            const QString family = QFontInfo(glyph->property("font").value<QFont>()).family();
            QVERIFY2(family == AppLook::iconFamily || family == AppLook::filledIconFamily, qPrintable(family));
        }
        root->setParentItem(nullptr);
    }

private:
    QString outDir_;
};

QTEST_MAIN(TestLookScreenshot)
#include "test_look_screenshot.moc"
