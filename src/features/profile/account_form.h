#pragma once
// What the password change and the account deletion pages share: the services from the engine, the
// busy flag and the error line, and fields (passwords among them) that are wiped, not just dropped.

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace elmaro {

class AppServices;

class AccountForm : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    bool busy() const { return busy_; }
    QString errorText() const { return errorText_; }

    void classBegin() override;
    void componentComplete() override {}

signals:
    void fieldsChanged();
    void busyChanged();
    void errorTextChanged();

protected:
    explicit AccountForm(AppServices* services, QObject* parent);
    void setBusy(bool on);
    void setErrorText(const QString& text);
    // Sets a field; fieldsChanged when it changed.
    void setField(QString& field, const QString& value);
    // Overwrites the text's characters before dropping it.
    static void wipe(QString& text);

    AppServices* services_ = nullptr;

private:
    bool busy_ = false;
    QString errorText_;
};

} // namespace elmaro
