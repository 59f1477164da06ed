#pragma once
// The Account tab: who is signed in and whether their changes reached the server, the menu of pages
// without a tab, the support rows, every setting of the account and of the device, the rejected records
// and the sign-out. The page keeps no state of its own: everything is rebuilt from the services whenever
// one of them changes, and each change goes through the value's owner (the settings record through the
// data controller, device settings through their controllers; only the reminders switch writes its
// preference here).

#include "core/json/record.h"
#include "data/sync/sync_issue.h"
#include "features/navigation/page_view_model.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;
class UiServices;
class SyncChipModel;

class ProfileViewModel : public elmaro::PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool demo READ demo NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString initials READ initials NOTIFY changed)
    Q_PROPERTY(QString userLine READ userLine NOTIFY changed)
    Q_PROPERTY(elmaro::SyncChipModel* chip READ chip CONSTANT)
    Q_PROPERTY(QVariantList menuRows READ menuRows NOTIFY changed)
    Q_PROPERTY(bool biometricsShown READ biometricsShown NOTIFY changed)
    Q_PROPERTY(bool lockEnabled READ lockEnabled NOTIFY changed)
    Q_PROPERTY(bool remindersOn READ remindersOn NOTIFY changed)
    Q_PROPERTY(QString remindersSubtitle READ remindersSubtitle NOTIFY changed)
    Q_PROPERTY(QString reminderTime READ reminderTime NOTIFY changed)
    Q_PROPERTY(bool syncOffline READ syncOffline NOTIFY changed)
    Q_PROPERTY(bool syncRunning READ syncRunning NOTIFY changed)
    Q_PROPERTY(QString syncSubtitle READ syncSubtitle NOTIFY changed)
    Q_PROPERTY(bool autoSync READ autoSync NOTIFY changed)
    Q_PROPERTY(QString autoSubtitle READ autoSubtitle NOTIFY changed)
    Q_PROPERTY(bool smsSync READ smsSync NOTIFY changed)
    Q_PROPERTY(QString smsSubtitle READ smsSubtitle NOTIFY changed)
    Q_PROPERTY(QString issuesTitle READ issuesTitle NOTIFY changed)
    Q_PROPERTY(QVariantList issues READ issues NOTIFY changed)
    Q_PROPERTY(bool discardEnabled READ discardEnabled NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY changed)
    Q_PROPERTY(QString baseCurrency READ baseCurrency NOTIFY changed)
    Q_PROPERTY(QString defaultWalletName READ defaultWalletName NOTIFY changed)
    Q_PROPERTY(int weekIndex READ weekIndex NOTIFY changed)
    Q_PROPERTY(bool deleteShown READ deleteShown NOTIFY changed)
    Q_PROPERTY(QString signOutText READ signOutText NOTIFY changed)
    Q_PROPERTY(QVariantList currencyOptions READ currencyOptions NOTIFY changed)
    Q_PROPERTY(QVariantList walletOptions READ walletOptions NOTIFY changed)

public:
    explicit ProfileViewModel(QObject* parent = nullptr);
    ~ProfileViewModel() override;

    bool demo() const;
    QString name() const;
    QString initials() const;
    QString userLine() const;
    SyncChipModel* chip() const { return chip_; }
    // Each row: title, icon, page (a file name), subtitle ("" for none), color.
    QVariantList menuRows() const;
    bool biometricsShown() const { return biometrics_; }
    bool lockEnabled() const;
    bool remindersOn() const;
    QString remindersSubtitle() const;
    QString reminderTime() const;
    bool syncOffline() const;
    bool syncRunning() const;
    QString syncSubtitle() const;
    bool autoSync() const;
    QString autoSubtitle() const;
    bool smsSync() const;
    QString smsSubtitle() const;
    QString issuesTitle() const;
    // Each issue: title, subtitle.
    QVariantList issues() const;
    // Off while a run goes on or a discard holds the synchronisation.
    bool discardEnabled() const;
    bool hidden() const;
    // 0 light, 1 follow the system, 2 dark.
    int themeIndex() const;
    QString baseCurrency() const;
    QString defaultWalletName() const;
    // 0 Monday, 1 Sunday, 2 Saturday.
    int weekIndex() const;
    bool deleteShown() const;
    QString signOutText() const;
    // Each: symbol, name, code.
    QVariantList currencyOptions() const;
    // Each: syncId, icon, name.
    QVariantList walletOptions() const;

    // Where the time picker opens for a stored "reminderTime": hour 20 and minute 0 for a piece that is
    // no whole number in range (the reminders read it so too).
    static std::pair<int, int> pickerStart(const QString& stored);
    // "HH:mm" with leading zeros.
    static QString timeText(int hour, int minute);
    // "<n> change(s) have not reached the server[ (<message>)]. They stay on this device …".
    static QString unsyncedMessage(int pending, const std::optional<QString>& syncMessage);

    Q_INVOKABLE void openMenu(int index);
    Q_INVOKABLE void rate();
    Q_INVOKABLE void openCoffee();
    Q_INVOKABLE void showTour();
    Q_INVOKABLE void setLock(bool on);
    Q_INVOKABLE void setReminders(bool on);
    // Asks the page for the time picker, opened at pickerStart of the stored time.
    Q_INVOKABLE void pickReminderTime();
    Q_INVOKABLE void chooseReminderTime(int hour, int minute);
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void setAutoSync(bool on);
    Q_INVOKABLE void setSmsSync(bool on);
    Q_INVOKABLE void discard(int index);
    Q_INVOKABLE void toggleHidden();
    Q_INVOKABLE void setTheme(int index);
    Q_INVOKABLE void pickCurrency();
    Q_INVOKABLE void chooseCurrency(const QString& code);
    Q_INVOKABLE void pickDefaultWallet();
    Q_INVOKABLE void chooseDefaultWallet(const QString& syncId);
    Q_INVOKABLE void setWeekStart(int index);
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void signOut();

    // The steps themselves, awaited by tests.
    [[nodiscard]] QCoro::Task<> _savePrefs(OrderedJson changes);
    [[nodiscard]] QCoro::Task<> _chooseReminderTime(int hour, int minute);
    [[nodiscard]] QCoro::Task<> _setSmsSync(bool on);
    [[nodiscard]] QCoro::Task<> _discard(SyncIssue issue);
    [[nodiscard]] QCoro::Task<> _signOut(bool demo);
    [[nodiscard]] QCoro::Task<> _syncNow();
    [[nodiscard]] QCoro::Task<> _setReminders(bool on);
    [[nodiscard]] QCoro::Task<> _showTour();

signals:
    void changed();
    // The page opens the time picker in a dialog at this time ("HH:mm").
    void timePickerRequested(const QString& time);
    void currencySheetRequested();
    void walletSheetRequested();

private:
    void begin() override;
    void rebuild() override { emit changed(); }
    void askBiometrics();
    void toast(const QString& text) const;

    SyncChipModel* chip_ = nullptr;
    bool biometrics_ = false;
    quint64 biometricsAsk_ = 0;
};

} // namespace elmaro
