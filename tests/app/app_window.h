#pragma once
// The whole application in a window for interface tests: KivoraApp over the loopback server, in-memory
// preferences and credentials and a fixed clock, with its root loaded into a window.

#include "app_fixture.h"
#include "quick_items.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include "wait_until.h"

namespace elmaro::test {

struct AppWindow : AppFixture {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    // `prepare` may fill the preferences and the credential store before anything reads them.
    explicit AppWindow(QSize size = {420, 760}, const std::function<void(AppFixture&)>& prepare = {})
        : AppFixture(prepare) {
        app->attachTo(engine);
        root = app->createRoot(engine);
        if (!root) return;
        window.resize(size);
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
    }

    void resize(QSize size) {
        window.resize(size);
        root->setSize(size);
    }
    Router& router() { return app->router(); }
    // Evaluates a QML expression in the root's context, where the module's singletons (Theme) are seen.
    QVariant evaluate(const QString& expression) {
        QQmlExpression read(qmlContext(root.get()), root.get(), expression);
        return read.evaluate();
    }
    // Switches the theme through the settings and waits until its colours have fully blended over.
    bool setDark(bool dark) {
        app->scope().settings().setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        return elmaro::test::waitUntil([&] { return evaluate(QStringLiteral("Theme.mix")).toDouble() == (dark ? 1.0 : 0.0); });
    }
    // Opens the demo as its button on the sign-in page does.
    void openDemo() { app->services().detach(app->scope().auth().signInLocal()); }
    QQuickItem* item(const char* objectName) const {
        return findItem(window.contentItem(), QLatin1String(objectName));
    }
    // The item of that name that is shown (visible up to the window), or null. A popup (a sheet, a
    // dialog) of that name stands for its content while it is open or closing.
    QQuickItem* shown(const char* objectName) const {
        QList<QQuickItem*> all;
        collectItems(window.contentItem(), QLatin1String(objectName), all);
        for (QQuickItem* candidate : all)
            if (candidate->isVisible()) return candidate;
        const QList<QObject*> named = root->findChildren<QObject*>(QLatin1String(objectName));
        for (const QObject* object : named)
            if (object->inherits("QQuickPopup") && object->property("visible").toBool())
                if (auto* content = object->property("contentItem").value<QQuickItem*>(); content && content->isVisible())
                    return content;
        return nullptr;
    }
    // Focuses the shown field of that name and types the text into it; false when there is none.
    bool type(const char* objectName, const QString& text) {
        if (!settle()) return false;
        QQuickItem* field = shown(objectName);
        if (!field) return false;
        field->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(&window, c.toLatin1());
        return true;
    }
    // Waits until the root stack's transition (if any) has ended and no popup is still opening or closing:
    // a closing dialog's dimmed backdrop takes the clicks meant for the page beneath it.
    bool settle() {
        QQuickItem* stack = root->property("stack").value<QQuickItem*>();
        return elmaro::test::waitUntil([&] { return !stack->property("busy").toBool() && !popupMoving(); });
    }
    bool popupMoving() const {
        const QList<QObject*> all = root->findChildren<QObject*>();
        for (const QObject* object : all)
            if (object->inherits("QQuickPopup") && object->property("visible").toBool() != object->property("opened").toBool())
                return true;
        return false;
    }
    // Clicks the shown item of that name once the root stack is still and the item's centre lies in the
    // window (a sheet still rising holds its rows below it); false when there is none.
    bool click(const char* objectName) {
        if (!settle()) return false;
        if (!shown(objectName)) return false;
        QQuickItem* target = nullptr;
        const bool inside = elmaro::test::waitUntil([&] {
            target = shown(objectName);
            return target && QRect(QPoint(0, 0), window.size()).contains(centreOf(target));
        });
        if (!inside || !target) return false;
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(target));
        return true;
    }
};

} // namespace elmaro::test
