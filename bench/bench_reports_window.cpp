// The pages' work in the application's window (the QML as it ships, the software renderer, no screen) on
// the demo made an account of 1M transactions: on the reports page, from a click on Year or on Month to the
// first frame after the page's figures changed; from home, a click on the Transactions tab to the first
// frame showing its rows, and a click on "See reports" to the first frame showing the report's figures,
// each page met for the first time in a window just opened. Beside them floors: the same window drawing
// one frame with nothing changed but a repaint asked for, and a click back to a tab already shown.

#include "app/kivora_app.h"
#include "core/config/preferences.h"
#include "core/utils/clock.h"
#include "data/local/local_db_factory.h"
#include "features/reports/reports_screen_view_model.h"
#include "features/theme/app_look.h"
#include "features/transactions/transactions_screen_view_model.h"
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
#include <map>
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

// The shown item under `under` whose text is `text`.
QQuickItem* withText(QQuickItem* under, const QString& text) {
    if (under->isVisible() && under->property("text").toString() == text) return under;
    for (QQuickItem* child : under->childItems())
        if (QQuickItem* found = withText(child, text)) return found;
    return nullptr;
}

// The generated account under the demo's name, its owner the demo and marked seeded: written once per size
// for the program, then copied into each window's documents folder.
QString demoFile(int transactions) {
    static QTemporaryDir kept;
    static std::map<int, QString> made;
    if (auto it = made.find(transactions); it != made.end()) return it->second;
    const QString key = QStringLiteral("bench%1").arg(transactions);
    {
        LocalDbFactory factory(kept.path());
        bench::AccountShape shape;
        shape.transactions = transactions;
        auto db = bench::openCachedAccount(factory, kept.path(), key, shape);
        LocalDbBatch batch;
        batch.meta.emplace_back(QStringLiteral("owner"), LocalDb::demoOwner);
        batch.meta.emplace_back(QStringLiteral("seeded"), QStringLiteral("1"));
        QCoro::waitFor(db->write(std::move(batch)));
        db->checkpoint();
    }
    return made[transactions] = QDir(kept.path()).filePath(LocalDbFactory::fileName(key));
}

// The whole application over in-memory preferences and credentials, with the demo's file being a copy of
// the generated account, signed in and showing home.
struct AppInWindow {
    MemoryPreferences prefs;
    test::MemorySecureStore store;
    QTemporaryDir dir;
    std::unique_ptr<KivoraApp> app;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    explicit AppInWindow(int transactions) {
        const QString docs = dir.filePath(QStringLiteral("docs"));
        QDir().mkpath(docs);
        QFile::copy(demoFile(transactions),
                    QDir(docs).filePath(LocalDbFactory::fileName(QStringLiteral("demo"))));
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
    ~AppInWindow() {
        root.reset();
        app.reset();
    }

    QQuickItem* item(const char* name) { return shown(window.contentItem(), QLatin1String(name)); }
    QQuickItem* stack() { return root->property("stack").value<QQuickItem*>(); }

    // Signs in and waits until home shows the account's cards and the window has stopped drawing.
    bool open() {
        if (!root) return false;
        if (!waitFor([&] { return !std::holds_alternative<AuthRestoring>(app->scope().auth().state()); }))
            return false;
        QCoro::waitFor(app->scope().auth().signInLocal());
        if (!waitFor([&] { return app->scope().data().state()->loaded() && item("homeList"); })) return false;
        return quiet();
    }
    // Turns the event loop until the root stack is still and a quarter of a second has passed without a
    // frame, as a window the user looks at before clicking; false after a minute.
    bool quiet() {
        QElapsedTimer sinceFrame;
        sinceFrame.start();
        auto onFrame = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { sinceFrame.restart(); });
        const bool ok =
            waitFor([&] { return !stack()->property("busy").toBool() && sinceFrame.elapsed() > 250; });
        QObject::disconnect(onFrame);
        return ok;
    }
    bool openReports() {
        app->services().detach(
            app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/ReportsScreen.qml"))));
        if (!waitFor([&] { return item("reportsScreen") && item("reportDonut"); })) return false;
        return waitFor([&] { return !stack()->property("busy").toBool(); });
    }
    ReportsScreenViewModel* vm() {
        QQuickItem* page = item("reportsScreen");
        return page ? page->property("vm").value<ReportsScreenViewModel*>() : nullptr;
    }

    // Seconds from a click at the centre of `target` to the first frame drawn once `ready` holds as it
    // begins (checked as the scene is synchronised, so the frame shows what made it true); -1 when there is
    // no target or no such frame.
    double clickToFrame(QQuickItem* target, const std::function<bool()>& ready) {
        if (!target) return -1;
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        bool showing = false, drawn = false;
        auto onSync = QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [&] { showing = showing || ready(); },
            Qt::DirectConnection);
        auto onFrame =
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = drawn || showing; });
        QElapsedTimer spent;
        spent.start();
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        const bool ok = waitFor([&] { return drawn; });
        const double seconds = double(spent.nsecsElapsed()) / 1e9;
        QObject::disconnect(onSync);
        QObject::disconnect(onFrame);
        return ok ? seconds : -1;
    }
    // From a click on the reports page's segment to the first frame after the figures changed.
    double clickToFrame(const char* segment) {
        bool changed = false;
        auto onChange = QObject::connect(vm(), &ReportsScreenViewModel::changed, [&] { changed = true; });
        const double seconds = clickToFrame(item(segment), [&] { return changed; });
        QObject::disconnect(onChange);
        return seconds;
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

    // The Transactions tab's page listing rows: its list with rows laid out in view.
    bool transactionsShowRows() {
        QQuickItem* page = item("transactionsScreen");
        QQuickItem* list = page ? shown(page, QStringLiteral("transactionList")) : nullptr;
        return list && list->property("count").toInt() > 0 && shown(list, QStringLiteral("txnRow"));
    }
    // The reports page on top of the root stack with its figures written.
    bool reportsShowFigures() {
        QQuickItem* page = item("reportsScreen");
        QQuickItem* period = page ? shown(page, QStringLiteral("periodLabel")) : nullptr;
        QQuickItem* net = page ? shown(page, QStringLiteral("netText")) : nullptr;
        return period && net && !period->property("text").toString().isEmpty() &&
               !net->property("text").toString().isEmpty();
    }
    // The home card's "See reports" button, where a click reaches it; else null.
    QQuickItem* seeReports() {
        QQuickItem* card = item("reportThisMonth");
        QQuickItem* button = card ? withText(card, QStringLiteral("See reports")) : nullptr;
        if (!button) return nullptr;
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        return QRectF(QPointF(0, 0), window.size()).contains(centre) ? button : nullptr;
    }
};

