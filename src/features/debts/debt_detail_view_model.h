#pragma once
// One debt's page: the paid ring, the two figure tiles, the fact rows, the payments with their delete,
// the pencil to the editor and "Collect"/"Repay" while anything remains, rebuilt on every new snapshot,
// display currency and hide-amounts switch. The payment sheet (recordDebtPayment) is prepared from the
// snapshot of the moment it opens and held here while it is open; "Record" closes it and writes the
// payment, with the settled debt in the same batch when it covers what remains. A debt that goes leaves
// "Debt deleted".

#include "features/debts/debt_payment_draft.h"
#include "features/debts/debt_rules.h"
#include "features/navigation/page_view_model.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class DebtDetailViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString debtId READ debtId WRITE setDebtId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool lent READ lent NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(QString paidPercentText READ paidPercentText NOTIFY changed)
    Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY changed)
    Q_PROPERTY(double amount READ amount NOTIFY changed)
    Q_PROPERTY(QString paidLabel READ paidLabel NOTIFY changed)
    Q_PROPERTY(double paid READ paid NOTIFY changed)
    // What amount and paid are in (Conversion::viewOf).
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    // {icon, first, second} rows.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    Q_PROPERTY(QString paymentsTitle READ paymentsTitle NOTIFY changed)
    // {syncId, amountText, line} rows, newest first.
    Q_PROPERTY(QVariantList payments READ payments NOTIFY changed)
    Q_PROPERTY(bool canPay READ canPay NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)

    // The payment sheet, while it is open.
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetAmount READ sheetAmount WRITE setSheetAmount NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetRemainingText READ sheetRemainingText NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetWalletItems READ sheetWalletItems NOTIFY sheetChanged)
    Q_PROPERTY(int sheetWalletIndex READ sheetWalletIndex NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetDateText READ sheetDateText NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetNote READ sheetNote WRITE setSheetNote NOTIFY sheetChanged)
    Q_PROPERTY(QDate todayDate READ todayDate CONSTANT)

public:
    explicit DebtDetailViewModel(QObject* parent = nullptr);
    // For tests: the page opened on this debt.
    DebtDetailViewModel(AppServices& services, UiServices& ui, const QString& debtId, QObject* parent = nullptr);

    QString debtId() const { return debtId_; }
    void setDebtId(const QString& id);
    bool found() const { return debt_.has_value(); }
    const std::optional<Debt>& debt() const { return debt_; }
    QString title() const { return debt_ ? debt_->name() : QString(); }
    bool lent() const { return debt_ && debt_->isLent(); }
    QColor color() const { return lent() ? DebtRules::lentColor : DebtRules::borrowedColor; }
    double percent() const { return figures_.percent; }
    double remaining() const { return figures_.remaining; }
    QString ringLabel() const { return figures_.remaining > 0 ? QStringLiteral("Remaining") : QStringLiteral("Settled"); }
    QString remainingText() const;
    QString paidPercentText() const;
    QString amountLabel() const { return lent() ? QStringLiteral("Lent") : QStringLiteral("Borrowed"); }
    double amount() const { return debt_ ? view_.of(debt_->amount()).amount : 0.0; }
    QString paidLabel() const { return lent() ? QStringLiteral("Collected") : QStringLiteral("Repaid"); }
    double paid() const { return view_.of(figures_.paid).amount; }
    QString currency() const { return view_.currency; }
    QVariantList facts() const { return facts_; }
    QString paymentsTitle() const { return lent() ? QStringLiteral("Collections") : QStringLiteral("Repayments"); }
    QVariantList payments() const { return payments_; }
    bool canPay() const { return debt_ && figures_.remaining > 0; }
    QString payLabel() const { return lent() ? QStringLiteral("Collect") : QStringLiteral("Repay"); }

    bool sheetOpen() const { return draft_.has_value(); }
    const std::optional<DebtPaymentDraft>& draft() const { return draft_; }
    QString sheetTitle() const;
    QString sheetAmount() const { return draft_ ? draft_->amount : QString(); }
    void setSheetAmount(const QString& text);
    QString sheetRemainingText() const;
    QVariantList sheetWalletItems() const;
    int sheetWalletIndex() const;
    QString sheetDateText() const;
    QString sheetNote() const { return draft_ ? draft_->note : QString(); }
    void setSheetNote(const QString& text);
    QDate todayDate() const;

    Q_INVOKABLE void edit();
    Q_INVOKABLE void deletePayment(int row);
    // Prepares the sheet from the snapshot of this moment and asks the page to show it.
    Q_INVOKABLE void recordDebtPayment();
    Q_INVOKABLE void pickSheetWallet(const QString& syncId);
    Q_INVOKABLE void pickSheetDate();
    // A picked day replaces the moment (at midnight); an invalid day (a dismissed picker) keeps it.
    Q_INVOKABLE void pickSheetDay(const QDate& day);
    // "Record": the sheet closes, then the payment is written.
    Q_INVOKABLE void record();
    // The sheet closed any other way: nothing is written.
    Q_INVOKABLE void sheetClosed();

    [[nodiscard]] QCoro::Task<> _record();
    [[nodiscard]] QCoro::Task<> _deletePayment(QString syncId);

    static inline const QDate firstDate{2000, 1, 1};
    static inline const QDate lastDate{2100, 1, 1};

signals:
    void changed();
    void sheetChanged();
    void sheetRequested();
    void sheetCloseRequested();
    void dateRequested(const QDate& initial, const QDate& first, const QDate& last);

private:
    void begin() override;
    void rebuild() override;
    // A stored amount of the debt as the page shows it.
    QString money(double amount) const;

    QString debtId_;
    AmountView view_;
    std::optional<Debt> debt_;
    DebtFigures figures_;
    QVariantList facts_;
    QVariantList payments_;
    std::optional<DebtPaymentDraft> draft_;
    std::optional<Debt> draftDebt_;
};

} // namespace elmaro
