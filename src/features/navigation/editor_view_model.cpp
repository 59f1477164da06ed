/*
 * Runs an editor's save and delete as coroutines that can outlive the page. save() and
 * startDelete() start a task only with services present and nothing busy, while saveOrToast() and
 * confirmDelete() hold the busy mark across their waits. Each keeps a QPointer to the page and
 * asks it after a wait before touching any member.
 */
#include "features/navigation/editor_view_model.h"

#include "core/json/record.h"
#include "data/models/kind.h"
#include "data/store/data_controller.h"
#include "features/navigation/app_services.h"

namespace elmaro {

EditorViewModel::EditorViewModel(int redraws, QObject* parent) : PageViewModel(redraws, StartAt::complete, parent) {}

EditorViewModel::EditorViewModel(AppServices& services, UiServices* ui, int redraws, QObject* parent)
    : PageViewModel(services, ui, redraws, parent) {}

void EditorViewModel::save() {
    if (services_ && !busy()) services_->detach(_save());
}

void EditorViewModel::startDelete() {
    if (services_ && !busy()) services_->detach(_delete());
}

void EditorViewModel::markBusy(int step) {
    const bool was = busy();
    // A count rather than a flag, so steps may overlap: 0 to 1 and 1 to 0 emit, 1 to 2 and back do
    // not.
    busy_ += step;
    if (busy() != was) emit busyChanged();
}

EditorViewModel::BusyWhile::BusyWhile(EditorViewModel& editor) : editor_(&editor) {
    editor.markBusy(1);
}

EditorViewModel::BusyWhile::~BusyWhile() {
    // Null when the page was destroyed while the coroutine holding this mark was suspended.
    if (editor_) editor_->markBusy(-1);
}

namespace {

// A batch's save that gives the id known before it was written.
QCoro::Task<QString> savedAs(QCoro::Task<> saving, QString id) {
    co_await saving;
    co_return id;
}

} // namespace

template <class Checked, class Save>
QCoro::Task<> EditorViewModel::toastOrSave(std::variant<QString, Checked> checked, Save save) {
    QPointer<EditorViewModel> self(this);
    if (const QString* message = std::get_if<QString>(&checked)) {
        services_->pages().toast(*message);
        co_return;
    }
    BusyWhile busy(*this);
    // The callers' lambdas reach services_ through the page, so this call comes before the first
    // suspension, while the page still exists.
    auto saving = save(std::get<Checked>(std::move(checked)));
    const QString id = co_await saving;
    if (!self) co_return;
    emit done(id);
}

QCoro::Task<> EditorViewModel::saveOrToast(QString kind, std::variant<QString, Record> checked) {
    return toastOrSave(std::move(checked), [this, kind = std::move(kind)](Record record) {
        return services_->data().save(kind, std::move(record));
    });
}

QCoro::Task<> EditorViewModel::saveOrToast(QString id, std::variant<QString, std::vector<RecordChange>> checked) {
    return toastOrSave(std::move(checked), [this, id = std::move(id)](std::vector<RecordChange> changes) {
        return savedAs(services_->data().saveAll(std::move(changes)), id);
    });
}

QCoro::Task<bool> EditorViewModel::confirmDelete(QString question, QString message,
                                                 std::function<QCoro::Task<>()> deleting) {
    QPointer<EditorViewModel> self(this);
    BusyWhile busy(*this);
    auto asking = services_->pages().confirm(std::move(question), ConfirmOptions{std::move(message)});
    const bool yes = co_await asking;
    // A yes that comes after the page has gone deletes nothing; a page lost later, during the
    // delete, does not stop it but still gives false.
    if (!self || !yes) co_return false;
    auto running = deleting();
    co_await running;
    co_return bool(self);
}

QCoro::Task<> EditorViewModel::untagThenDelete(DataController& data, std::vector<Record> untagged, QString kind,
                                               QString id) {
    std::vector<RecordChange> changes;
    for (Record& r : untagged) changes.push_back({Kind::transactions, std::move(r)});
    // The tags are cleared first and awaited: if that batch throws, deleteRecord() is not reached
    // and the record stays. With no tagged transactions the batch is skipped.
    if (!changes.empty()) {
        auto untagging = data.saveAll(std::move(changes));
        co_await untagging;
    }
    auto deleting = data.deleteRecord(std::move(kind), std::move(id));
    co_await deleting;
}

} // namespace elmaro
