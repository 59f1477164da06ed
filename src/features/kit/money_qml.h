#pragma once
// money() for QML, as the singleton "Money": Money.text(amount, compact, signed, currency), the currency
// left out for the display currency. `text` is a property
// holding the function, so a binding that calls it depends on it and is re-evaluated whenever the display
// currency or the hide-amounts switch changes.

#include "features/navigation/ui_services.h"

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class MoneyQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Money)
    QML_SINGLETON
    Q_PROPERTY(QJSValue text READ text NOTIFY changed)

public:
    MoneyQml(UiServices& services, QJSEngine& engine);
    static MoneyQml* create(QQmlEngine* engine, QJSEngine* js);

    QJSValue text() const { return text_; }
    Q_INVOKABLE QString format(double amount, bool compact, bool signedForm) const;
    // In a wallet's own currency rather than the display currency.
    Q_INVOKABLE QString formatIn(const QString& currency, double amount, bool compact, bool signedForm) const;

signals:
    void changed();

private:
    UiServices& services_;
    QJSValue text_;
};

} // namespace elmaro
