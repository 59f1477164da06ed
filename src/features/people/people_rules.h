#pragma once
// The people page's rows and the person editor's fields and writes, pure functions of a snapshot: the
// count of a person's transactions comes from the grouped pass kept with the snapshot (TxnGroups), the
// untagging reads the facts' person hashes before it opens a record, and rewrites only the tag in its text.

#include "core/json/record.h"
#include "data/models/views.h"
#include "data/store/data_set.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace elmaro {

struct PersonRowText {
    QString syncId;
    QString initials;
    QString name;
    QString line;
};

struct PersonEditorState {
    QString _name;
    QString _phone;
    QString _email;
    QString _note;

    static PersonEditorState forPerson(const std::optional<Person>& person);
    // The toast of an empty name, or the record to save.
    std::variant<QString, Record> saved(const std::optional<Record>& existing) const;
};

class PeopleRules {
public:
    PeopleRules() = delete;

    static std::vector<PersonRowText> rows(const DataSet& set);
    // True when any live debt, settled ones included, names the person.
    static bool hasDebts(const DataSet& set, const QString& personSyncId);
    // Copies of the live transactions tagged with the person, with "personSyncId" set to null.
    static std::vector<Record> untagged(const DataSet& set, const QString& personSyncId);
};

} // namespace elmaro
