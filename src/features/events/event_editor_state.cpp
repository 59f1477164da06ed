/*
 * Carries an event between its stored form and the editor's text fields. forNew and forEvent fill
 * the fields, the editor changes them, and saved checks them and gives either the message to show
 * or a complete record. Neither factory sets the currency, so the caller puts it in before calling
 * saved.
 */
#include "features/events/event_editor_state.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"

namespace elmaro {

EventEditorState EventEditorState::forNew(const Clock& clock) {
    EventEditorState s;
    s._start = clock.now();
    return s;
}

EventEditorState EventEditorState::forEvent(const MoneyEvent& event, const Clock& clock) {
    EventEditorState s;
    s._icon = event.icon().value_or(s._icon);
    s._name = event.name();
    s._start = event.startDate().value_or(clock.now());
    if (const auto end = event.endDate()) s._end = end->date();
    if (event.budget() > 0) s._budget = plainAmount(event.budget());
    s._note = event.note().value_or(QString());
    s._done = event.isCompleted();
    return s;
}

std::variant<QString, Record> EventEditorState::saved(const std::optional<Record>& existing) const {
    const QString name = _name.trimmed();
    if (name.isEmpty()) return QStringLiteral("Name the event.");
    const auto read = Fmt::evaluateOrZero(_budget);
    if (!read) return budgetNotNumber;
    const double budget = *read;
    if (!withinLargestAmount(budget)) return largestAmountMessage();
    // Starting from the existing record keeps the keys the editor does not show; a new event
    // starts from an empty object.
    OrderedJson map = existing ? existing->toJson() : OrderedJson::object();
    map["name"] = name.toStdString();
    map["icon"] = _icon.toStdString();
    map["startDate"] = dayString(_start).toStdString();
    // A cleared end date is written as null, which replaces the date copied from the existing
    // record.
    map["endDate"] = _end ? OrderedJson(dayString(*_end).toStdString()) : OrderedJson(nullptr);
    map["budget"] = budget;
    // Without a currency the key stays as the record had it.
    if (!_currency.isEmpty()) map["currency"] = _currency.toStdString();
    map["isCompleted"] = _done;
    const QString note = _note.trimmed();
    map["note"] = note.isEmpty() ? OrderedJson(nullptr) : OrderedJson(note.toStdString());
    return Record::fromJson(map);
}

} // namespace elmaro
