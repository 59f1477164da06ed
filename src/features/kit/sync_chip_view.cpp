/*
 * Picks what the chip shows through an ordered chain in which the first match wins: sign-in, a
 * running synchronisation, offline or failed, then the count of pending changes. The moment is
 * passed in rather than read from a clock, so the caller decides what "now" is.
 */
#include "features/kit/sync_chip_view.h"

#include "core/utils/fmt.h"
#include "features/theme/app_colors.h"

namespace elmaro {

namespace {
QString changes(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
}
} // namespace

// Divisions drop the remainder: 3599 seconds give "59 min ago", 3600 give "1 h ago", and from
// 86400 on the date is shown. A moment later than now gives a negative count and so "just now".
QString SyncChipView::ago(const QDateTime& moment, const QDateTime& now) {
    const qint64 seconds = moment.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    if (minutes < 1) return QStringLiteral("just now");
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min ago");
    if (hours <= 23) return QString::number(hours) + QStringLiteral(" h ago");
    return Fmt::shortDate(moment);
}

SyncChipView SyncChipView::of(const SyncChipInput& input, const QDateTime& now) {
    using SignIn = SyncChipInput::SignIn;
    SyncChipView view;
    // The untouched view is the hidden one and takes no taps.
    if (input.signIn == SignIn::none) return view;
    if (input.signIn == SignIn::demo) {
        view.state = Case::demo;
        view.text = QStringLiteral("Demo \u00B7 on this device only");
        view.color = AppColors::amber;
        view.icon = QStringLiteral("smartphone");
        return view;
    }
    view.tappable = true;
    const int n = input.loaded ? input.pendingChanges : 0;
    // Comes before the offline test, so a new attempt shows as syncing even while an earlier
    // failure is still set.
    if (input.running) {
        view.state = Case::syncing;
        view.text = QStringLiteral("Syncing\u2026");
        view.color = AppColors::blue;
        view.icon = QStringLiteral("sync");
        view.spinning = true;
    } else if (input.offline || input.failed) {
        view.state = Case::offline;
        // A failed run reads as offline too; with two changes the text is "Offline · 2 changes
        // waiting".
        view.text = n < 1 ? QStringLiteral("Offline")
                          : QStringLiteral("Offline \u00B7 ") + changes(n) + QStringLiteral(" waiting");
        view.color = AppColors::orange;
        view.icon = QStringLiteral("cloud_off");
    } else if (n < 1) {
        const bool never = !input.lastSyncedAt.isValid();
        view.state = never ? Case::notSynced : Case::synced;
        view.text = never ? QStringLiteral("Not synced yet")
                          : QStringLiteral("Synced ") + ago(input.lastSyncedAt, now);
        view.color = AppColors::brand;
        view.icon = QStringLiteral("cloud_done");
    } else {
        view.state = Case::pending;
        view.text = changes(n) + QStringLiteral(" to sync");
        view.color = AppColors::blue;
        view.icon = QStringLiteral("cloud_upload");
    }
    return view;
}

} // namespace elmaro
