#pragma once
// What the SMS inbox holds between redraws (the tab, the selection, the search words, the date filter and
// its custom range) and the pure rules over it: the date chips with their bounds, the filter, and the
// lists a redraw derives from one snapshot's message index. Plain C++ over the data layer, so the
// benchmarks build it without the QML module.

#include "data/sms/message_index.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace elmaro {

struct DateChip {
    QString key;
    QString label;
};

// Inclusive bounds as date sort keys (local wall-clock seconds), none where a side is open.
struct DateBounds {
    std::optional<std::int64_t> earliest, latest;
};

struct MessagesScreenState {
    using Range = std::pair<QDate, QDate>;

    static inline const QString pending = QStringLiteral("Pending");
    static inline const QString posted = QStringLiteral("Posted");
    static inline const QString ignored = QStringLiteral("Ignored");
    static const QStringList dateKeys; // in the order of their chips

    QString _tab = pending;
    QSet<QString> _selection;
    QString _search;
    QString _dateKey = QStringLiteral("all");
    std::optional<Range> _customRange;

    // The trimmed, lower-cased search text cut at runs of white space.
    QStringList words() const;
    // The bounds of `_dateKey` on `today`, counted in calendar days from local midnight: a day ends at its
    // 23:59:59 whatever a daylight-saving change does to its length.
    DateBounds bounds(const QDate& today) const;
    bool filterActive() const { return !_search.trimmed().isEmpty() || _dateKey != QLatin1String("all"); }
    // The six chips; the custom one reads as its range while it is chosen and holds one.
    std::vector<DateChip> chips() const;
    // Whether the tab lets cards be selected (and with them edited).
    bool selectable() const { return _tab == pending || _tab == ignored; }

    // Positions in `index` of the tab's messages that pass the search words and the date filter, newest
    // first.
    std::vector<int> _filter(const MessageIndex& index, const QDate& today) const;
};

// "3 Mar – 9 Mar".
QString rangeLabel(const QDate& start, const QDate& end);

} // namespace elmaro
