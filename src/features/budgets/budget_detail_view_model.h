#pragma once
// The budget detail page as it stands until its figures and chart are built: the budget found by its
// syncId in every new snapshot, its title and period, and the edit button that opens the editor on it.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class BudgetDetailViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString budgetId READ budgetId WRITE setBudgetId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString periodText READ periodText NOTIFY changed)

public:
    explicit BudgetDetailViewModel(QObject* parent = nullptr);

    QString budgetId() const { return budgetId_; }
    void setBudgetId(const QString& id);
    bool found() const;
    QString title() const;
    QString periodText() const;

    Q_INVOKABLE void edit();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();

private:
    AppServices* services_ = nullptr;
    QString budgetId_;
};

} // namespace elmaro
