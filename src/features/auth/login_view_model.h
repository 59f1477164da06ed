#pragma once
// The sign-in and registration page: the form's texts and mode, the checks of each mode, the sign-in
// actions with their shared busy flag and error handling (the code page for an unverified address, the
// restore question for an account waiting to be deleted), and what the server allows. A success only
// ends busy: the router leaves the page when the sign-in state changes.

#include "data/api/sign_in_options.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

class LoginViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY loginChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool signUp READ signUp NOTIFY signUpChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool passwordShown READ passwordShown WRITE setPasswordShown NOTIFY passwordShownChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool googleShown READ googleShown NOTIFY optionsChanged)
    Q_PROPERTY(bool signupOpen READ signupOpen NOTIFY optionsChanged)
    Q_PROPERTY(bool modeSwitchShown READ modeSwitchShown NOTIFY modeSwitchShownChanged)

public:
    // For QML: takes the services of its engine when the page is built.
    explicit LoginViewModel(QObject* parent = nullptr);
    // For tests: starts at once.
    explicit LoginViewModel(AppServices& services, QObject* parent = nullptr);

    QString name() const { return name_; }
    QString login() const { return login_; }
    QString password() const { return password_; }
    bool signUp() const { return signUp_; }
    bool busy() const { return busy_; }
    bool passwordShown() const { return passwordShown_; }
    // "" when there is none.
    QString errorText() const { return errorText_; }
    const SignInOptions& options() const { return options_; }
    bool googleShown() const { return options_.googleClientId.has_value(); }
    bool signupOpen() const { return options_.signup; }
    // The mode switch, or in its place the text that sends the user to the administrator.
    bool modeSwitchShown() const { return options_.signup || signUp_; }

    void setName(const QString& text);
    void setLogin(const QString& text);
    void setPassword(const QString& text);
    void setPasswordShown(bool shown);

    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void google();
    Q_INVOKABLE void demo();
    Q_INVOKABLE void forgotPassword();

    void classBegin() override;
    void componentComplete() override {}

    static inline const QString restoreTitle = QStringLiteral("Restore your account?");
    static inline const QString restoreNote =
        QStringLiteral("\n\nRestoring cancels the deletion and keeps everything you recorded.");

signals:
    void nameChanged();
    void loginChanged();
    void passwordChanged();
    void signUpChanged();
    void busyChanged();
    void passwordShownChanged();
    void errorTextChanged();
    void optionsChanged();
    void modeSwitchShownChanged();

private:
    enum class Action { signIn, registerAccount, google, demo };

    void start();
    [[nodiscard]] QCoro::Task<> _loadOptions();
    // One action with the busy flag and the error handling all actions share; `restore` asks the server
    // to cancel a pending deletion.
    [[nodiscard]] QCoro::Task<> _run(Action action, QString fallback, bool restore = false);
    [[nodiscard]] QCoro::Task<> perform(Action action, bool restore);
    void setBusy(bool busy);
    void setErrorText(const QString& text);

    AppServices* services_ = nullptr;
    QString name_, login_, password_;
    bool signUp_ = false;
    bool busy_ = false;
    bool passwordShown_ = false;
    QString errorText_;
    SignInOptions options_;
};

} // namespace elmaro
