#pragma once
// The two reminders the desktop shows: the daily one at the user's chosen time (planned for tomorrow on
// every opening) and the SMS one two hours after the application was left with texts waiting. One object
// of the composition root over the notification service; no error leaves it: failures go to the debug log
// and the reminders simply do not fire. Until the service is set up, every call but requestPermission
// (false) does nothing, and each call tries the set-up again.

#include "core/config/preferences.h"
#include "core/notifications/notification_service.h"
#include "core/utils/clock.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace elmaro {

struct RemindersParts {
    std::shared_ptr<NotificationService> service; // none: reminders are unavailable
    std::shared_ptr<const Clock> clock;
    std::function<void(const QString&)> log = {}; // the debug log; qDebug when not given
};

class Reminders {
public:
    static inline const QString enabledKey = QStringLiteral("reminders_enabled");
    static constexpr int dailyId = 1;
    static constexpr int smsId = 2;
    static inline const QString dailyTitle = QStringLiteral("Elmaro");
    static inline const QString dailyText = QStringLiteral("Time to note today's spending.");
    static inline const QString smsTitle = QStringLiteral("Texts to review");

    explicit Reminders(RemindersParts parts);

    static bool enabled(const Preferences& prefs);
    // Sets the service up once; true when ready.
    bool init();
    bool ready() const { return ready_; }
    // Cancels both reminders and, when enabled, plans the daily one for tomorrow at the time ("HH:mm";
    // an hour that is not a number or outside 0-23 reads as 20, a minute missing, not a number or outside
    // 0-59 as 0).
    void onAppOpened(const Preferences& prefs, const QString& time);
    // Plans the SMS reminder in two hours when enabled and texts wait.
    void onAppPaused(int pending, const Preferences& prefs);
    void cancelAll();
    bool requestPermission();

    // The moment the daily reminder aims at for a time text, from the clock's today.
    QDateTime dailyMoment(const QString& time) const;
    static QString smsText(int pending);
    // The same instant in UTC, as the service takes it.
    static QDateTime _at(const QDateTime& local);
    NotificationService* _plugin() const { return parts_.service.get(); }

private:
    void log(const QString& line) const;

    RemindersParts parts_;
    bool ready_ = false;
};

} // namespace elmaro
