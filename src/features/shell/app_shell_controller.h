#pragma once
// The logic of the tab shell: which branch is current, switching and resetting branches, the add button,
// the two one-shot jobs of its start (the SMS scan; the tour or the biometric offer, then the reminders)
// and the application's lifecycle (resume: sync, scan, reminders; pause: sync when changes wait, then the
// SMS reminder). The jobs die with the shell, so a sign-out before they fire leaves them without effect.

#include "features/navigation/app_services.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <chrono>

namespace elmaro {

class AppShellController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // A page or a route lies above the shell: its keys (the tabs, the add button) are not for it then.
    Q_PROPERTY(bool covered READ covered NOTIFY coveredChanged)

public:
    static constexpr std::chrono::milliseconds scanDelay{2000};
    static constexpr std::chrono::milliseconds startDelay{900};
    static inline const QString defaultReminderTime = QStringLiteral("20:00");

    // For QML: the services come from the engine when the shell is created.
    explicit AppShellController(QObject* parent = nullptr);
    // For tests: the services given directly.
    explicit AppShellController(AppServices& services, QObject* parent = nullptr);

    int currentIndex() const;
    bool covered() const;

    // A tab: switches to its branch; the current tab's branch goes back to its first page.
    Q_INVOKABLE void go(int index);
    // Opens the transaction editor for a new expense above the shell.
    Q_INVOKABLE void add();

    void resumed();
    void paused();
    void scanSms();
    void planReminders();

    void classBegin() override;
    void componentComplete() override;

signals:
    void currentIndexChanged();
    void coveredChanged();
    // The branch's stack is to be popped to its first page.
    void branchReset(int index);

private:
    void start();
    // The start-up job (the tour or the biometrics offer, then the reminders) once the account is loaded.
    void armStart();
    void quietSync();
    QCoro::Task<> startJob();
    void updateCovered();

    AppServices* services_ = nullptr;
    bool covered_ = false;
};

} // namespace elmaro
