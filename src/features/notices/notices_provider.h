#pragma once
// The current notices of the open account (noticesProvider). The drafts are made again only when the data
// set is replaced, never by the clock alone; a change of the display currency or of the hide-amounts
// switch rewrites the bodies from the kept drafts.

#include "data/store/data_set.h"
#include "features/navigation/currency_provider.h"
#include "features/navigation/privacy_controller.h"
#include "features/notices/notices_builder.h"

#include <QObject>
#include <functional>

namespace elmaro {

class NoticesProvider : public QObject {
    Q_OBJECT
public:
    // `data` gives the current snapshot; its owner calls refresh() whenever it is replaced. `lookups`, when
    // given, gives the rates that convert the budgets' spending into the display currency.
    NoticesProvider(std::function<DataSet::Ptr()> data, CurrencyProvider& currency, PrivacyController& privacy,
                    QObject* parent = nullptr, std::function<Lookups()> lookups = {});

    // Drafts the notices again when the snapshot is another than the last one drafted.
    void refresh();
    // Drafts them again with new rates.
    void ratesChanged();

    const NoticeList& notices() const { return notices_; }
    // How many times the drafts were made (for tests and the benchmark).
    int draftRuns() const { return draftRuns_; }

signals:
    void changed();

private:
    void rewrite();

    std::function<DataSet::Ptr()> data_;
    std::function<Lookups()> lookups_;
    CurrencyProvider& currency_;
    PrivacyController& privacy_;
    DataSet::Ptr drafted_;
    NoticeDrafts drafts_;
    NoticeList notices_;
    int draftRuns_ = 0;
};

} // namespace elmaro
