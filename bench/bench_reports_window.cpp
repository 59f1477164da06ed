// The reports page's work in the application's window (the QML as it ships, the software renderer, no
// screen) on the demo made an account of 1M transactions: from a click on Year or on Month to the first
// frame after the page's figures changed. Beside it a floor: the same window drawing one frame with
// nothing changed but a repaint asked for.

#include "app/kivora_app.h"
#include "core/config/preferences.h"
#include "core/utils/clock.h"
#include "data/local/local_db_factory.h"
#include "features/reports/reports_screen_view_model.h"
#include "features/theme/app_look.h"
#include "generator/account_generator.h"
#include "memory_secure_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

using namespace elmaro;

namespace {

class StillClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 20), QTime(12, 0), Qt::LocalTime); }
};

// Turns the event loop until `done` holds; false after a minute.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer spent;
    spent.start();
    while (!done()) {
        if (spent.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QQuickItem* shown(QQuickItem* under, const QString& name) {
    if (under->objectName() == name && under->isVisible()) return under;
    for (QQuickItem* child : under->childItems())
        if (QQuickItem* found = shown(child, name)) return found;
    return nullptr;
}

// The whole application over in-memory preferences and credentials, with the demo's file being a copy of
// the generated account, signed in and showing the reports page.
struct ReportsWindow {
    MemoryPreferences prefs;
    test::MemorySecureStore store;
    QTemporaryDir dir;
    std::unique_ptr<KivoraApp> app;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    explicit ReportsWindow(int transactions) {
        const QString docs = dir.filePath(QStringLiteral("docs"));
        QDir().mkpath(docs);
        makeDemo(docs, transactions);
        prefs.setBool(QStringLiteral("tour_done"), true);
        prefs.setBool(QStringLiteral("onboarding_seen"), true);
        AppScopeParts parts{prefs,
                            store,
                            std::make_shared<StillClock>(),
                            docs,
                            QStringLiteral("http://127.0.0.1:9"),
                            DeviceIdentity(QStringLiteral("bench-1"))};
        app = std::make_unique<KivoraApp>(std::move(parts));
        app->attachTo(engine);
        root = app->createRoot(engine);
        if (!root) return;
        const QSize size(420, 820);
        window.resize(size);
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
    }
    ~ReportsWindow() {
        root.reset();
        app.reset();
    }

    // The generated account under the demo's name, its owner the demo and marked seeded.
    static void makeDemo(const QString& docs, int transactions) {
        QTemporaryDir scratch;
        {
            LocalDbFactory factory(scratch.path());
            bench::AccountShape shape;
            shape.transactions = transactions;
            const QString key = QStringLiteral("bench%1").arg(transactions);
            auto db = bench::openCachedAccount(factory, scratch.path(), key, shape);
            LocalDbBatch batch;
            batch.meta.emplace_back(QStringLiteral("owner"), LocalDb::demoOwner);
            batch.meta.emplace_back(QStringLiteral("seeded"), QStringLiteral("1"));
            QCoro::waitFor(db->write(std::move(batch)));
            db->checkpoint();
            db.reset();
        }
        QFile::rename(QDir(scratch.path())
                          .filePath(LocalDbFactory::fileName(QStringLiteral("bench%1").arg(transactions))),
                      QDir(docs).filePath(LocalDbFactory::fileName(QStringLiteral("demo"))));
    }

    QQuickItem* item(const char* name) { return shown(window.contentItem(), QLatin1String(name)); }

    bool open() {
        if (!root) return false;
        if (!waitFor([&] { return !std::holds_alternative<AuthRestoring>(app->scope().auth().state()); }))
            return false;
        QCoro::waitFor(app->scope().auth().signInLocal());
        if (!waitFor([&] { return app->scope().data().state()->loaded() && item("appShell"); })) return false;
        app->services().detach(
            app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/ReportsScreen.qml"))));
        if (!waitFor([&] { return item("reportsScreen") && item("reportDonut"); })) return false;
        QQuickItem* stack = root->property("stack").value<QQuickItem*>();
        return waitFor([&] { return !stack->property("busy").toBool(); });
    }
    ReportsScreenViewModel* vm() {
        QQuickItem* page = item("reportsScreen");
        return page ? page->property("vm").value<ReportsScreenViewModel*>() : nullptr;
    }

    // Seconds from a click on the segment to the first frame drawn after the figures changed.
    double clickToFrame(const char* segment) {
        QQuickItem* target = item(segment);
        if (!target) return -1;
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        bool changed = false, drawn = false;
        auto onChange = QObject::connect(vm(), &ReportsScreenViewModel::changed, [&] { changed = true; });
        auto onFrame =
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = drawn || changed; });
        QElapsedTimer spent;
        spent.start();
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        const bool ok = waitFor([&] { return drawn; });
        const double seconds = double(spent.nsecsElapsed()) / 1e9;
        QObject::disconnect(onChange);
        QObject::disconnect(onFrame);
        return ok ? seconds : -1;
    }
    // Waits until the charts' moves toward the shown figures have ended, as they have by the time a user
    // clicks again.
    bool still() {
        const QList<QQuickItem*> charts{item("reportDonut"), item("incomeExpenseBars")};
        return waitFor([&] {
            for (QQuickItem* c : charts)
                if (c && c->property("progress").toDouble() < 1) return false;
            return true;
        });
    }
    // Seconds from a repaint asked for to the frame it brings.
    double repaintToFrame() {
        bool drawn = false;
        auto onFrame = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        QElapsedTimer spent;
        spent.start();
        window.update();
        const bool ok = waitFor([&] { return drawn; });
        const double seconds = double(spent.nsecsElapsed()) / 1e9;
        QObject::disconnect(onFrame);
        return ok ? seconds : -1;
    }
};

// The window of the last size asked for; main lets it go while the application object still exists.
std::unique_ptr<ReportsWindow> shownWindow;

ReportsWindow& page(int transactions) {
    std::unique_ptr<ReportsWindow>& w = shownWindow;
    static int size = 0;
    if (!w || size != transactions) {
        w.reset();
        w = std::make_unique<ReportsWindow>(transactions);
        size = transactions;
        if (!w->open()) {
            std::fprintf(stderr, "the reports page did not open\n");
            std::exit(1);
        }
    }
    return *w;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);
}

