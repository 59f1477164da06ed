#pragma once
// The reports page: a month or a year of all wallets or one, with its balances, income, expense, net,
// daily average and savings rate, the months' bars and the category donut with its rows. The figures are
// rebuilt on every snapshot, lookups change and state change; a hover of the donut only moves `touched`
// and the centre that follows it, and the hide-amounts switch and the display currency only rewrite texts.

#include "features/navigation/page_view_model.h"
#include "features/reports/report_figures.h"
#include "features/reports/reports_screen_state.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class ReportsScreenViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString span READ span NOTIFY changed) // "month" or "year"
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString walletLine READ walletLine NOTIFY changed)
    // Empty for all wallets; notifies on each choice only, as every entry of the wallet menu reads it.
    Q_PROPERTY(QString walletId READ walletId NOTIFY walletIdChanged)
    // [{value, text}]; notifies only when the wallets listed change, so a choice keeps the menu's items.
    Q_PROPERTY(QVariantList walletMenu READ walletMenu NOTIFY walletMenuChanged)
    Q_PROPERTY(bool atPresent READ atPresent NOTIFY changed)
    Q_PROPERTY(double opening READ opening NOTIFY changed)
    Q_PROPERTY(double ending READ ending NOTIFY changed)
    Q_PROPERTY(QString netText READ netText NOTIFY changed)
    Q_PROPERTY(QString noRate READ noRate NOTIFY changed) // beside the figures: currencies left out
    Q_PROPERTY(bool netPositive READ netPositive NOTIFY changed) // net of 0 or more
    Q_PROPERTY(QString incomeText READ incomeText NOTIFY changed)
    Q_PROPERTY(QString expenseText READ expenseText NOTIFY changed)
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
    Q_PROPERTY(bool savingsShown READ savingsShown NOTIFY changed)
    Q_PROPERTY(QString savingsText READ savingsText NOTIFY changed)
    // The bars: [{label, values: [income, expense]}], the bold group (-1 for none) and the axis's top.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(int highlight READ highlight NOTIFY changed)
    Q_PROPERTY(double axisMax READ axisMax NOTIFY changed)
    Q_PROPERTY(double barWidth READ barWidth NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
    Q_PROPERTY(bool showIncome READ showIncome NOTIFY changed)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)
    Q_PROPERTY(QString categoryAction READ categoryAction NOTIFY changed)
    Q_PROPERTY(bool nothingRecorded READ nothingRecorded NOTIFY changed)
    // The donut: per slice its value, colour and title; and the rows:
    // [{name, icon, colorHex, color, percent, amountText, shareText, categoryId, children: [{name, amountText, categoryId}]}].
    Q_PROPERTY(QVariantList sliceValues READ sliceValues NOTIFY changed)
    Q_PROPERTY(QVariantList sliceColors READ sliceColors NOTIFY changed)
    Q_PROPERTY(QVariantList sliceTitles READ sliceTitles NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int touched READ touched WRITE setTouched NOTIFY touchedChanged)
    Q_PROPERTY(QVariantList thickness READ thickness NOTIFY touchedChanged)
    Q_PROPERTY(QString centreLabel READ centreLabel NOTIFY touchedChanged)
    Q_PROPERTY(QString centreAmount READ centreAmount NOTIFY touchedChanged)

public:
    explicit ReportsScreenViewModel(QObject* parent = nullptr);

    static inline const QUrl transactionsPage{QStringLiteral("qrc:/qt/qml/Elmaro/TransactionsScreen.qml")};

    const ReportsScreenState& state() const { return state_; }
    const ReportFigures& figures() const { return figures_; }
    // How many times the figures were computed (a hover must not add one).
    int rebuilds() const { return rebuilds_; }

    QString span() const;
    QString label() const { return state_.label(); }
    QString walletLine() const;
    QString walletId() const { return state_.walletId.value_or(QString()); }
    QVariantList walletMenu() const;
    bool atPresent() const;
    double opening() const { return figures_.opening; }
    double ending() const { return figures_.ending; }
    QString netText() const;
    QString noRate() const { return figures_.noRate; }
    bool netPositive() const { return figures_.net >= 0; }
    QString incomeText() const { return money(figures_.income); }
    QString expenseText() const { return money(figures_.expense); }
    QString averageText() const { return money(figures_.averageDaily); }
    bool savingsShown() const { return figures_.savingsRate.has_value(); }
    QString savingsText() const;
    QVariantList groups() const;
    int highlight() const { return figures_.highlight; }
    double axisMax() const { return figures_.axisMax; }
    double barWidth() const { return figures_.groups.size() <= 6 ? 12 : 7; }
    bool hidden() const;
    bool showIncome() const { return state_.showIncome; }
    QString categoryTitle() const;
    QString categoryAction() const;
    bool nothingRecorded() const { return figures_.slices.empty(); }
    QVariantList sliceValues() const;
    QVariantList sliceColors() const;
    QVariantList sliceTitles() const;
    QVariantList rows() const;
    int touched() const { return state_.touched; }
    void setTouched(int index);
    QVariantList thickness() const;
    QString centreLabel() const;
    QString centreAmount() const;

    Q_INVOKABLE void step(int delta);
    Q_INVOKABLE void chooseSpan(const QString& span);
    Q_INVOKABLE void chooseWallet(const QString& walletId); // empty for all wallets
    Q_INVOKABLE void flipCategories();
    // A child row or "See transactions": the category's transactions, without the period or the wallet.
    Q_INVOKABLE void openCategory(const QString& categoryId, const QString& name);

signals:
    void changed();
    void touchedChanged();
    void walletMenuChanged();
    void walletIdChanged();

private:
    void begin() override;
    void rebuild() override;
    void rewrite();
    QString money(double amount, bool compact = false, bool signedForm = false) const;
    const ReportSliceRow* selected() const;

    ReportsScreenState state_;
    DataSet::Ptr set_;
    ReportFigures figures_;
    int rebuilds_ = 0;
    QVariantList shownWalletMenu_;
};

} // namespace elmaro
