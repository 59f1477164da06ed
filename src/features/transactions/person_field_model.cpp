/*
 * Keeps a list of "Nobody" and the people in step with the data, and maps the selected id to an
 * index in it. Each change of the data runs rebuild(), and currentIndexChanged is emitted only
 * when the computed index really moves. addPerson() runs as a detached coroutine that asks, saves
 * and then emits added().
 */
#include "features/transactions/person_field_model.h"

#include "features/navigation/app_services.h"

#include <QPointer>

namespace elmaro {

PersonFieldModel::PersonFieldModel(QObject* parent) : QObject(parent) {}

PersonFieldModel::PersonFieldModel(AppServices& services, QObject* parent) : QObject(parent), services_(&services) {
    start();
}

void PersonFieldModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) start();
}

void PersonFieldModel::start() {
    connect(&services_->data(), &DataController::changed, this, &PersonFieldModel::rebuild);
    rebuild();
}

void PersonFieldModel::rebuild() {
    QVariantList next{QVariantMap{{QStringLiteral("value"), QVariant()}, {QStringLiteral("text"), QStringLiteral("Nobody")}}};
    for (const Person& p : services_->data().state()->people())
        next.append(QVariantMap{{QStringLiteral("value"), p.syncId()}, {QStringLiteral("text"), p.name()}});
    // Only a change of the people list reaches the field.
    if (next == items_) return;
    // The index is taken before the swap, because the same selection can move: a person inserted
    // above index 2 pushes it to 3.
    const int index = currentIndex();
    items_ = std::move(next);
    emit itemsChanged();
    if (index != currentIndex()) emit currentIndexChanged();
}

// An id that is not in the list is still stored; currentIndex() gives 0 for it until a rebuild
// brings that person in.
void PersonFieldModel::setSelectedId(const QString& id) {
    if (id == selectedId_) return;
    const int index = currentIndex();
    selectedId_ = id;
    emit selectedIdChanged();
    if (index != currentIndex()) emit currentIndexChanged();
}

int PersonFieldModel::currentIndex() const {
    if (selectedId_.isEmpty()) return 0;
    for (int i = 1; i < items_.size(); ++i)
        if (items_[i].toMap().value(QStringLiteral("value")).toString() == selectedId_) return i;
    return 0;
}

void PersonFieldModel::addPerson() { services_->detach(_addPerson()); }

QCoro::Task<> PersonFieldModel::_addPerson() {
    // The model may be destroyed while the prompt or the save is pending. The services are held in
    // a local reference, so the code after each wait does not go through the model until self is
    // checked.
    QPointer<PersonFieldModel> self(this);
    AppServices& services = *services_;
    auto asking = services.pages().promptText(QStringLiteral("Name"), QStringLiteral("Add person"));
    const std::optional<QString> answer = co_await asking;
    if (!answer) co_return;
    const QString name = answer->trimmed();
    if (name.isEmpty()) co_return;
    OrderedJson map = OrderedJson::object();
    map["name"] = name.toStdString();
    auto saving = services.data().save(QStringLiteral("people"), Record::fromJson(map));
    const QString id = co_await saving;
    if (self) emit added(id);
}

} // namespace elmaro
