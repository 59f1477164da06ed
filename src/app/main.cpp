// The program's entry point: the toolkit, the preferences and the device id, the error reporter, then
// the root of the application in one window.

#include "app/kivora_app.h"
#include "app/platform_parts.h"
#include "app/scene_graph_choice.h"
#include "app/startup_report.h"
#include "core/errors/reporting_application.h"
#include "features/theme/app_look.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <malloc.h>

Q_IMPORT_QML_PLUGIN(ElmaroPlugin)

int main(int argc, char** argv) {
    using namespace elmaro;
    QElapsedTimer sinceMain;
    sinceMain.start();
    // With TZ unset, the C library looks at /etc/localtime again on every local-time conversion (a file
    // system call each, thousands per list); naming the same file reads it once. A change of the system's
    // zone then shows at the next start.
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    ReportingApplication<QGuiApplication> application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Elmaro"));
    QGuiApplication::setOrganizationName(QStringLiteral("Elmaro"));
    QGuiApplication::setApplicationDisplayName(KivoraApp::title);
    // Before the first window: the software renderer where the only OpenGL is a software rasteriser.
    chooseSceneGraph();
    // One locale for every text and date the application writes.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLook::install();

    // The preferences store and the device id are made by the platform parts; the reporter hooks the
    // toolkit's messages and the terminate handler before anything else can fail.
    PlatformParts platform;
    KivoraApp app(platform.parts());
    ErrorReporter& reporter = app.scope().errorReporter();
    reporter.install();
    application.setErrorReporter(&reporter);

    QQmlEngine engine;
    QObject::connect(
        &engine, &QQmlEngine::warnings, &reporter, [&reporter](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                reporter.reportToolkitError(warning.description(), warning.url(), warning.line());
        });
    app.attachTo(engine);
    std::unique_ptr<QQuickItem> root = app.createRoot(engine);
    if (!root) return 1;

    QQuickWindow window;
    window.setTitle(KivoraApp::title);
    window.setMinimumSize(QSize(360, 560));
    window.resize(QSize(1100, 760));
    root->setParentItem(window.contentItem());
    auto fit = [&] { root->setSize(window.size()); };
    QObject::connect(&window, &QQuickWindow::widthChanged, root.get(), fit);
    QObject::connect(&window, &QQuickWindow::heightChanged, root.get(), fit);
    fit();
    // Asked for by the start-up benchmark only: nothing is left to load once the session is read and a
    // signed-in account's rows are in.
    const std::unique_ptr<StartupReport> report = StartupReport::fromEnvironment(window, sinceMain, [&app] {
        const AuthState& auth = app.scope().auth().state();
        if (std::holds_alternative<AuthRestoring>(auth)) return false;
        return !std::holds_alternative<SignedIn>(auth) || app.scope().data().state()->loaded();
    });
    // Reading an account's rows and building the first pages leave freed blocks that the allocator keeps
    // for later; they are handed back to the system once the first frame is up and once each account's
    // rows are in, so the resident size is what the window holds.
    auto trim = [] { QTimer::singleShot(0, [] { malloc_trim(0); }); };
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, trim, Qt::SingleShotConnection);
    bool wasLoaded = false;
    QObject::connect(&app.scope().data(), &DataController::changed, &window, [&app, &wasLoaded, trim] {
        const bool loaded = app.scope().data().state()->loaded();
        if (loaded && !wasLoaded) trim();
        wasLoaded = loaded;
    });
    window.show();
    const int code = QGuiApplication::exec();
    reporter.uninstall();
    return code;
}
