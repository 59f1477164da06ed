/*
 * Works out which messages the inbox shows from its tab, search text and date choice. For each run
 * _filter computes the words and the bounds once, then walks the index and keeps the positions
 * that pass. Dates are compared as sort keys, which startOf and endOf make from calendar days;
 * today is passed in, so the clock is not read here.
 */
#include "features/messages/messages_screen_state.h"

#include "core/utils/dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace elmaro {

// chips pairs these keys with labels by position and bounds compares the same literals, so a
// change here has to be made there too.
const QStringList MessagesScreenState::dateKeys{QStringLiteral("all"), QStringLiteral("today"), QStringLiteral("7d"),
                                                QStringLiteral("30d"), QStringLiteral("month"), QStringLiteral("custom")};

namespace {
// Read from the day's text, so a zone whose midnight is skipped by a clock change still has a start.
std::int64_t startOf(const QDate& day) {
    const QByteArray text = (dayString(day) + QStringLiteral("T00:00:00")).toLatin1();
    return dateSortKey(std::string_view(text.constData(), size_t(text.size()))).value_or(0);
}
// The day's last second on the wall clock; the key counts wall-clock seconds, so no zone change moves it.
std::int64_t endOf(const QDate& day) { return startOf(day) + 86399; }
} // namespace

QString rangeLabel(const QDate& start, const QDate& end) {
    // Fixed to English, so the month names do not follow the system's language.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(start, QStringLiteral("d MMM")) + QStringLiteral(" \u2013 ") +
           locale.toString(end, QStringLiteral("d MMM"));
}

QStringList MessagesScreenState::words() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return _search.trimmed().toLower().split(blanks, Qt::SkipEmptyParts);
}

DateBounds MessagesScreenState::bounds(const QDate& today) const {
    if (_dateKey == QLatin1String("today")) return {startOf(today), std::nullopt};
    // Today is one of the seven days, hence 6 back: on 10 March the range starts on 4 March. The
    // 30 days go 29 back likewise.
    if (_dateKey == QLatin1String("7d")) return {startOf(today.addDays(-6)), std::nullopt};
    if (_dateKey == QLatin1String("30d")) return {startOf(today.addDays(-29)), std::nullopt};
    if (_dateKey == QLatin1String("month")) return {startOf(QDate(today.year(), today.month(), 1)), std::nullopt};
    if (_dateKey == QLatin1String("custom") && _customRange)
        return {startOf(_customRange->first), endOf(_customRange->second)};
    // No bounds for "all", nor for "custom" while no range is held.
    return {};
}

std::vector<DateChip> MessagesScreenState::chips() const {
    const QString custom = _dateKey == QLatin1String("custom") && _customRange
                               ? rangeLabel(_customRange->first, _customRange->second)
                               : QStringLiteral("Pick dates\u2026");
    return {{dateKeys[0], QStringLiteral("Any date")},   {dateKeys[1], QStringLiteral("Today")},
            {dateKeys[2], QStringLiteral("7 days")},     {dateKeys[3], QStringLiteral("30 days")},
            {dateKeys[4], QStringLiteral("This month")}, {dateKeys[5], custom}};
}

std::vector<int> MessagesScreenState::_filter(const MessageIndex& index, const QDate& today) const {
    const QStringList ws = words();
    const DateBounds b = bounds(today);
    std::vector<int> out;
    const auto& items = index.items();
    for (int i = 0; i < int(items.size()); ++i) {
        const IndexedMessage& m = items[size_t(i)];
        if (m.status != _tab) continue;
        if (b.earliest && m.dateKey < *b.earliest) continue;
        if (b.latest && m.dateKey > *b.latest) continue;
        bool all = true;
        // Every word must occur, in any order and also inside longer words; a blank search has no
        // words and passes everything. The match is case-sensitive, so searchText has to be
        // lower-cased like the words.
        for (const QString& w : ws)
            if (!m.searchText.contains(w)) {
                all = false;
                break;
            }
        // Positions are added in ascending order, so the result keeps the index's own order.
        if (all) out.push_back(i);
    }
    return out;
}

} // namespace elmaro
