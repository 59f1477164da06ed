#pragma once
// The debt editor: its fields (start values taken once when the page opens), the side that retitles the
// page and relabels the fields, the person and wallet drop-downs, a person added on the spot through the
// one-line prompt (stored at once), the two date pickers (dismissing the due date's removes it), the save
// with its one check and the delete of the debt with its payments in one batch, which closes every page
// back to the tab shell. The page closes through `done`.

#include "features/debts/debt_editor_state.h"
#include "features/navigation/editor_view_model.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace elmaro {

class AppServices;
class UiServices;
struct RecordKey;

class DebtEditorViewModel : public elmaro::EditorViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The page's parameters, read once when it is complete: the debt to edit (or nothing for a new one)
    // and the side of a new debt.
    Q_PROPERTY(QVariant debt READ debtValue WRITE setDebtValue)
    Q_PROPERTY(bool lent READ lent WRITE setLent NOTIFY changed)

    Q_PROPERTY(bool isNew READ isNew NOTIFY startedChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // {value, label} of the side choice.
    Q_PROPERTY(QVariantList sides READ sides CONSTANT)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    Q_PROPERTY(QColor amountColor READ amountColor NOTIFY changed)
    Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY changed)
    Q_PROPERTY(QString personLabel READ personLabel NOTIFY changed)
    Q_PROPERTY(QVariantList personItems READ personItems NOTIFY changed)
    Q_PROPERTY(int personIndex READ personIndex NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QVariantList walletItems READ walletItems NOTIFY changed)
    Q_PROPERTY(int walletIndex READ walletIndex NOTIFY changed)
    Q_PROPERTY(QString walletLine READ walletLine NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
    Q_PROPERTY(QString monthly READ monthly WRITE setMonthly NOTIFY changed)
    Q_PROPERTY(QString interest READ interest WRITE setInterest NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(bool settled READ settled WRITE setSettled NOTIFY changed)
    Q_PROPERTY(QDate todayDate READ todayDate CONSTANT)

public:
    explicit DebtEditorViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this debt (none: a new one on the side `lent`).
    DebtEditorViewModel(AppServices& services, UiServices& ui, std::optional<Debt> debt, bool lent,
                        QObject* parent = nullptr);
    // The tasks behind the save and the delete, for tests that await them.
    [[nodiscard]] QCoro::Task<> _save() override;
    [[nodiscard]] QCoro::Task<> _delete() override;

    QVariant debtValue() const;
    void setDebtValue(const QVariant& value);
    bool lent() const { return state_._lent; }
    void setLent(bool on);

    const DebtEditorState& state() const { return state_; }
    bool isNew() const { return !debt_.has_value(); }
    QString title() const;
    QVariantList sides() const;
    QString amount() const { return state_._amount; }
    void setAmount(const QString& text);
    QColor amountColor() const;
    QString amountPrefix() const;
    QString personLabel() const { return state_._lent ? QStringLiteral("Lent to") : QStringLiteral("Borrowed from"); }
    QVariantList personItems() const;
    int personIndex() const;
    QString name() const { return state_._name; }
    void setName(const QString& text);
    QVariantList walletItems() const;
    int walletIndex() const;
    QString walletLine() const;
    QString dateText() const;
    QString dueText() const;
    QString monthly() const { return state_._monthly; }
    void setMonthly(const QString& text);
    QString interest() const { return state_._interest; }
    void setInterest(const QString& text);
    QString note() const { return state_._note; }
    void setNote(const QString& text);
    bool settled() const { return state_._settled; }
    void setSettled(bool on);
    QDate todayDate() const;

    Q_INVOKABLE void pickPerson(const QString& syncId);
    Q_INVOKABLE void pickWallet(const QString& syncId);
    // Ask the page for the date dialog (dateRequested); its answer comes back through pickDay, a
    // dismissed dialog as an invalid day (which removes the due date and keeps the debt's date).
    Q_INVOKABLE void pickDate();
    Q_INVOKABLE void pickDue();
    Q_INVOKABLE void pickDay(const QString& which, const QDate& day);
    Q_INVOKABLE void dismissDay(const QString& which) { pickDay(which, QDate()); }
    Q_INVOKABLE void newPerson();
    Q_INVOKABLE void deleteDebt() { startDelete(); }

    [[nodiscard]] QCoro::Task<> _newPerson();

    // The debt's live payments, then the debt.
    static std::vector<RecordKey> deletion(const DataSet& set, const QString& debtSyncId);

signals:
    void dateRequested(const QString& which, const QDate& initial, const QDate& first, const QDate& last);

private:
    void begin() override;

    bool lentParam_ = false;
    std::optional<Debt> debt_;
    DebtEditorState state_;
};

} // namespace elmaro
