/*
 * Fills the goal editor's form and turns it back into records to write. forGoal copies an existing
 * goal into the form, and saved works on a const form, so a refused save leaves what was typed
 * untouched. Its checks run in a fixed order and the first failure returns its message, so the
 * batch is built only from fields that have passed.
 */
#include "features/goals/goal_editor_state.h"

#include "core/utils/dates.h"
#include "core/utils/fmt.h"
#include "core/utils/number_text.h"
#include "data/models/kind.h"

namespace elmaro {

namespace {
OrderedJson textOrNull(const std::optional<QString>& v) {
    return v ? OrderedJson(v->toStdString()) : OrderedJson(nullptr);
}
OrderedJson trimmedOrNull(const QString& v) {
    const QString t = v.trimmed();
    return t.isEmpty() ? OrderedJson(nullptr) : OrderedJson(t.toStdString());
}
} // namespace

GoalEditorState GoalEditorState::forGoal(const Goal& goal) {
    GoalEditorState s;
    s._name = goal.name();
    s._target = plainAmount(goal.targetAmount());
    s._group = goal.groupName().value_or(QString());
    s._note = goal.note().value_or(QString());
    // A goal without an icon or colour keeps the form's own starting value, which s already holds
    // here.
    s._icon = goal.icon().value_or(s._icon);
    s._color = goal.color().value_or(s._color);
    s._cover = goal.coverImage();
    s._wallet = goal.walletSyncId();
    s._priority = goal.priority();
    if (const auto d = goal.deadline()) s._deadline = d->date();
    s._completed = goal.isCompleted();
    return s;
}

void GoalEditorState::setCover(const QString& value) {
    if (value.isEmpty()) _cover.reset();
    else _cover = value;
}

std::variant<QString, std::vector<RecordChange>> GoalEditorState::saved(const std::optional<Record>& stored,
                                                                          const QString& newId,
                                                                          const QDateTime& now) const {
    const QString name = _name.trimmed();
    if (name.isEmpty()) return nameMissing;
    const std::optional<double> target = Fmt::evaluate(_target);
    // Written as a negated "above 0", so a result that is not a number is refused along with zero
    // and negatives.
    if (!target || !(*target > 0)) return targetMissing;
    if (!withinLargestAmount(*target)) return largestAmountMessage();
    // What is already saved counts for a new goal only.
    double initial = 0;
    if (!stored) {
        const std::optional<double> typed = Fmt::evaluateOrZero(_initial);
        if (!typed) return initialNotNumber;
        if (!withinLargestAmount(*typed)) return largestAmountMessage();
        initial = *typed;
    }
    // Starting from the stored map keeps the keys this form doesn't know; building a fresh object
    // would drop them on save.
    OrderedJson m = stored ? stored->toJson() : OrderedJson::object();
    if (!stored) m["syncId"] = newId.toStdString();
    m["name"] = name.toStdString();
    m["targetAmount"] = *target;
    // An empty currency leaves the stored key as it was, unlike the blank texts below, which
    // overwrite theirs with null.
    if (!_currency.isEmpty()) m["currency"] = _currency.toStdString();
    m["walletSyncId"] = textOrNull(_wallet);
    m["deadline"] = _deadline ? OrderedJson(dayString(*_deadline).toStdString()) : OrderedJson(nullptr);
    m["icon"] = _icon.toStdString();
    m["color"] = _color.toStdString();
    m["coverImage"] = textOrNull(_cover);
    m["groupName"] = trimmedOrNull(_group);
    m["priority"] = _priority.toStdString();
    m["isCompleted"] = stored ? _completed : false;
    m["note"] = trimmedOrNull(_note);
    std::vector<RecordChange> out{{Kind::goals, Record::fromJson(m)}};
    // An edit never gets here with an amount, as initial stays 0 when a record is stored. A new
    // goal with 50 typed gives two changes: the goal, then a contribution of 50 that points to
    // newId.
    if (initial > 0) {
        OrderedJson c = OrderedJson::object();
        c["goalSyncId"] = newId.toStdString();
        c["amount"] = initial;
        c["date"] = isoString(now).toStdString();
        c["note"] = startingNote.toStdString();
        out.push_back({Kind::goalContributions, Record::fromJson(c)});
    }
    return out;
}

} // namespace elmaro
