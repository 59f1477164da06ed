#pragma once
// The reports page in the application's window on the demo: signed in, the page opened over the shell,
// and the page's scroller brought to an item.

#include "app_window.h"
#include "features/reports/reports_screen_view_model.h"
#include "wait_task.h"

#include <algorithm>

namespace elmaro::test {

struct ReportsWindow : AppWindow {
    explicit ReportsWindow(QSize size = {420, 820})
        : AppWindow(size, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); }) {}

    [[nodiscard]] bool open() {
        if (!root || !restored()) return false;
        waitTask(app->scope().auth().signInLocal());
        if (!elmaro::test::waitUntil([this] { return app->scope().data().state()->loaded() && shown("appShell"); }))
            return false;
        app->services().detach(app->pages().openPage(QUrl(QStringLiteral("qrc:/qt/qml/Elmaro/ReportsScreen.qml"))));
        return elmaro::test::waitUntil([this] { return shown("reportsScreen") && shown("reportDonut"); }) && settle();
    }
    ReportsScreenViewModel* vm() const {
        QQuickItem* page = shown("reportsScreen");
        return page ? page->property("vm").value<ReportsScreenViewModel*>() : nullptr;
    }
    // Scrolls the page so that the item's top sits `margin` below the scroller's top (as far as it goes).
    bool scrollTo(const char* objectName, double margin = 16) {
        QQuickItem* flick = shown("reportsScroller");
        QQuickItem* target = shown(objectName);
        if (!flick || !target) return false;
        auto* content = flick->property("contentItem").value<QQuickItem*>();
        const double y = target->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, flick->property("contentHeight").toDouble() - flick->height());
        // The scroller stops following the control that last took the focus, as when the user scrolls.
        flick->setProperty("kept", QVariant::fromValue<QObject*>(nullptr));
        flick->setProperty("contentY", std::clamp(y - margin, 0.0, most));
        return true;
    }
    // The window point of a donut slice's middle.
    QPoint sliceMiddle(int slice) const {
        QQuickItem* donut = shown("reportDonut");
        const QVariantList slices = donut->property("geometry").toMap().value(QStringLiteral("slices")).toList();
        for (const QVariant& s : slices) {
            const QVariantMap m = s.toMap();
            if (m.value(QStringLiteral("index")).toInt() != slice) continue;
            const QVariantMap middle = m.value(QStringLiteral("middle")).toMap();
            return donut->mapToScene(QPointF(middle.value(QStringLiteral("x")).toDouble(),
                                             middle.value(QStringLiteral("y")).toDouble())).toPoint();
        }
        return {};
    }
    QPoint donutCentre() const { return centreOf(shown("reportDonut")); }
    // Moves the pointer onto a slice as a mouse does: entering the donut, then moving over it (a hover's
    // entry alone reports no position).
    void hoverSlice(int slice) {
        const QPoint at = sliceMiddle(slice);
        QTest::mouseMove(&window, at - QPoint(1, 0));
        QTest::mouseMove(&window, at);
    }
};

} // namespace elmaro::test
