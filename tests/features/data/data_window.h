#pragma once
// The application's window signed in to the demo with the data page open, as the Account tab's menu opens
// it; the page's view model is reachable so a test can answer its file dialogs.

#include "app_window.h"
#include "data_view_model.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QFile>
#include "wait_until.h"

namespace elmaro::test {

struct DataWindow : AppWindow {
    explicit DataWindow(QSize size = {420, 760})
        : AppWindow(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}

    [[nodiscard]] bool signInAndOpen() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }) ||
            !settle())
            return false;
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/DataScreen.qml"))));
        // The first page of a run compiles its QML at load time.
        return elmaro::test::waitUntil([this] { return shown("dataImport"); }) && settle();
    }
    DataViewModel* vm() const {
        QQuickItem* page = shown("dataScreen");
        return page ? page->findChild<DataViewModel*>(QStringLiteral("dataViewModel")) : nullptr;
    }
    QString text(const char* objectName) const {
        QQuickItem* hit = shown(objectName);
        return hit ? hit->property("text").toString() : QString();
    }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        return f.fileName();
    }
};

} // namespace elmaro::test
