/*
 * Plans and cancels the two reminders through the notification service, each under its own fixed
 * id. onAppOpened clears both and plans the daily one again; onAppPaused adds the SMS one if texts
 * wait. Both go through init() first, which reaches the service once and remembers success in
 * ready_.
 */
#include "core/notifications/reminders.h"

#include <QDebug>
#include <QStringList>

namespace elmaro {

Reminders::Reminders(RemindersParts parts) : parts_(std::move(parts)) {}

// Reminders count as on until the preference is stored as false.
bool Reminders::enabled(const Preferences& prefs) { return prefs.getBool(enabledKey).value_or(true); }

void Reminders::log(const QString& line) const {
    if (parts_.log)
        parts_.log(line);
    else
        qDebug().noquote() << line;
}

bool Reminders::init() {
    if (ready_) return true;
    try {
        // Thrown inside the try, so a missing service is logged and reported like one that fails
        // to start.
        if (!parts_.service) throw NotificationError(QStringLiteral("no notification service"));
        parts_.service->init();
        ready_ = true;
    } catch (const std::exception& e) {
        log(QStringLiteral("Reminders unavailable: ") + QString::fromStdString(e.what()));
    }
    return ready_;
}

// "7:5" gives 07:05, "25:10" gives 20:10 and an empty text gives 20:00; anything after a second
// colon is ignored.
QDateTime Reminders::dailyMoment(const QString& time) const {
    const QStringList parts = time.split(u':');
    bool ok = false;
    int hour = parts.value(0).toInt(&ok);
    if (!ok || hour < 0 || hour > 23) hour = 20;
    int minute = 0;
    if (parts.size() > 1) {
        minute = parts.at(1).toInt(&ok);
        if (!ok || minute < 0 || minute > 59) minute = 0;
    }
    // The day is tomorrow even if the time is still ahead today: opened at 08:00 with "20:00", it
    // aims at 20:00 the next day.
    return QDateTime(parts_.clock->today().addDays(1), QTime(hour, minute), Qt::LocalTime);
}

QString Reminders::smsText(int pending) {
    return QString::number(pending) + QStringLiteral(" money message") + (pending == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" to review");
}

QDateTime Reminders::_at(const QDateTime& local) { return local.toUTC(); }

void Reminders::onAppOpened(const Preferences& prefs, const QString& time) {
    if (!init()) return;
    // Cancelling comes before the enabled check, so reminders planned earlier also go once the
    // user has switched them off.
    parts_.service->cancel(dailyId);
    parts_.service->cancel(smsId);
    if (!enabled(prefs)) return;
    try {
        parts_.service->schedule(dailyId, dailyTitle, dailyText, _at(dailyMoment(time)));
    } catch (const std::exception& e) {
        log(QStringLiteral("Could not schedule the daily reminder: ") + QString::fromStdString(e.what()));
    }
}

void Reminders::onAppPaused(int pending, const Preferences& prefs) {
    if (!init()) return;
    if (!enabled(prefs) || pending <= 0) return;
    try {
        // 7200 seconds are the two hours; left at 22:30, the reminder comes at 00:30.
        parts_.service->schedule(smsId, smsTitle, smsText(pending), _at(parts_.clock->now().addSecs(7200)));
    } catch (const std::exception& e) {
        log(QStringLiteral("Could not schedule the SMS reminder: ") + QString::fromStdString(e.what()));
    }
}

void Reminders::cancelAll() {
    // Checks ready_ instead of calling init(), so cancelling never starts the service.
    if (ready_) parts_.service->cancelAll();
}

bool Reminders::requestPermission() {
    if (!init()) return false;
    // A platform that asks nothing gives no answer, which counts as permission granted.
    return parts_.service->requestPermission().value_or(true);
}

} // namespace elmaro
