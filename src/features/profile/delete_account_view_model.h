#pragma once
// The account deletion: the seven reasons, the optional details and password, the question, the
// request through the authentication controller, then the lock's reset and the pages closed back to the
// first, since the sign-in page takes their place. The password lives only as long as the page.

#include "features/profile/account_form.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class DeleteAccountViewModel : public AccountForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList reasons READ reasons CONSTANT)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY fieldsChanged)
    Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)

public:
    static inline const QString noReasonMessage = QStringLiteral("Choose a reason.");
    static inline const QString failedMessage = QStringLiteral("Could not delete the account. Try again.");

    explicit DeleteAccountViewModel(QObject* parent = nullptr);
    explicit DeleteAccountViewModel(AppServices& services, QObject* parent = nullptr);
    ~DeleteAccountViewModel() override;

    static const QStringList& reasonTexts();
    QStringList reasons() const { return reasonTexts(); }
    QString reason() const { return reason_; }
    QString details() const { return details_; }
    QString password() const { return password_; }
    void setReason(const QString& v);
    void setDetails(const QString& v);
    void setPassword(const QString& v);

    Q_INVOKABLE void remove();
    Q_INVOKABLE void clearFields();
    [[nodiscard]] QCoro::Task<> _delete();

private:
    QString reason_, details_, password_;
};

} // namespace elmaro
