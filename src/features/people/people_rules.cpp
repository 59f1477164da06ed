#include "features/people/people_rules.h"

#include "core/utils/fmt.h"
#include "data/finance/txn_groups.h"

namespace elmaro {

namespace {
const QString joiner = QStringLiteral(" \u00B7 ");

OrderedJson textOrNull(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? OrderedJson(nullptr) : OrderedJson(t.toStdString());
}
} // namespace

PersonEditorState PersonEditorState::forPerson(const std::optional<Person>& person) {
    PersonEditorState s;
    if (!person) return s;
    s._name = person->name();
    s._phone = person->phone().value_or(QString());
    s._email = person->email().value_or(QString());
    s._note = person->note().value_or(QString());
    return s;
}

std::variant<QString, Record> PersonEditorState::saved(const std::optional<Record>& existing) const {
    const QString name = _name.trimmed();
    if (name.isEmpty()) return QStringLiteral("Enter a name.");
    OrderedJson map = existing ? existing->toJson() : OrderedJson::object();
    map["name"] = name.toStdString();
    map["phone"] = textOrNull(_phone);
    map["email"] = textOrNull(_email);
    map["note"] = textOrNull(_note);
    return Record::fromJson(map);
}

std::vector<PersonRowText> PeopleRules::rows(const DataSet& set) {
    const TxnGroups::Ptr groups = TxnGroups::of(set);
    std::vector<PersonRowText> out;
    out.reserve(size_t(set.people().size()));
    for (const Person& p : set.people()) {
        PersonRowText r;
        r.syncId = p.syncId();
        r.name = p.name();
        r.initials = Fmt::initials(r.name);
        QStringList parts;
        if (const auto phone = p.phone()) parts << Fmt::phone(*phone);
        if (const auto email = p.email()) parts << *email;
        parts << QStringLiteral("%1 transactions").arg(groups->byPerson(r.syncId).count);
        r.line = parts.join(joiner);
        out.push_back(std::move(r));
    }
    return out;
}

bool PeopleRules::hasDebts(const DataSet& set, const QString& personSyncId) {
    for (const Debt& d : set.debts())
        if (d.personSyncId() == personSyncId) return true;
    return false;
}

std::vector<Record> PeopleRules::untagged(const DataSet& set, const QString& personSyncId) {
    std::vector<Record> out;
    const QByteArray id = personSyncId.toUtf8();
    const TxnFacts::Wanted tagged(std::string_view(id.constData(), size_t(id.size())));
    const std::string wanted = id.toStdString();
    const auto& list = set.transactions();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it.item().facts.mayBe(TxnFacts::Tag::Person, tagged)) continue;
        const Record& data = it->data();
        const JsonField tag = data.field("personSyncId");
        if (tag.isMissing() || wanted.empty() || tag.textForm() != wanted) continue;
        // A plain text id is replaced where it stands; any other form goes through an edited copy.
        if (tag.type == JsonField::Type::String) {
            if (std::optional<Record> edited = data.withStringReplaced("personSyncId", "null")) {
                out.push_back(std::move(*edited));
                continue;
            }
        }
        OrderedJson map = data.toJson();
        map["personSyncId"] = nullptr;
        out.push_back(Record::fromJson(map));
    }
    return out;
}

} // namespace elmaro
