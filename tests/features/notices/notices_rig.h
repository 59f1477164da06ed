#pragma once
// The notices over a data set made from short JSON texts (single quotes), a fixed clock and in-memory
// preferences: the centre the bell and the sheet read, without the rest of the application.

#include "data/local/stored_record.h"
#include "data/models/kind.h"
#include "data/store/data_set.h"
#include "features/notices/notices_centre.h"
#include "fixed_clock.h"
#include "json_text.h"

#include <QTest>
#include <memory>
#include <vector>

namespace elmaro::test {

struct NoticeRow {
    QString kind;
    const char* json; // single quotes
};

inline DataSet::Ptr noticeSet(std::shared_ptr<const Clock> clock, const std::vector<NoticeRow>& rows) {
    std::vector<StoredRecord> stored;
    for (const NoticeRow& r : rows) {
        auto record = Record::parse(quoted(r.json));
        if (!record) qFatal("bad fixture %s", r.json);
        stored.push_back({r.kind, *record, QStringLiteral("2025-01-01T00:00:00"), false, false});
    }
    return DataSet::fromRecords(std::move(stored), std::move(clock));
}

struct NoticesRig {
    std::shared_ptr<FixedClock> clock;
    MemoryPreferences prefs;
    DataSet::Ptr set;
    CurrencyProvider currency{[this] { return set->prefs().s("baseCurrency").value_or(QString()); }};
    PrivacyController privacy{prefs};
    std::unique_ptr<NoticesCentre> centre;

    explicit NoticesRig(QDate today = QDate(2025, 3, 10), const std::optional<QString>& seen = std::nullopt)
        : clock(std::make_shared<FixedClock>(today.year(), today.month(), today.day())), set(DataSet::loading(clock)) {
        if (seen) prefs.setString(SeenNotices::key, *seen);
        centre = std::make_unique<NoticesCentre>([this] { return set; }, currency, privacy, prefs);
    }

    // A new snapshot, as the data controller would install it.
    void load(const std::vector<NoticeRow>& rows) {
        set = noticeSet(clock, rows);
        currency.refresh();
        centre->notices.refresh();
    }
    const NoticeList& notices() const { return centre->notices.notices(); }
    const NoticeList& unread() const { return centre->unread.notices(); }
    QStringList ids(const NoticeList& list) const {
        QStringList out;
        for (const Notice& n : list) out << n.id;
        return out;
    }
};

} // namespace elmaro::test