// The other period first (untimed, and only when it is not shown), then the click on `timed` timed.
void switchPeriod(benchmark::State& state, const char* from, const QString& fromSpan, const char* timed) {
    ReportsWindow& w = page(int(state.range(0)));
    for (auto _ : state) {
        if ((w.vm()->span() != fromSpan && w.clickToFrame(from) < 0) || !w.still()) {
            state.SkipWithError("no frame after the first click");
            break;
        }
        const double seconds = w.clickToFrame(timed);
        if (seconds < 0) {
            state.SkipWithError("no frame after the timed click");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FloorRepaint(benchmark::State& state) {
    ReportsWindow& w = page(int(state.range(0)));
    for (auto _ : state) {
        if (!w.still()) {
            state.SkipWithError("the charts never came to rest");
            break;
        }
        const double seconds = w.repaintToFrame();
        if (seconds < 0) {
            state.SkipWithError("no frame after a repaint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FloorRepaint)->Apply(sizes);

void BM_ClickYearToFrame(benchmark::State& state) {
    switchPeriod(state, "segment0", QStringLiteral("month"), "segment1");
}
BENCHMARK(BM_ClickYearToFrame)->Apply(sizes);

void BM_ClickMonthToFrame(benchmark::State& state) {
    switchPeriod(state, "segment1", QStringLiteral("year"), "segment0");
}
BENCHMARK(BM_ClickMonthToFrame)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    if (!AppLook::install()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shownWindow.reset();
    return 0;
}
