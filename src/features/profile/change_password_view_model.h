#pragma once
// The password change, from the Account tab or forced by the server: the checks of the new password,
// the change through the authentication controller, and the way out (back to the tab, or "/home" when
// nothing lies below). The three fields live only as long as the page and are cleared when it closes.

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class ChangePasswordViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY fieldsChanged)
    Q_PROPERTY(QString fresh READ fresh WRITE setFresh NOTIFY fieldsChanged)
    Q_PROPERTY(QString repeat READ repeat WRITE setRepeat NOTIFY fieldsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    static inline const QString mismatchMessage = QStringLiteral("The new passwords do not match.");

    explicit ChangePasswordViewModel(QObject* parent = nullptr);
    explicit ChangePasswordViewModel(AppServices& services, QObject* parent = nullptr);
    ~ChangePasswordViewModel() override;

    QString current() const { return current_; }
    QString fresh() const { return fresh_; }
    QString repeat() const { return repeat_; }
    bool busy() const { return busy_; }
    QString errorText() const { return errorText_; }
    void setCurrent(const QString& v);
    void setFresh(const QString& v);
    void setRepeat(const QString& v);

    Q_INVOKABLE void submit();
    // Empties the three fields (the page calls it when it closes).
    Q_INVOKABLE void clearFields();
    [[nodiscard]] QCoro::Task<> _submit();

    void classBegin() override;
    void componentComplete() override {}

signals:
    void fieldsChanged();
    void busyChanged();
    void errorTextChanged();

private:
    void setBusy(bool on);
    void setErrorText(const QString& text);

    AppServices* services_ = nullptr;
    QString current_, fresh_, repeat_;
    bool busy_ = false;
    QString errorText_;
};

} // namespace elmaro
