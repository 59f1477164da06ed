#pragma once
// The notices, their seen stamps and the unread ones, built together by the application's root over the
// open account's data, the display currency and the hide-amounts switch.

#include "features/notices/notices_provider.h"
#include "features/notices/seen_notices.h"
#include "features/notices/unread_notices.h"

namespace elmaro {

struct NoticesCentre {
    // `data` gives the current snapshot; the owner calls notices.refresh() whenever it is replaced.
    NoticesCentre(std::function<DataSet::Ptr()> data, CurrencyProvider& currency, PrivacyController& privacy,
                  Preferences& preferences, std::function<Lookups()> lookups = {})
        : notices(std::move(data), currency, privacy, nullptr, std::move(lookups)), seen(preferences, notices),
          unread(notices, seen) {}

    NoticesProvider notices;
    SeenNotices seen;
    UnreadNotices unread;
};

} // namespace elmaro
