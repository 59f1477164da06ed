/*
 * Opens the application in a real window, signs it in to the demo and raises the paste sheet over
 * a host page. signIn() comes before openSheet(), and both report failure as false so that a test
 * can check them. The sheet is then read through its properties, and toasts gather in a list for
 * the life of the window.
 */
#pragma once
// The application's window signed in to the demo, with the paste sheet shown over a page as the SMS
// inbox shows it.

#include "app_window.h"
#include "data/sms/incoming_sms.h"
#include "features/theme/app_look.h"
#include "wait_task.h"

#include <QClipboard>
#include <QGuiApplication>
#include "wait_until.h"

namespace elmaro::test {

struct PasteWindow : AppWindow {
    QStringList toasts;

    explicit PasteWindow(QSize size = {420, 760})
        : AppWindow(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {
        QObject::connect(&app->pages(), &PageHost::toastRequested, &app->pages(),
                         [this](const QString& t) { toasts << t; });
    }

    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        return elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }) &&
               settle();
    }
    // Pushes the host page; true once the sheet has risen.
    [[nodiscard]] bool openSheet() {
        app->services().detach(
            app->pages().openPage(QUrl::fromLocalFile(QStringLiteral(ELMARO_TEST_QML_DIR "/PasteHost.qml"))));
        if (!elmaro::test::waitUntil([this] { return shown("addButton"); }) || !settle()) return false;
        // The button can already be shown while the sheet is still moving, so "opened" is awaited
        // as well.
        return elmaro::test::waitUntil([this] { return sheet() && sheet()->property("opened").toBool(); });
    }
    // The sheet is searched for as a plain QObject below the shown host page, and is null while
    // that page isn't shown.
    QObject* sheet() const {
        QQuickItem* host = shown("pasteHost");
        return host ? host->findChild<QObject*>(QStringLiteral("pasteSheet")) : nullptr;
    }
    bool sheetOpen() const { return sheet() && sheet()->property("visible").toBool(); }
    QString text(const char* objectName) const {
        QQuickItem* hit = shown(objectName);
        // An item that isn't shown gives the same empty string as one with no text.
        return hit ? hit->property("text").toString() : QString();
    }
    int pendingMessages() { return int(app->scope().data().state()->messages().size()); }
};

} // namespace elmaro::test
