#pragma once
// The support page ("Buy me a coffee"): drawn as for the empty app information until the server's
// arrives, then with its message, PayPal link and e-mail and support address; the rating, the copy of
// the PayPal e-mail and the mail to support.

#include "features/profile/app_info.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class CoffeeViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool paypalShown READ paypalShown NOTIFY changed)
    Q_PROPERTY(QString paypalEmail READ paypalEmail NOTIFY changed)
    Q_PROPERTY(QString supportEmail READ supportEmail NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

public:
    static inline const QString builtInMessage = QStringLiteral(
        "Elmaro is made by one person. If it saves you time or money, a coffee keeps the updates coming. "
        "Every cup is appreciated!");

    explicit CoffeeViewModel(QObject* parent = nullptr);
    explicit CoffeeViewModel(AppServices& services, QObject* parent = nullptr);

    QString message() const;
    bool paypalShown() const { return info_.text(QStringLiteral("paypalUrl")).has_value(); }
    // "" when missing: no copy button, no "Contact support" row.
    QString paypalEmail() const { return info_.text(QStringLiteral("paypalEmail")).value_or(QString()); }
    QString supportEmail() const { return info_.text(QStringLiteral("supportEmail")).value_or(QString()); }
    bool loaded() const { return loaded_; }
    // The mail to support: the address with the subject "Elmaro: Vendimo".
    QUrl supportMail() const;

    Q_INVOKABLE void openPaypal();
    Q_INVOKABLE void copyPaypalEmail();
    Q_INVOKABLE void rate();
    Q_INVOKABLE void contactSupport();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void changed();

private:
    void start();

    AppServices* services_ = nullptr;
    AppInfo info_;
    bool loaded_ = false;
};

} // namespace elmaro
