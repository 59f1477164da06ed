#pragma once
// The lock's own password prompt, standing in for a system dialog: a verifier asks it for the desktop
// user's password with a reason; the lock screen's card answers with the typed text or a cancel. The
// answer travels through the signal only: nothing here keeps it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

namespace elmaro {

class PasswordPrompt : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString reason READ reason NOTIFY openChanged)

public:
    using QObject::QObject;

    bool isOpen() const { return open_; }
    QString reason() const { return reason_; }

    // The typed password, or none when the prompt was cancelled (or closed while one was open already).
    [[nodiscard]] QCoro::Task<std::optional<QString>> ask(QString reason);

    Q_INVOKABLE void submit(const QString& password);
    Q_INVOKABLE void cancel();

signals:
    void openChanged();
    void answered(bool given, const QString& password);

private:
    bool open_ = false;
    QString reason_;
};

} // namespace elmaro
