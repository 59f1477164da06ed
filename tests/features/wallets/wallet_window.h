#pragma once
// The application's window signed in to the demo, with the wallet pages opened as the Account tab and
// the home screen open them.

#include "app_window.h"
#include "features/theme/app_look.h"
#include "features/wallets/wallet_pages.h"
#include "wait_task.h"
#include "wait_until.h"

namespace elmaro::test {

struct WalletWindow : AppWindow {
    explicit WalletWindow(QSize size = {420, 760})
        : AppWindow(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}

    [[nodiscard]] bool signIn() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        return elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }) &&
               settle();
    }
    void open(const QUrl& page, const QVariantMap& properties = {}) {
        app->services().detach(app->pages().openPage(page, properties));
    }
    QString walletId(const QString& name) {
        for (const Wallet& w : app->scope().data().state()->wallets())
            if (w.name() == name) return w.syncId();
        return {};
    }
    // The shown item of that name whose text is `text`, or null.
    QQuickItem* shownWithText(const char* objectName, const QString& text) const {
        QList<QQuickItem*> all;
        collectItems(window.contentItem(), QLatin1String(objectName), all);
        for (QQuickItem* candidate : all)
            if (candidate->isVisible() && candidate->property("text").toString() == text) return candidate;
        return nullptr;
    }
    int depth() const { return root->property("stack").value<QObject*>()->property("depth").toInt(); }
    QString text(const char* objectName) const {
        QQuickItem* hit = shown(objectName);
        return hit ? hit->property("text").toString() : QString();
    }
    void key(int key) { QTest::keyClick(&window, Qt::Key(key)); }
};

} // namespace elmaro::test
