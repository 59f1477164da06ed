#pragma once
// The interface services that QML reaches through the Ui singleton: the page helpers, the hide-amounts
// switch, the display currency and the account's first day of the week (ISO, 1 is Monday). The composition
// root owns them and attaches them to each QML engine before it loads anything.

#include "features/navigation/currency_provider.h"
#include "features/navigation/page_host.h"
#include "features/navigation/privacy_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace elmaro {

class UiServices : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(elmaro::PageHost* pages READ pages CONSTANT)
    Q_PROPERTY(elmaro::PrivacyController* privacy READ privacy CONSTANT)
    Q_PROPERTY(elmaro::CurrencyProvider* currency READ currency CONSTANT)
    Q_PROPERTY(int firstDayOfWeek READ firstDayOfWeek NOTIFY firstDayOfWeekChanged)

public:
    UiServices(PageHost& pages, PrivacyController& privacy, CurrencyProvider& currency, QObject* parent = nullptr);
    PageHost* pages() const { return &pages_; }
    PrivacyController* privacy() const { return &privacy_; }
    CurrencyProvider* currency() const { return &currency_; }
    int firstDayOfWeek() const { return firstDayOfWeek_; }
    void setFirstDayOfWeek(int day);

    // Makes the services the engine's Ui singleton, adds the module's import path, and registers the
    // task type that the page helpers hand to QML.
    void attachTo(QQmlEngine& engine);
    // The services attached to an engine, or null.
    static UiServices* of(const QQmlEngine& engine);

signals:
    void firstDayOfWeekChanged();

private:
    PageHost& pages_;
    PrivacyController& privacy_;
    CurrencyProvider& currency_;
    int firstDayOfWeek_ = 1;
};

} // namespace elmaro
