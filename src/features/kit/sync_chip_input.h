#pragma once
// What the synchronisation chip reads of the application's state: the sign-in, the sync run and the
// data set's pending-change count. The shell fills it from the auth and sync controllers and the data set.

#include <QDateTime>

namespace elmaro {

struct SyncChipInput {
    enum class SignIn { none, demo, server };
    SignIn signIn = SignIn::none;
    bool loaded = false; // the data set has been read; before that no change counts as pending
    bool running = false;
    bool offline = false;
    bool failed = false; // the last run recorded an error
    int pendingChanges = 0;
    QDateTime lastSyncedAt; // invalid: never synchronised

    bool operator==(const SyncChipInput&) const = default;
};

} // namespace elmaro
