// The chart kit on the OpenGL scene graph (run under xvfb-run), in the light and the dark theme: a curve
// with its area, steps, the dash patterns, grouped bars, a donut with a selected slice and a chart with
// amounts hidden, saved for a person to look at; the hidden chart draws no value label and a dotted tooltip.

#include "ui_fixture.h"

#include <QtQml/qqmlextensionplugin.h>
#include "still_picture.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

class TestChartGallery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(AppLook::install()); }
    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void gallery() {
        QFETCH(bool, dark);
        UiFixture ui;
        QQmlComponent component(&ui.engine, QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/ChartGallery.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("dark"), dark}}));
        auto* root = qobject_cast<QQuickItem*>(object.get());
        QVERIFY(root);
        ui.window.resize(920, 900);
        root->setParentItem(ui.window.contentItem());
        root->setSize(QSizeF(920, 900));
        ui.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ui.window));

        QQuickItem* hidden = ui.item("galleryHidden");
        QQuickItem* curve = ui.item("galleryCurve");
        QVERIFY(hidden && curve);
        auto labelsIn = [](QQuickItem* chart, const char* name) {
            QList<QQuickItem*> out;
            collectItems(chart, QLatin1String(name), out);
            return out;
        };
        QCOMPARE(labelsIn(hidden, "chartValueLabel").size(), 0);
        QCOMPARE(labelsIn(curve, "chartValueLabel").size(), 5);
        QCOMPARE(labelsIn(hidden, "chartBottomLabel").size(), 4);
        const auto tips = labelsIn(hidden, "chartTooltip");
        QCOMPARE(tips.size(), 1);
        QVERIFY(tips.first()->isVisible());
        QCOMPARE(tips.first()->property("lines").toList().first().toMap().value("text").toString(),
                 QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"));

        const QImage picture = stillPicture(ui.window);
        QVERIFY(!picture.isNull());
        QVERIFY(savePicture(picture, dark ? QStringLiteral("charts_dark.png") : QStringLiteral("charts_light.png")));
        root->setParentItem(nullptr);
    }
};

QTEST_MAIN(TestChartGallery)
#include "test_chart_gallery.moc"
