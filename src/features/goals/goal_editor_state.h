#pragma once
// The goal editor's form without the page: the starting values of a new or an existing goal, the checks,
// and the batch a save writes (a copy of the stored map with the editor's keys set, blanks as null; for a
// new goal its id made first so the starting amount goes in the same batch). Amount fields show cents.

#include "core/json/record.h"
#include "data/models/goal.h"
#include "data/store/record_change.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace elmaro {

struct GoalEditorState {
    QString _name;
    QString _target;
    QString _initial;
    QString _group;
    QString _note;
    QString _icon = QStringLiteral("\U0001F3AF");
    QString _color = QStringLiteral("#16C172");
    std::optional<QString> _cover;
    std::optional<QString> _wallet;
    QString _currency; // the target's: its wallet's, else the one it was entered in; written as "currency"
    QString _priority = QStringLiteral("Medium");
    std::optional<QDate> _deadline;
    bool _completed = false;

    static GoalEditorState forNew() { return {}; }
    static GoalEditorState forGoal(const Goal& goal);

    // A value from the cover sheet: the empty text (Remove) clears the cover.
    void setCover(const QString& value);

    static inline const QString nameMissing = QStringLiteral("Name the goal.");
    static inline const QString targetMissing = QStringLiteral("Enter the target amount.");
    static inline const QString initialNotNumber =
        QStringLiteral("The amount already saved is not a number.");
    static inline const QString startingNote = QStringLiteral("Starting amount");

    // The batch to save over `stored` (none for a new goal, whose id is `newId`), or the message that stops
    // the save. A new goal's starting amount above 0 adds its contribution dated `now`.
    std::variant<QString, std::vector<RecordChange>> saved(const std::optional<Record>& stored, const QString& newId,
                                                           const QDateTime& now) const;
};

} // namespace elmaro
