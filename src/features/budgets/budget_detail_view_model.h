#pragma once
// One budget's page: what is left of its current period, the spending figures and the pace warning, the
// chart of cumulative spending against the even pace and the limit, and the transactions its period
// counts (the first 60 listed). Rebuilt on every snapshot, display currency and hide-amounts switch;
// once the budget is gone the page shows only "Budget deleted".

#include "features/budgets/budget_detail.h"
#include "features/budgets/budget_txn_rows_model.h"
#include "features/navigation/page_view_model.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;
class UiServices;

class BudgetDetailViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString budgetId READ budgetId WRITE setBudgetId NOTIFY budgetIdChanged)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString periodText READ periodText NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(QString colorHex READ colorHex NOTIFY changed)
    Q_PROPERTY(double percent READ percent NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString leftLabel READ leftLabel NOTIFY changed)
    Q_PROPERTY(QString leftText READ leftText NOTIFY changed)
    Q_PROPERTY(bool overspent READ overspent NOTIFY changed)
    Q_PROPERTY(QString ofText READ ofText NOTIFY changed)
    Q_PROPERTY(double spent READ spent NOTIFY changed)
    // What the figures are in, and the note on what the conversion left out.
    Q_PROPERTY(QString currency READ currency NOTIFY changed)
    Q_PROPERTY(QString noRate READ noRate NOTIFY changed)
    Q_PROPERTY(bool current READ current NOTIFY changed)
    Q_PROPERTY(QString secondLabel READ secondLabel NOTIFY changed)
    Q_PROPERTY(double secondAmount READ secondAmount NOTIFY changed)
    Q_PROPERTY(double projected READ projected NOTIFY changed)
    Q_PROPERTY(bool projectedOver READ projectedOver NOTIFY changed)
    Q_PROPERTY(bool warning READ warning NOTIFY changed)
    Q_PROPERTY(QString warningText READ warningText NOTIFY changed)
    Q_PROPERTY(QString transactionsTitle READ transactionsTitle NOTIFY changed)
    Q_PROPERTY(bool nothingSpent READ nothingSpent NOTIFY changed)
    Q_PROPERTY(elmaro::BudgetTxnRowsModel* rows READ rows CONSTANT)
    // The chart in values: minX, maxX, minY, maxY, gridStep, bottom ([{x, text}]), pace ({xs, ys}),
    // spending ({xs, ys}, none without points), limit, color, hidden.
    Q_PROPERTY(QVariantMap chart READ chart NOTIFY changed)

public:
    explicit BudgetDetailViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    BudgetDetailViewModel(AppServices& services, UiServices& ui, QString budgetId, QObject* parent = nullptr);

    QString budgetId() const { return budgetId_; }
    void setBudgetId(const QString& id);
    const BudgetDetail& detail() const { return detail_; }
    bool found() const { return detail_.found(); }
    QString title() const { return detail_.title; }
    QString periodText() const { return detail_.periodText; }
    QString emoji() const { return detail_.emoji; }
    QString colorHex() const { return detail_.colorHex; }
    double percent() const { return detail_.percent; }
    QColor color() const { return detail_.color; }
    QString leftLabel() const;
    QString leftText() const;
    bool overspent() const { return detail_.overspent; }
    QString ofText() const;
    double spent() const { return detail_.figures.spent; }
    QString currency() const { return detail_.figures.currency; }
    QString noRate() const { return detail_.figures.noRate; }
    bool current() const { return detail_.current; }
    QString secondLabel() const;
    double secondAmount() const;
    double projected() const { return detail_.figures.projected; }
    bool projectedOver() const { return detail_.figures.projected > detail_.figures.limit; }
    bool warning() const { return detail_.warning; }
    QString warningText() const;
    QString transactionsTitle() const;
    bool nothingSpent() const { return detail_.count() == 0; }
    BudgetTxnRowsModel* rows() const { return rows_; }
    QVariantMap chart() const;

    Q_INVOKABLE void edit();
    // The floating add button: a new expense for the budget's wallet and category, full screen.
    Q_INVOKABLE void add();
    Q_INVOKABLE void openRow(int row);

signals:
    void budgetIdChanged();
    void changed();

private:
    void rebuild() override;
    QString money(double amount, bool compact = false) const; // in the figures' currency

    QString budgetId_;
    DataSet::Ptr set_;
    BudgetDetail detail_;
    BudgetTxnRowsModel* rows_ = nullptr;
};

} // namespace elmaro
