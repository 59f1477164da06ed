/*
 * Gives window tests a signed-in demo account and the means to shape its notices: demoWindow comes
 * first, then clearNotices for a clean start, save for the records a test wants, and sections to
 * read the result.
 */
#pragma once
// The demo account in the whole window, on its home page, with the notices cleared or set by a test.

#include "app_window.h"
#include "data/models/kind.h"
#include "json_text.h"
#include "wait_task.h"
#include "wait_until.h"

#include <algorithm>

namespace elmaro::test {

// Nothing here keeps the window, so the caller owns it.
inline AppWindow* demoWindow() {
    auto* w = new AppWindow({420, 760}, [](AppFixture& a) { a.prefs.setBool(QStringLiteral("onboarding_seen"), true); });
    if (!w->restored()) qFatal("the restore did not end");
    waitTask(w->app->scope().auth().signInLocal());
    if (!waitUntil([w] { return w->app->scope().data().state()->loaded() && w->shown("homeBell"); }))
        qFatal("the demo's home did not show");
    return w;
}

// No messages to review, no bills, no budgets: no notices.
inline void clearNotices(AppWindow& w) {
    const DataSet& set = *w.app->scope().data().state();
    // The keys are gathered before the delete, so nothing reads the set once the deletion can
    // replace the state.
    std::vector<RecordKey> keys;
    for (const PendingMessage& m : set.messages()) keys.push_back({Kind::pendingMessages, m.syncId()});
    for (const Recurring& r : set.recurring()) keys.push_back({Kind::recurring, r.syncId()});
    for (const Budget& b : set.budgets()) keys.push_back({Kind::budgets, b.syncId()});
    waitTask(w.app->scope().data().deleteAll(std::move(keys)));
}

inline void save(AppWindow& w, const QString& kind, const char* json) {
    waitTask(w.app->scope().data().save(kind, Record::fromJson(jsonOf(json))));
}

inline QStringList sections(AppWindow& w) {
    QList<QQuickItem*> all;
    collectItems(w.window.contentItem(), QLatin1String("noticesSection"), all);
    QList<QQuickItem*> shown;
    for (QQuickItem* i : all)
        if (i->isVisible()) shown << i;
    // y() is relative to the parent item, so this is the order on screen as long as the sections
    // share one parent.
    std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList out;
    for (QQuickItem* i : shown) out << i->property("text").toString();
    return out;
}

} // namespace elmaro::test
