#include "features/notices/notices_provider.h"

namespace elmaro {

NoticesProvider::NoticesProvider(std::function<DataSet::Ptr()> data, CurrencyProvider& currency,
                                 PrivacyController& privacy, QObject* parent)
    : QObject(parent), data_(std::move(data)), currency_(currency), privacy_(privacy) {
    connect(&currency_, &CurrencyProvider::codeChanged, this, &NoticesProvider::rewrite);
    connect(&privacy_, &PrivacyController::hiddenChanged, this, &NoticesProvider::rewrite);
    refresh();
}

void NoticesProvider::refresh() {
    const DataSet::Ptr state = data_();
    if (state == drafted_) return;
    drafted_ = state;
    drafts_ = draftNotices(*state);
    ++draftRuns_;
    rewrite();
}

void NoticesProvider::rewrite() {
    NoticeList next = writeNotices(drafts_, currency_.code(), privacy_.hidden());
    if (next == notices_) return;
    notices_ = std::move(next);
    emit changed();
}

} // namespace elmaro
