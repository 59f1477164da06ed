#include "features/people/person_editor_view_model.h"

#include "data/models/kind.h"
#include "features/navigation/app_services.h"
#include "features/people/person_result.h"

#include <QPointer>

namespace elmaro {

PersonEditorViewModel::PersonEditorViewModel(QObject* parent) : QObject(parent) {}

PersonEditorViewModel::PersonEditorViewModel(AppServices& services, std::optional<Person> person, QObject* parent)
    : QObject(parent), services_(&services), person_(std::move(person)) {
    start();
}

void PersonEditorViewModel::classBegin() { services_ = AppServices::of(this); }

void PersonEditorViewModel::componentComplete() {
    if (services_) start();
}

QVariant PersonEditorViewModel::personValue() const { return person_ ? elmaro::personValue(*person_) : QVariant(); }

void PersonEditorViewModel::setPersonValue(const QVariant& value) {
    if (!started_) person_ = pickedPerson(value);
}

void PersonEditorViewModel::start() {
    if (started_) return;
    started_ = true;
    state_ = PersonEditorState::forPerson(person_);
    emit startedChanged();
    emit changed();
}

void PersonEditorViewModel::set(QString& field, const QString& text) {
    if (text == field) return;
    field = text;
    emit changed();
}

void PersonEditorViewModel::setName(const QString& text) { set(state_._name, text); }
void PersonEditorViewModel::setPhone(const QString& text) { set(state_._phone, text); }
void PersonEditorViewModel::setEmail(const QString& text) { set(state_._email, text); }
void PersonEditorViewModel::setNote(const QString& text) { set(state_._note, text); }

void PersonEditorViewModel::save() {
    if (!services_) return;
    services_->detach(_save());
}

void PersonEditorViewModel::deletePerson() {
    if (!services_ || !person_) return;
    services_->detach(_delete());
}

QCoro::Task<> PersonEditorViewModel::_save() {
    QPointer<PersonEditorViewModel> self(this);
    const auto record = state_.saved(person_ ? std::optional<Record>(person_->data()) : std::nullopt);
    if (const QString* message = std::get_if<QString>(&record)) {
        services_->pages().toast(*message);
        co_return;
    }
    auto saving = services_->data().save(Kind::people, std::get<Record>(record));
    const QString id = co_await saving;
    if (!self) co_return;
    emit done(id);
}

QCoro::Task<> PersonEditorViewModel::_delete() {
    QPointer<PersonEditorViewModel> self(this);
    if (!person_) co_return;
    AppServices* services = services_;
    const QString id = person_->syncId();
    const QString name = person_->name();
    DataController& data = services->data();
    if (PeopleRules::hasDebts(*data.state(), id)) {
        services->pages().toast(name + QStringLiteral(" has debts - delete those first."));
        co_return;
    }
    auto asking = services->pages().confirm(QStringLiteral("Delete ") + name + QLatin1Char('?'),
                                            ConfirmOptions{QStringLiteral("Transactions are kept, just untagged.")});
    const bool yes = co_await asking;
    if (!self || !yes) co_return;
    std::vector<RecordChange> changes;
    for (Record& r : PeopleRules::untagged(*data.state(), id)) changes.push_back({Kind::transactions, std::move(r)});
    if (!changes.empty()) {
        auto untagging = data.saveAll(std::move(changes));
        co_await untagging;
    }
    auto deleting = data.deleteRecord(Kind::people, id);
    co_await deleting;
    if (!self) co_return;
    emit done(QVariant());
}

} // namespace elmaro
