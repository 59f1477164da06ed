#pragma once
// The desktop's notifications as the reminders use them: set up once, then one notification per fixed id,
// shown at a moment (a new one under an id replaces the earlier one), cancelled by id or all at once.
// The application's is the freedesktop service on the session bus; tests give a fake.

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace elmaro {

// Why the service cannot be set up or cannot plan a notification; the text names the cause only.
class NotificationError : public std::runtime_error {
public:
    explicit NotificationError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Throws NotificationError when the service cannot be reached.
    virtual void init() = 0;
    // Shows title and body at `at` (any time spec) under `id`, replacing what the id planned or showed.
    // Throws NotificationError when it cannot be planned.
    virtual void schedule(int id, const QString& title, const QString& body, const QDateTime& at) = 0;
    // Stops what the id planned and closes what it shows.
    virtual void cancel(int id) = 0;
    virtual void cancelAll() = 0;
    // The platform's answer to a permission request; none where the platform asks nothing.
    virtual std::optional<bool> requestPermission() { return std::nullopt; }
};

} // namespace elmaro
