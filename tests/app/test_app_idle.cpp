// The idle window: once every animation of a page has ended, nothing asks for another frame. Counted on
// the welcome slides (first and after a step), the sign-in page and the demo's shell in both layouts,
// over two idle seconds each.

#include "app_window.h"
#include "features/onboarding/welcome_view_model.h"

#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlextensionplugin.h>
#include "wait_until.h"

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;
using namespace elmaro::test;

namespace {

bool inherits(const QObject* object, const char* className) {
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0) return true;
    return false;
}

// Every object of the window: the object tree and the item tree (delegates are children of their view's
// items but of no object), overlays and popups included.
void collect(QObject* object, QSet<QObject*>& seen, QList<QObject*>& all) {
    if (!object || seen.contains(object)) return;
    seen.insert(object);
    all.append(object);
    for (QObject* child : object->children()) collect(child, seen, all);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems()) collect(child, seen, all);
}

// The animations under way in the window, each named by its class and its owner's name:
// those that end, or (`endless`) those that loop for ever.
QStringList running(QQuickWindow& window, bool endless = false) {
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(window.contentItem(), seen, all);
    QStringList found;
    for (QObject* object : std::as_const(all)) {
        // A transition's own flag can stay up after the stack has finished with it; the stacks' `busy`
        // (AppWindow::settle) tells when they are done.
        if (!inherits(object, "QQuickAbstractAnimation") || !object->property("running").toBool()) continue;
        const QVariant loops = object->property("loops");
        if ((loops.isValid() && loops.toInt() < 0) != endless) continue;
        QString owner;
        for (QObject* up = object->parent(); up && owner.isEmpty(); up = up->parent()) owner = up->objectName();
        found << QStringLiteral("%1 under %2").arg(QLatin1String(object->metaObject()->className()),
                                                  owner.isEmpty() ? QStringLiteral("?") : owner);
    }
    return found;
}

// The views and flickables still scrolling in the window, by name.
QStringList moving(QQuickWindow& window) {
    QSet<QObject*> seen;
    QList<QObject*> all;
    collect(window.contentItem(), seen, all);
    QStringList found;
    for (QObject* object : std::as_const(all))
        if (inherits(object, "QQuickFlickable") && object->property("moving").toBool())
            found << (object->objectName().isEmpty() ? QStringLiteral("?") : object->objectName());
    return found;
}

// Counts the frames the window puts on screen.
struct FrameCounter {
    int frames = 0;
    QMetaObject::Connection connection;
    explicit FrameCounter(QQuickWindow& window) {
        connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++frames; });
    }
    ~FrameCounter() { QObject::disconnect(connection); }
};

} // namespace

class TestAppIdle : public QObject {
    Q_OBJECT

private slots:
    void idleWindowDrawsNothing_data();
    void idleWindowDrawsNothing();
};

void TestAppIdle::idleWindowDrawsNothing_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");
    QTest::newRow("welcome, first slide") << QStringLiteral("welcome") << QSize(420, 760);
    QTest::newRow("welcome, after Next") << QStringLiteral("welcome next") << QSize(420, 760);
    QTest::newRow("sign-in page") << QStringLiteral("sign-in") << QSize(420, 760);
    QTest::newRow("sign-in page, wide") << QStringLiteral("sign-in") << QSize(1100, 760);
    QTest::newRow("shell, bottom bar") << QStringLiteral("shell") << QSize(420, 760);
    QTest::newRow("shell, rail") << QStringLiteral("shell") << QSize(1100, 760);
}

void TestAppIdle::idleWindowDrawsNothing() {
    QFETCH(QString, page);
    QFETCH(QSize, size);
    const bool welcome = page.startsWith(QLatin1String("welcome"));
    AppWindow w(size, [&](AppFixture& a) {
        if (!welcome) a.prefs.setBool(QStringLiteral("onboarding_seen"), true);
    });
    QVERIFY(w.root);
    FrameCounter counter(w.window);

    if (welcome) {
        QTRY_VERIFY(w.shown("welcomeScreen"));
        if (page.endsWith(QLatin1String("next"))) {
            QVERIFY(w.click("welcomeNext"));
            QTRY_COMPARE(w.root->findChild<WelcomeViewModel*>()->currentIndex(), 1);
        }
    } else if (page == QLatin1String("sign-in")) {
        QTRY_VERIFY(w.shown("loginHeadline"));
    } else {
        QTRY_COMPARE(w.router().location(), QStringLiteral("/login"));
        w.openDemo();
        QTRY_VERIFY(w.shown("appShell"));
        QTRY_VERIFY(w.app->scope().data().state()->loaded());
    }
    QVERIFY(w.settle());
    // The counter sees the frames that drew the page.
    QVERIFY(counter.frames > 0);

    // Settled by what the window can tell: the root stack still, no view scrolling, every animation that
    // ends has ended (the pages' entrances, popups and Behaviors among them) and the theme not blending.
    // Nothing waits for a quiet spell: whatever keeps drawing after this fails below.
    QQuickItem* stack = w.root->property("stack").value<QQuickItem*>();
    const auto still = [&] {
        const double mix = w.evaluate(QStringLiteral("Theme.mix")).toDouble();
        return !stack->property("busy").toBool() && moving(w.window).isEmpty() && running(w.window).isEmpty() &&
               (mix == 0 || mix == 1);
    };
    QVERIFY2(waitUntil(still), qPrintable(running(w.window).join(QStringLiteral(", "))));
    const QStringList endless = running(w.window, true);
    QVERIFY2(endless.isEmpty(), qPrintable(QStringLiteral("runs for ever: ") + endless.join(QStringLiteral(", "))));
    // The last step of what just ended may still be waiting for its frame: one frame asked for now takes it
    // along, and the count starts once that frame is on screen.
    const int drawn = counter.frames;
    w.window.update();
    QVERIFY(waitUntil([&] { return counter.frames > drawn; }));
    QVERIFY(still());

    const int before = counter.frames;
    QTest::qWait(2000);
    QVERIFY2(counter.frames == before,
             qPrintable(QStringLiteral("%1 frames; running: %2").arg(counter.frames - before)
                            .arg(running(w.window).join(QStringLiteral(", ")))));
}

QTEST_MAIN(TestAppIdle)
#include "test_app_idle.moc"
