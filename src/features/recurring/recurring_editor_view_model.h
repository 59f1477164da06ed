#pragma once
// The recurring editor: its fields (start values taken once when the page opens), what the page shows of
// them (redrawn on every new snapshot, the lookups and the display currency), the category picker, the
// due and end pickers, the row of recorded transactions, the save with its checks and the delete. The
// page closes through `done` after a save or a delete.

#include "data/models/category.h"
#include "features/categories/category_chip_editor.h"
#include "features/recurring/recurring_editor_state.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class RecurringEditorViewModel : public elmaro::CategoryChipEditor {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameters, read once when it is complete.
    Q_PROPERTY(QVariant recurring READ recurringValue WRITE setRecurringValue)
    Q_PROPERTY(bool isBill READ isBill WRITE setIsBill)

    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY changed)
    Q_PROPERTY(bool amountIncome READ amountIncome NOTIFY changed)
    Q_PROPERTY(QString categorySubtitle READ categorySubtitle NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY changed)
    Q_PROPERTY(QVariantList walletItems READ walletItems NOTIFY changed)
    Q_PROPERTY(int walletIndex READ walletIndex NOTIFY changed)
    Q_PROPERTY(QString interval READ interval WRITE setInterval NOTIFY changed)
    Q_PROPERTY(QVariantList frequencyItems READ frequencyItems NOTIFY changed)
    Q_PROPERTY(int frequencyIndex READ frequencyIndex NOTIFY changed)
    Q_PROPERTY(QString nextText READ nextText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(bool bill READ bill WRITE setBill NOTIFY changed)
    Q_PROPERTY(QVariantList remindItems READ remindItems CONSTANT)
    Q_PROPERTY(int remindIndex READ remindIndex NOTIFY changed)
    Q_PROPERTY(bool autoCreate READ autoCreate WRITE setAutoCreate NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    // Empty when the row is hidden (a new item, or none recorded).
    Q_PROPERTY(QString recordedText READ recordedText NOTIFY changed)
    Q_PROPERTY(QDate todayDate READ todayDate NOTIFY changed)

public:
    explicit RecurringEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this item (none: a new one, a bill when `isBill`).
    RecurringEditorViewModel(AppServices& services, UiServices& ui, std::optional<Recurring> item, bool isBill,
                             QObject* parent = nullptr);
    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    QVariant recurringValue() const;
    void setRecurringValue(const QVariant& value);
    bool isBill() const { return isBill_; }
    void setIsBill(bool on) {
        if (!started_) isBill_ = on;
    }

    const RecurringEditorState& state() const { return state_; }
    bool isNew() const { return !item_.has_value(); }
    QString title() const;
    QString amount() const { return state_._amount; }
    void setAmount(const QString& text);
    QString amountPrefix() const;
    bool amountIncome() const;
    QString categorySubtitle() const;
    QString name() const { return state_._name; }
    void setName(const QString& text);
    QString nameHint() const;
    // {value, text} of each wallet that is not archived.
    QVariantList walletItems() const;
    int walletIndex() const;
    QString interval() const { return state_._interval; }
    void setInterval(const QString& text);
    QVariantList frequencyItems() const;
    int frequencyIndex() const;
    QString nextText() const;
    QString endText() const;
    bool bill() const { return state_._bill; }
    void setBill(bool on);
    QVariantList remindItems() const;
    int remindIndex() const;
    bool autoCreate() const { return state_._auto; }
    void setAutoCreate(bool on);
    bool active() const { return state_._active; }
    void setActive(bool on);
    QString note() const { return state_._note; }
    void setNote(const QString& text);
    QString recordedText() const;
    QDate todayDate() const;

    Q_INVOKABLE void pickWallet(const QString& syncId);
    Q_INVOKABLE void pickFrequency(const QString& frequency);
    Q_INVOKABLE void pickRemind(int days);
    // Ask the page for the date dialog (dateRequested); its answer comes back through pickDay, a
    // dismissed dialog as an invalid day (which clears the end date and leaves the due date).
    Q_INVOKABLE void pickNext();
    Q_INVOKABLE void pickEnd();
    Q_INVOKABLE void pickDay(const QString& which, const QDate& day);
    Q_INVOKABLE void dismissDay(const QString& which) { pickDay(which, QDate()); }
    Q_INVOKABLE void openRecorded();
    Q_INVOKABLE void deleteItem() { startDelete(); }

signals:
    void dateRequested(const QString& which, const QDate& initial, const QDate& first, const QDate& last);

private:
    void begin() override;
    void touch();
    std::optional<QString> chosenCategory() const override { return state_._category; }
    // The categories of the item's kind, with the type switch.
    Picker picker() const override { return {amountIncome(), true}; }
    void chooseCategory(const QString& syncId) override;

    bool isBill_ = false;
    std::optional<Recurring> item_;
    RecurringEditorState state_;
};

} // namespace elmaro
