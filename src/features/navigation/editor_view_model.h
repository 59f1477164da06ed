#pragma once
// What every editor page's view model shares: a page (services, one start once the page's parameters are
// in, when its fields take their start values and never again) redrawn through `changed`; the save that
// toasts the refusal or writes and closes the page through `done`; the delete behind its confirm; and the
// busy mark of either while it runs, which keeps a second save or delete from starting.

#include "features/navigation/page_view_model.h"

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace elmaro {

class DataController;
class Record;
struct RecordChange;

class EditorViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    // A save or a delete is under way (the delete from its question on): the page's actions wait.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    Q_INVOKABLE void save();
    bool busy() const { return busy_ > 0; }

    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] virtual QCoro::Task<> _save() = 0;
    [[nodiscard]] virtual QCoro::Task<> _delete() = 0;

    // The range every date dialog of an editor offers.
    static inline const QDate firstDate{2000, 1, 1};
    static inline const QDate lastDate{2100, 1, 1};

signals:
    void changed();
    void busyChanged();
    // The page closes: with the saved record's id, or with nothing after a delete.
    void done(const QVariant& result);

protected:
    EditorViewModel(int redraws, QObject* parent);
    EditorViewModel(AppServices& services, UiServices* ui, int redraws, QObject* parent);

    // The fields' start values, taken once.
    void begin() override = 0;

    // The page's delete action: the task runs on, also once the page has gone.
    void startDelete();

    // Marks the editor busy for as long as it lives (a step of the page's own, such as a sheet it waits
    // on); the mark goes however the step ends, if the page is still there.
    class BusyWhile {
    public:
        explicit BusyWhile(EditorViewModel& editor);
        ~BusyWhile();
        BusyWhile(const BusyWhile&) = delete;
        BusyWhile& operator=(const BusyWhile&) = delete;

    private:
        QPointer<EditorViewModel> editor_;
    };

    // Toasts the check's message, or saves the record and, if the page is still there, closes it with the id.
    [[nodiscard]] QCoro::Task<> saveOrToast(QString kind, std::variant<QString, Record> checked);
    // The same for a batch whose main record's id is known before it is written.
    [[nodiscard]] QCoro::Task<> saveOrToast(QString id, std::variant<QString, std::vector<RecordChange>> checked);
    // Asks `question` and, on yes, runs the delete that `deleting` starts. False when the answer is no or
    // when the page has gone by then: nothing of the page may be touched after that.
    [[nodiscard]] QCoro::Task<bool> confirmDelete(QString question, QString message,
                                                  std::function<QCoro::Task<>()> deleting);
    // One batch that clears the record's tag from the transactions (given as they are to be saved), then
    // the delete of the record.
    [[nodiscard]] static QCoro::Task<> untagThenDelete(DataController& data, std::vector<Record> untagged, QString kind,
                                                       QString id);

private:
    void rebuild() override { emit changed(); }
    void markBusy(int step);
    // What both saves do: the toast, or the save that `save` starts for the checked value and then, if the
    // page is still there, the close with the id that save gives.
    template <class Checked, class Save>
    [[nodiscard]] QCoro::Task<> toastOrSave(std::variant<QString, Checked> checked, Save save);

    int busy_ = 0; // the steps under way
};

} // namespace elmaro
