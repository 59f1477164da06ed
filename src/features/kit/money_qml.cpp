/*
 * Builds one JavaScript function at construction and hands it out through a property. Its calls
 * come back into format or formatIn, which read the hidden switch, and for format the display
 * currency, afresh each time. The function stays the same; the changed signal only makes bindings
 * run it again.
 */
#include "features/kit/money_qml.h"

#include "features/kit/money.h"

namespace elmaro {

MoneyQml::MoneyQml(UiServices& services, QJSEngine& engine) : services_(services) {
    connect(services.privacy(), &PrivacyController::hiddenChanged, this, &MoneyQml::changed);
    connect(services.currency(), &CurrencyProvider::codeChanged, this, &MoneyQml::changed);
    // Arguments left out arrive as undefined: !! turns them into false, and a missing or empty
    // currency selects format.
    const QJSValue maker = engine.evaluate(QStringLiteral(
        "(function (money) { return function (amount, compact, signed, currency) {"
        " return currency ? money.formatIn(currency, amount, !!compact, !!signed)"
        " : money.format(amount, !!compact, !!signed) } })"));
    text_ = maker.call({engine.newQObject(this)});
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

MoneyQml* MoneyQml::create(QQmlEngine* engine, QJSEngine* js) {
    UiServices* services = UiServices::of(*engine);
    if (!services) qFatal("The Elmaro QML module was loaded into an engine without UiServices attached");
    return new MoneyQml(*services, *js);
}

QString MoneyQml::format(double amount, bool compact, bool signedForm) const {
    return money(services_.currency()->code(), services_.privacy()->hidden(), amount, MoneyStyle{compact, signedForm});
}

QString MoneyQml::formatIn(const QString& currency, double amount, bool compact, bool signedForm) const {
    return money(currency, services_.privacy()->hidden(), amount, MoneyStyle{compact, signedForm});
}

} // namespace elmaro
