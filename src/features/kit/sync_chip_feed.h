#pragma once
// Feeds a sync chip from the application's state: the sign-in, the sync status and the data set, refreshed
// whenever any of them changes; a tap runs a synchronisation and hands its message to the toast.

#include "sync_chip_input.h"
#include "sync_chip_model.h"

#include "data/auth/auth_controller.h"
#include "data/store/data_controller.h"
#include "data/sync/sync_controller.h"

#include <QObject>
#include <functional>

namespace elmaro {

class AppServices;

// The chip's input for one moment of the application's state.
SyncChipInput syncChipInputOf(const AuthState& auth, const SyncStatus& sync, const DataSet& data);

class SyncChipFeed : public QObject {
    Q_OBJECT
public:
    SyncChipFeed(AuthController& auth, SyncController& sync, DataController& data, SyncChipModel& chip,
                 std::function<void(const QString&)> toast, QObject* parent = nullptr);

    // A page's chip on the application's clock, fed from its services and toasting through its page host;
    // the chip and its feed belong to `owner`.
    static SyncChipModel* attach(AppServices& services, QObject* owner);

private:
    void refresh();
    QCoro::Task<> runFromTap();

    AuthController& auth_;
    SyncController& sync_;
    DataController& data_;
    SyncChipModel& chip_;
    std::function<void(const QString&)> toast_;
};

} // namespace elmaro
