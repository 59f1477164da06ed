/*
 * Holds the opened person apart from the typed fields, and passes saving and deleting on to the
 * helpers of EditorViewModel. The person decides between new and edit, and begin fills the fields
 * from it. The setters touch only the fields, so the person stays as it was opened.
 */
#include "features/people/person_editor_view_model.h"

#include "data/models/kind.h"
#include "features/navigation/app_services.h"
#include "features/people/person_result.h"

namespace elmaro {

PersonEditorViewModel::PersonEditorViewModel(QObject* parent) : EditorViewModel(0, parent) {}

PersonEditorViewModel::PersonEditorViewModel(AppServices& services, std::optional<Person> person, QObject* parent)
    : EditorViewModel(services, nullptr, 0, parent), person_(std::move(person)) {
    start();
}

QVariant PersonEditorViewModel::personValue() const { return person_ ? elmaro::personValue(*person_) : QVariant(); }

void PersonEditorViewModel::setPersonValue(const QVariant& value) {
    // Once started, a late write is ignored, so the person cannot change under fields already
    // typed in. A value of another type gives no person, which means a new one.
    if (!started_) person_ = pickedPerson(value);
}

void PersonEditorViewModel::begin() { state_ = PersonEditorState::forPerson(person_); }

void PersonEditorViewModel::set(QString& field, const QString& text) {
    // Equal text sends no signal, which keeps a two-way binding from looping.
    if (text == field) return;
    field = text;
    emit changed();
}

void PersonEditorViewModel::setName(const QString& text) { set(state_._name, text); }
void PersonEditorViewModel::setPhone(const QString& text) { set(state_._phone, text); }
void PersonEditorViewModel::setEmail(const QString& text) { set(state_._email, text); }
void PersonEditorViewModel::setNote(const QString& text) { set(state_._note, text); }

QCoro::Task<> PersonEditorViewModel::_save() {
    return saveOrToast(Kind::people, state_.saved(person_ ? std::optional<Record>(person_->data()) : std::nullopt));
}

QCoro::Task<> PersonEditorViewModel::_delete() {
    if (!person_) co_return;
    AppServices* services = services_;
    const QString id = person_->syncId();
    const QString name = person_->name();
    // Checked before the question, so a person with debts gets the toast and is never asked about.
    if (PeopleRules::hasDebts(*services->data().state(), id)) {
        services->pages().toast(name + QStringLiteral(" has debts - delete those first."));
        co_return;
    }
    auto deleting = confirmDelete(QStringLiteral("Delete ") + name + QLatin1Char('?'),
                                  QStringLiteral("Transactions are kept, just untagged."), [services, id] {
                                      // Services and id are captured by value, and the snapshot is
                                      // read when this runs, so the untagging works on the data of
                                      // that moment and not on that of the click.
                                      DataController& data = services->data();
                                      return untagThenDelete(data, PeopleRules::untagged(*data.state(), id),
                                                             Kind::people, id);
                                  });
    // A false result leaves the page open.
    if (!co_await deleting) co_return;
    emit done(QVariant());
}

} // namespace elmaro
