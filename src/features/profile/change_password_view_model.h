#pragma once
// The password change, from the Account tab or forced by the server: the checks of the new password,
// the change through the authentication controller, and the way out (back to the tab, or "/home" when
// nothing lies below). The three fields live only as long as the page and are cleared when it closes.

#include "features/profile/account_form.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class ChangePasswordViewModel : public AccountForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY fieldsChanged)
    Q_PROPERTY(QString fresh READ fresh WRITE setFresh NOTIFY fieldsChanged)
    Q_PROPERTY(QString repeat READ repeat WRITE setRepeat NOTIFY fieldsChanged)

public:
    static inline const QString mismatchMessage = QStringLiteral("The new passwords do not match.");

    explicit ChangePasswordViewModel(QObject* parent = nullptr);
    explicit ChangePasswordViewModel(AppServices& services, QObject* parent = nullptr);
    ~ChangePasswordViewModel() override;

    QString current() const { return current_; }
    QString fresh() const { return fresh_; }
    QString repeat() const { return repeat_; }
    void setCurrent(const QString& v);
    void setFresh(const QString& v);
    void setRepeat(const QString& v);

    Q_INVOKABLE void submit();
    // Empties the three fields (the page calls it when it closes).
    Q_INVOKABLE void clearFields();
    [[nodiscard]] QCoro::Task<> _submit();

private:
    QString current_, fresh_, repeat_;
};

} // namespace elmaro
