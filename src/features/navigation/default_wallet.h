#pragma once
// A new record's wallet for an editor opened while the account is still read: the default wallet is one of
// the rows that have not come yet, so it is taken when they have, unless a wallet was picked by then.

#include "data/store/data_controller.h"
#include "data/store/data_set.h"
#include "features/navigation/app_services.h"

#include <QObject>
#include <memory>
#include <optional>

namespace elmaro {

inline void takeDefaultWalletOnLoad(AppServices& services, QObject* owner, std::optional<QString>& wallet) {
    DataController& data = services.data();
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(&data, &DataController::changed, owner, [&data, &wallet, waiting] {
        const DataSet::Ptr set = data.state();
        if (!set->loaded()) return;
        QObject::disconnect(*waiting);
        if (!wallet) wallet = set->prefs().defaultWalletSyncId();
    });
}

} // namespace elmaro
