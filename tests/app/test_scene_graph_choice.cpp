// The scene graph's choice, row by row: the software renderer exactly where the only OpenGL would be a
// software rasteriser, and a renderer named in the environment always standing.

#include "app/scene_graph_choice.h"

#include <QTest>

using namespace elmaro;

namespace {
// Feeds drawsInSoftware() made-up facts about a machine instead of probing the real one.
// choice_data() lists the facts as columns, and choice() copies them into a GraphicsFacts and
// compares the verdict with the last column. The three values here tell apart no X server, one
// that renders directly and one that does not.
enum X { noX, xDirect, xIndirect };
}

Q_DECLARE_METATYPE(X)

class TestSceneGraphChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void TestSceneGraphChoice::choice_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("softwareGl");
    QTest::addColumn<bool>("renderNode");
    QTest::addColumn<bool>("vendor");
    QTest::addColumn<X>("x");
    QTest::addColumn<bool>("software");
    QTest::newRow("GPU under an X server that renders directly") << false << false << true << false << xDirect << false;
    QTest::newRow("GPU under Wayland") << false << false << true << false << noX << false;
    QTest::newRow("no GPU at all") << false << false << false << false << xDirect << true;
    QTest::newRow("no GPU, no X server") << false << false << false << false << noX << true;
    // Differs from the first row only in the indirect rendering, which alone turns the answer to
    // software despite the render node.
    QTest::newRow("virtual X server on a GPU machine") << false << false << true << false << xIndirect << true;
    QTest::newRow("software GL asked for") << false << true << true << false << xDirect << true;
    QTest::newRow("vendor driver without a render node") << false << false << false << true << xIndirect << false;
    QTest::newRow("renderer named, no GPU") << true << false << false << false << xIndirect << false;
    QTest::newRow("renderer named over software GL") << true << true << false << false << noX << false;
}

void TestSceneGraphChoice::choice() {
    QFETCH(bool, named);
    QFETCH(bool, softwareGl);
    QFETCH(bool, renderNode);
    QFETCH(bool, vendor);
    QFETCH(X, x);
    GraphicsFacts facts;
    facts.backendNamed = named;
    facts.softwareGlAsked = softwareGl;
    facts.renderNode = renderNode;
    facts.vendorDevice = vendor;
    // With noX the field keeps its initial value, which must not count as indirect: the Wayland
    // row and the virtual X server row differ in nothing else, yet expect opposite answers.
    if (x != noX) facts.xDirectRendering = x == xDirect;
    // QTEST looks up the expected value by column name, so this string must match the one in
    // choice_data().
    QTEST(drawsInSoftware(facts), "software");
}

QTEST_APPLESS_MAIN(TestSceneGraphChoice)
#include "test_scene_graph_choice.moc"
