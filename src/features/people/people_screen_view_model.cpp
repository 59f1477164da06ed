/*
 * Turns each snapshot of the data controller into the rows QML shows, and a row index from QML
 * into an opened page. Both ways in, classBegin and the constructor with services, end in start,
 * which connects to the controller and builds the first rows. open and edit check their index
 * against the rows held at the moment of the call.
 */
#include "features/people/people_screen_view_model.h"

#include "features/navigation/app_services.h"
#include "features/people/person_result.h"

namespace elmaro {

namespace {
const QUrl editorPage{QStringLiteral("qrc:/qt/qml/Elmaro/PersonEditor.qml")};
const QUrl transactionsPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")};
} // namespace

PeopleScreenViewModel::PeopleScreenViewModel(QObject* parent) : QObject(parent) {}

PeopleScreenViewModel::PeopleScreenViewModel(AppServices& services, QObject* parent)
    : QObject(parent), services_(&services) {
    start();
}

void PeopleScreenViewModel::classBegin() {
    services_ = AppServices::of(this);
    if (services_) start();
}

void PeopleScreenViewModel::componentComplete() {}

void PeopleScreenViewModel::start() {
    // A second connection would rebuild the rows twice for every change.
    if (started_) return;
    started_ = true;
    connect(&services_->data(), &DataController::changed, this, &PeopleScreenViewModel::rebuild);
    // The signal reports only later changes, so the first rows are built here.
    rebuild();
}

void PeopleScreenViewModel::rebuild() {
    rows_ = PeopleRules::rows(*services_->data().state());
    emit changed();
}

QVariantList PeopleScreenViewModel::rowList() const {
    QVariantList out;
    out.reserve(qsizetype(rows_.size()));
    for (const PersonRowText& r : rows_)
        out << QVariantMap{{QStringLiteral("syncId"), r.syncId},
                           {QStringLiteral("initials"), r.initials},
                           {QStringLiteral("name"), r.name},
                           {QStringLiteral("line"), r.line}};
    return out;
}

void PeopleScreenViewModel::open(int row) {
    // With three rows, 0 to 2 pass, while -1 and 3 do nothing.
    if (!services_ || row < 0 || size_t(row) >= rows_.size()) return;
    const PersonRowText& r = rows_[size_t(row)];
    services_->detach(services_->pages().openPage(
        transactionsPage, {{QStringLiteral("personId"), r.syncId}, {QStringLiteral("title"), r.name}}));
}

void PeopleScreenViewModel::edit(int row) {
    if (!services_ || row < 0 || size_t(row) >= rows_.size()) return;
    const auto& byId = services_->data().state()->personById();
    const auto it = byId.constFind(rows_[size_t(row)].syncId);
    // A row holds only texts, so the person is looked up by sync id in the current snapshot; when
    // it is not there, no editor opens.
    if (it == byId.constEnd()) return;
    services_->detach(services_->pages().openPage(editorPage, {{QStringLiteral("person"), personValue(*it)}}));
}

void PeopleScreenViewModel::create() {
    if (!services_) return;
    // Without the "person" parameter the editor starts as a new person.
    services_->detach(services_->pages().openPage(editorPage));
}

} // namespace elmaro
