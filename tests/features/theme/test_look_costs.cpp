// What the look costs the window: the shadow mask (a rounded rectangle blurred as a Gaussian of the asked
// deviation, its weight kept) and the reach the shadow item leaves around its shape, the backdrop's small
// texture, a painted picture painted again only when asked, and the fonts stored so that they are read
// where they lie.

#include "features/theme/app_look.h"
#include "features/theme/backdrop_painter.h"
#include "features/theme/painted_picture.h"
#include "features/theme/shadow_painter.h"
#include "features/theme/soft_shadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QResource>
#include <QTest>
#include <cmath>

using namespace elmaro;

namespace {
qint64 total(const QImage& mask) {
    qint64 sum = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) sum += mask.constScanLine(y)[x];
    return sum;
}
int at(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x]; }

// A painted picture of one colour that counts its paints.
struct Swatch : PaintedPicture {
    using PaintedPicture::PaintedPicture;
    QColor color = Qt::red;
    int paints = 0;
    void paint(QPainter* painter) override {
        ++paints;
        painter->fillRect(QRectF(0, 0, width(), height()), color);
    }
};
} // namespace

class TestLookCosts : public QObject {
    Q_OBJECT
private slots:
    void sharpWithoutBlur() {
        const QImage mask = shadowMask(QSize(40, 30), QRectF(10, 10, 20, 10), 0, 0);
        QCOMPARE(mask.format(), QImage::Format_Alpha8);
        QCOMPARE(at(mask, 15, 15), 255);
        QCOMPARE(at(mask, 5, 15), 0);
        QCOMPARE(at(mask, 15, 25), 0);
    }

    // Across a long straight edge the blur is the Gaussian's step response: a pixel whose centre lies d
    // pixels inside the edge holds the normal distribution's share below d / deviation.
    void edgeFollowsTheDeviation_data() {
        QTest::addColumn<double>("deviation");
        QTest::newRow("small") << 2.0;
        QTest::newRow("welcome emblem") << shadowDeviation(40);
        QTest::newRow("between box widths") << 7.3;
    }
    void edgeFollowsTheDeviation() {
        QFETCH(double, deviation);
        const int reach = shadowReach(deviation);
        const int edge = reach + 10;
        const QSize size(2 * edge + 200, 2 * edge + 120);
        const QImage mask = shadowMask(size, QRectF(edge, edge, 200, 120), 0, deviation);
        const int y = size.height() / 2;
        const int sigma = static_cast<int>(std::lround(deviation));
        for (const int offset : {-2 * sigma, -sigma, 0, sigma, 2 * sigma}) {
            const double inside = offset + 0.5;
            const double expected = 255 * 0.5 * std::erfc(-inside / (deviation * std::sqrt(2.0)));
            QVERIFY2(std::abs(at(mask, edge + offset, y) - expected) <= 8,
                     qPrintable(QStringLiteral("%1 px in: %2, not %3").arg(offset).arg(at(mask, edge + offset, y)).arg(expected)));
        }
        QCOMPARE(at(mask, size.width() / 2, y), 255);
        QVERIFY(at(mask, edge - reach, y) <= 2);
        // The far edge mirrors the near one.
        QVERIFY(std::abs(at(mask, edge, y) - at(mask, size.width() - 1 - edge, y)) <= 2);
    }

    void blurKeepsTheWeight() {
        const QSize size(160, 160);
        const QRectF shape(40, 40, 80, 80);
        const qint64 sharp = total(shadowMask(size, shape, 20, 0));
        const qint64 soft = total(shadowMask(size, shape, 20, shadowDeviation(30)));
        QVERIFY2(std::abs(soft - sharp) <= sharp / 50, qPrintable(QStringLiteral("%1 vs %2").arg(soft).arg(sharp)));
    }

    void reachCoversTheSpreadAndTheBlur() {
        ShadowPainter painter;
        QCOMPARE(painter.reach(), 0);
        painter.setBlur(40);
        QCOMPARE(painter.reach(), shadowReach(shadowDeviation(40)));
        painter.setSpread(1.2);
        QCOMPARE(painter.reach(), 2 + shadowReach(shadowDeviation(40)));
    }

    void backdropTextureIsAnEighth() {
        BackdropPainter backdrop;
        backdrop.setSize(QSizeF(1100, 760));
        QCOMPARE(backdrop.textureSize(), QSize(138, 95));
        backdrop.setSize(QSizeF(360, 560));
        QCOMPARE(backdrop.textureSize(), QSize(45, 70));
        QCOMPARE(BackdropPainter::textureFor(QSizeF(3, 0)), QSize(1, 1));
    }

    // The picture shows once painted, is painted again only when its item asks or resizes, and follows
    // the new size.
    void paintedPictureRepaintsOnlyWhenAsked() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(60, 40);
        Swatch swatch(window.contentItem());
        swatch.setSize(QSizeF(60, 40));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.grabWindow().pixelColor(45, 20), QColor(Qt::red));
        QCOMPARE(swatch.paints, 1);

        swatch.QQuickItem::update(); // a sync alone keeps the picture
        QCOMPARE(window.grabWindow().pixelColor(45, 20), QColor(Qt::red));
        QCOMPARE(swatch.paints, 1);

        swatch.color = Qt::blue;
        swatch.update();
        QCOMPARE(window.grabWindow().pixelColor(45, 20), QColor(Qt::blue));
        QCOMPARE(swatch.paints, 2);

        swatch.setWidth(30);
        const QImage narrow = window.grabWindow();
        QCOMPARE(narrow.pixelColor(15, 20), QColor(Qt::blue));
        QCOMPARE(narrow.pixelColor(45, 20), QColor(Qt::white));
        QCOMPARE(swatch.paints, 3);
    }

    // A compressed font would be unpacked onto the heap by the font database and again by each glyph
    // renderer that opens it.
    void fontsAreStoredUncompressed() {
        const QStringList files = AppLook::fontFiles();
        QCOMPARE(files.size(), 6);
        for (const QString& file : files) {
            const QResource font(file);
            QVERIFY2(font.isValid(), qPrintable(file));
            QCOMPARE(font.compressionAlgorithm(), QResource::NoCompression);
        }
        QVERIFY(AppLook::install());
    }
};

QTEST_MAIN(TestLookCosts)
#include "test_look_costs.moc"
