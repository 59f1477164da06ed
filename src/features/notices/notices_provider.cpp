#include "features/notices/notices_provider.h"

namespace elmaro {

NoticesProvider::NoticesProvider(std::function<DataSet::Ptr()> data, CurrencyProvider& currency,
                                 PrivacyController& privacy, QObject* parent, std::function<Lookups()> lookups)
    : QObject(parent), data_(std::move(data)), lookups_(std::move(lookups)), currency_(currency), privacy_(privacy) {
    connect(&currency_, &CurrencyProvider::codeChanged, this, &NoticesProvider::rewrite);
    connect(&privacy_, &PrivacyController::hiddenChanged, this, &NoticesProvider::rewrite);
    refresh();
}

void NoticesProvider::refresh() {
    const DataSet::Ptr state = data_();
    if (state == drafted_) return;
    drafted_ = state;
    if (lookups_) {
        const Conversion conversion(*state, lookups_());
        drafts_ = draftNotices(*state, &conversion);
    } else {
        drafts_ = draftNotices(*state);
    }
    ++draftRuns_;
    rewrite();
}

void NoticesProvider::ratesChanged() {
    drafted_.reset();
    refresh();
}

void NoticesProvider::rewrite() {
    NoticeList next = writeNotices(drafts_, currency_.code(), privacy_.hidden());
    if (next == notices_) return;
    notices_ = std::move(next);
    emit changed();
}

} // namespace elmaro