// The reports page's window of the last size asked for; main lets it go while the application object
// still exists.
std::unique_ptr<AppInWindow> reportsWindow;

AppInWindow& reportsPage(int transactions) {
    std::unique_ptr<AppInWindow>& w = reportsWindow;
    static int size = 0;
    if (!w || size != transactions) {
        w.reset();
        w = std::make_unique<AppInWindow>(transactions);
        size = transactions;
        if (!w->open() || !w->openReports()) {
            std::fprintf(stderr, "the reports page did not open\n");
            std::exit(1);
        }
    }
    return *w;
}

// A window just opened on home, the one before it gone first.
std::unique_ptr<AppInWindow> freshWindow(int transactions) {
    reportsWindow.reset();
    auto w = std::make_unique<AppInWindow>(transactions);
    if (!w->open()) {
        std::fprintf(stderr, "the window did not open\n");
        std::exit(1);
    }
    return w;
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);
}
// A window is opened for each iteration.
void freshSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
}

// The other period first (untimed, and only when it is not shown), then the click on `timed` timed.
void switchPeriod(benchmark::State& state, const char* from, const QString& fromSpan, const char* timed) {
    AppInWindow& w = reportsPage(int(state.range(0)));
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
    AppInWindow& w = reportsPage(int(state.range(0)));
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

// Home in a window just opened, a repaint of it.
void BM_FloorHomeRepaint(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<AppInWindow> w = freshWindow(int(state.range(0)));
        const double seconds = w->repaintToFrame();
        if (seconds < 0) {
            state.SkipWithError("no frame after a repaint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FloorHomeRepaint)->Apply(freshSizes);

// The Transactions tab shown once and home again (untimed), then the click on the tab timed: the page's
// first visit without the page's own making.
void BM_FloorTransactionsRevisit(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<AppInWindow> w = freshWindow(int(state.range(0)));
        if (w->clickToFrame(w->item("barTab1"), [&] { return w->transactionsShowRows(); }) < 0 ||
            !w->quiet() ||
            w->clickToFrame(w->item("barTab0"), [&] { return w->item("homeList") != nullptr; }) < 0 ||
            !w->quiet()) {
            state.SkipWithError("the tabs did not switch");
            break;
        }
        const double seconds = w->clickToFrame(w->item("barTab1"), [&] { return w->transactionsShowRows(); });
        if (seconds < 0) {
            state.SkipWithError("no frame showing the rows");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FloorTransactionsRevisit)->Apply(freshSizes);

void BM_FirstTransactionsVisit(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<AppInWindow> w = freshWindow(int(state.range(0)));
        const double seconds = w->clickToFrame(w->item("barTab1"), [&] { return w->transactionsShowRows(); });
        if (seconds < 0) {
            state.SkipWithError("no frame showing the rows");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstTransactionsVisit)->Apply(freshSizes);

void BM_FirstReportsFromHome(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<AppInWindow> w = freshWindow(int(state.range(0)));
        const double seconds = w->clickToFrame(w->seeReports(), [&] { return w->reportsShowFigures(); });
        if (seconds < 0) {
            state.SkipWithError("no frame showing the report");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstReportsFromHome)->Apply(freshSizes);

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
    reportsWindow.reset();
    return 0;
}
