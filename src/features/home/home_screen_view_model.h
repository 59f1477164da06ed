#pragma once
// The home dashboard: follows the signed-in user, the snapshot and the lookups, computes the page's
// figures once per rebuild (balances once, the total from that map, this month's income and expense
// shared by the balance, report and insight cards) and each card's figures from them. Each card has its
// own change signal: the report tab and the week/month choice touch only their card, and the
// hide-amounts switch or the currency only re-write money texts from the figures already computed.

#include "features/home/home_figures.h"
#include "features/kit/sync_chip_model.h"
#include "features/navigation/page_view_model.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;

class HomeScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    // {greeting, bills, initials}
    Q_PROPERTY(QVariantMap header READ header NOTIFY headerChanged)
    // {count, title, subtitle}
    Q_PROPERTY(QVariantMap sms READ sms NOTIFY smsChanged)
    // {total, income, expense, hidden, featured ({walletId, name, icon, balance, account}, absent for none)}
    Q_PROPERTY(QVariantMap balance READ balance NOTIFY balanceChanged)
    // [{walletId, name, icon, caption, color}] of the strip, the Add item left to the page.
    Q_PROPERTY(QVariantList wallets READ wallets NOTIFY balanceChanged)
    // {spent, spentText, incomeText, comparison, comparisonUp, chart, bars ([{label, value, percent, color}])}
    Q_PROPERTY(QVariantMap report READ report NOTIFY reportChanged)
    // [{title, subtitle, amount, note, emoji, color, label}]
    Q_PROPERTY(QVariantList recent READ recent NOTIFY recentChanged)
    // [{title, subtitle, overdue, amount, emoji, color, label}]
    Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY upcomingChanged)
    // {month, rows ([{title, subtitle, percent, emoji, color, label, tappable}])}
    Q_PROPERTY(QVariantMap top READ top NOTIFY topChanged)
    // [{title, leftText, over, percent, barColor, emoji, color, label}]
    Q_PROPERTY(QVariantList budgets READ budgets NOTIFY budgetsChanged)
    // {ringPercent, ringText, lower, hasChange, pace, compare}
    Q_PROPERTY(QVariantMap insight READ insight NOTIFY insightChanged)
    Q_PROPERTY(elmaro::SyncChipModel* chip READ chip CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit HomeScreenViewModel(QObject* parent = nullptr);
    ~HomeScreenViewModel() override;

    bool loaded() const { return loaded_; }
    QVariantMap header() const;
    QVariantMap sms() const;
    QVariantMap balance() const;
    QVariantList wallets() const;
    QVariantMap report() const;
    QVariantList recent() const;
    QVariantList upcoming() const;
    QVariantMap top() const;
    QVariantList budgets() const;
    QVariantMap insight() const;
    SyncChipModel* chip() const { return chip_; }
    bool refreshing() const { return refreshing_; }

    const home::PageFigures& figures() const { return page_; }
    // Figure passes run so far (the page's and each card's), for the tests of what a change recomputes.
    int passes() const { return passes_; }
    bool reportSpent() const { return spent_; }
    bool topMonth() const { return month_; }

    Q_INVOKABLE void chooseReport(bool spent);
    Q_INVOKABLE void chooseTopMonth(bool month);
    Q_INVOKABLE void togglePrivacy();
    Q_INVOKABLE void openMessages();
    Q_INVOKABLE void openWallet(const QString& walletId);
    Q_INVOKABLE void openWallets();
    Q_INVOKABLE void addWallet();
    Q_INVOKABLE void openReports();
    Q_INVOKABLE void openTransactions();
    Q_INVOKABLE void openRecent(int row);
    Q_INVOKABLE void addTransaction();
    Q_INVOKABLE void openRecurring();
    Q_INVOKABLE void openTop(int row);
    Q_INVOKABLE void openBudgets();
    // The pull past the top: a synchronisation whose message is toasted while the page stands.
    Q_INVOKABLE void refresh();

    [[nodiscard]] QCoro::Task<> _refresh();

signals:
    void loadedChanged();
    void headerChanged();
    void smsChanged();
    void balanceChanged();
    void reportChanged();
    void recentChanged();
    void upcomingChanged();
    void topChanged();
    void budgetsChanged();
    void insightChanged();
    void refreshingChanged();

private:
    void begin() override;
    void rebuild() override;
    void rebuildTop();
    void moneyChanged();
    QString money(double amount, bool compact = false) const; // in the page's display currency
    // A wallet's own figure, in its own currency.
    QString moneyIn(const QString& currency, double amount, bool compact = false) const;
    bool hidden() const;
    void open(const QUrl& page, const QVariantMap& properties = {}, bool fullscreen = false);

    bool loaded_ = false;
    bool refreshing_ = false;
    bool spent_ = true;
    bool month_ = true;
    int passes_ = 0;
    DataSet::Ptr set_;
    home::PageFigures page_;
    std::optional<Wallet> featured_;
    QList<Wallet> strip_;
    home::ReportFigures report_;
    std::vector<home::RecentRow> recent_;
    std::vector<home::UpcomingRow> upcoming_;
    std::vector<home::TopRow> top_;
    std::vector<home::BudgetRow> budgets_;
    home::Insight insight_;
    SyncChipModel* chip_ = nullptr;
};

} // namespace elmaro
