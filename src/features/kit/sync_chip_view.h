#pragma once
// What the synchronisation chip shows for a state: its case, text, colour, icon and whether it spins.

#include "features/kit/sync_chip_input.h"

#include <QColor>
#include <QString>

namespace elmaro {

struct SyncChipView {
    enum class Case { hidden, demo, syncing, offline, notSynced, synced, pending };
    Case state = Case::hidden;
    QString text;
    QRgb color = 0;
    QString icon; // the KitIcon name: "smartphone", "sync", "cloud_off", "cloud_done" or "cloud_upload"
    bool spinning = false;
    bool tappable = false; // a tap starts a synchronisation

    // The first case that applies, at the moment `now`.
    static SyncChipView of(const SyncChipInput& input, const QDateTime& now);
    // "just now", "m min ago", "h h ago" or the short date of `moment`.
    static QString ago(const QDateTime& moment, const QDateTime& now);
};

} // namespace elmaro
