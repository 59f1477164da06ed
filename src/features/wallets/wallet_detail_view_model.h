#pragma once
// One wallet's page: its balance in its own currency, the available credit, this month's money in and
// out, and the pages and the adjustment it opens. Rebuilt on every change; when the wallet goes (deleted
// here or by a synchronisation) the page shows only that it was deleted.

#include "features/navigation/page_view_model.h"
#include "features/wallets/wallet_figures.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class WalletDetailViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString walletId READ walletId WRITE setWalletId NOTIFY walletIdChanged)
    Q_PROPERTY(bool deleted READ deleted NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString type READ type NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(QString color READ color NOTIFY changed)
    Q_PROPERTY(QString currency READ currency NOTIFY changed) // of every figure on the page
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(bool negative READ negative NOTIFY changed)
    Q_PROPERTY(bool creditShown READ creditShown NOTIFY changed)
    Q_PROPERTY(QString availableCreditText READ availableCreditText NOTIFY changed)
    Q_PROPERTY(double monthIn READ monthIn NOTIFY changed)
    Q_PROPERTY(double monthOut READ monthOut NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit WalletDetailViewModel(QObject* parent = nullptr);
    WalletDetailViewModel(AppServices& services, UiServices& ui, QString walletId, QObject* parent = nullptr);

    QString walletId() const { return walletId_; }
    void setWalletId(const QString& id);
    const WalletDetailFigures& figures() const { return figures_; }
    bool deleted() const { return !figures_.found; }
    QString name() const { return figures_.name; }
    QString type() const { return figures_.type; }
    QString emoji() const { return figures_.emoji; }
    QString color() const { return figures_.color; }
    QString balanceText() const { return figures_.balanceText; }
    bool negative() const { return figures_.negative; }
    bool creditShown() const { return figures_.availableCredit.has_value(); }
    QString availableCreditText() const { return figures_.availableCreditText; }
    double monthIn() const { return figures_.monthIn; }
    QString currency() const { return figures_.currency; }
    double monthOut() const { return figures_.monthOut; }
    bool busy() const { return busy_; }

    Q_INVOKABLE void edit();
    Q_INVOKABLE void openTransactions();
    Q_INVOKABLE void addTransaction();
    Q_INVOKABLE void transferMoney();
    Q_INVOKABLE void adjust();

signals:
    void walletIdChanged();
    void changed();
    void busyChanged();

private:
    void rebuild() override;
    [[nodiscard]] QCoro::Task<> _adjust();

    QString walletId_;
    WalletDetailFigures figures_;
    bool busy_ = false;
};

} // namespace elmaro
