#pragma once
// The e-mail code page: e-mail verification (the server has already sent a code) or password reset (the
// page asks for the address and sends the code itself); the six-digit code, the resend countdown and
// the sign-in with a correct code. The router leaves the page once the sign-in state changes.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class VerifyViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Set from the route before the page completes.
    Q_PROPERTY(bool reset READ reset WRITE setReset NOTIFY resetChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString devCode READ devCode WRITE setDevCode NOTIFY devCodeChanged)
    Q_PROPERTY(bool sent READ sent NOTIFY sentChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(bool passwordShown READ passwordShown WRITE setPasswordShown NOTIFY passwordShownChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    // The countdown's step in milliseconds (1000); tests drive it with tick() instead.
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged)

public:
    explicit VerifyViewModel(QObject* parent = nullptr);
    // For tests: set reset, email and devCode, then start().
    explicit VerifyViewModel(AppServices& services, QObject* parent = nullptr);

    bool reset() const { return reset_; }
    QString email() const { return email_; }
    // "" when there is none.
    QString devCode() const { return devCode_; }
    bool sent() const { return sent_; }
    QString code() const { return code_; }
    QString newPassword() const { return newPassword_; }
    bool passwordShown() const { return passwordShown_; }
    bool busy() const { return busy_; }
    QString errorText() const { return errorText_; }
    int secondsLeft() const { return secondsLeft_; }
    int tickInterval() const { return timer_.interval(); }
    bool countingDown() const { return timer_.isActive(); }

    void setReset(bool reset);
    void setEmail(const QString& email);
    void setDevCode(const QString& code);
    // Keeps only the digits, then the first six of them; six new digits on the verification page submit.
    void setCode(const QString& text);
    void setNewPassword(const QString& text);
    void setPasswordShown(bool shown);
    void setTickInterval(int ms);

    // The page's start: a verification page is sent at once and counts down from 60.
    void start();
    Q_INVOKABLE void send();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void back();
    // One step of the countdown.
    Q_INVOKABLE void tick();

    void classBegin() override;
    void componentComplete() override;

signals:
    void resetChanged();
    void emailChanged();
    void devCodeChanged();
    void sentChanged();
    void codeChanged();
    void newPasswordChanged();
    void passwordShownChanged();
    void busyChanged();
    void errorTextChanged();
    void secondsLeftChanged();
    void tickIntervalChanged();
    // The code entry should take the focus (after a code was sent).
    void codeFocusRequested();

private:
    [[nodiscard]] QCoro::Task<> _send();
    [[nodiscard]] QCoro::Task<> _submit(QString code);
    void _countdown(int seconds);
    void setBusy(bool busy);
    void setErrorText(const QString& text);
    void setSecondsLeft(int seconds);

    AppServices* services_ = nullptr;
    bool reset_ = false;
    QString email_;
    QString devCode_;
    bool sent_ = false;
    QString code_;
    QString newPassword_;
    bool passwordShown_ = false;
    bool busy_ = false;
    QString errorText_;
    int secondsLeft_ = 0;
    QTimer timer_;
};

} // namespace elmaro
