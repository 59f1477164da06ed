#pragma once
// The app lock's state and its rules: on from the "biometric_lock" preference, locked at start when on,
// locked again after more than a minute away (measured on the boot-time clock), unlocked by one check.
// A window left in the background locks once the minute has passed there, not only when it comes back.

#include "core/config/preferences.h"
#include "core/utils/boot_clock.h"
#include "core/utils/timer_source.h"
#include "features/security/app_lock_state.h"
#include "features/security/biometrics.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace elmaro {

class AppLockController : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("biometric_lock");
    static inline const QString offeredKey = QStringLiteral("biometric_offered");
    static constexpr std::chrono::microseconds awayLimit{60'000'000};

    AppLockController(Preferences& preferences, Biometrics& biometrics, std::shared_ptr<const BootClock> clock,
                      TimerSource& timers, QObject* parent = nullptr);

    const AppLockState& state() const { return state_; }
    Biometrics& biometrics() { return biometrics_; }
    Preferences& preferences() { return preferences_; }

    [[nodiscard]] QCoro::Task<> unlock();
    void paused();
    void resumed();
    // None on success, else the text to show.
    [[nodiscard]] QCoro::Task<std::optional<QString>> setEnabled(bool enabled);
    void reset();
    // Locked at once, whether the lock is on or not, until the next successful unlock.
    void lockNow();

signals:
    void changed();

private:
    void set(AppLockState next);
    std::chrono::microseconds away() const;
    void awayTimeout();

    Preferences& preferences_;
    Biometrics& biometrics_;
    std::shared_ptr<const BootClock> clock_;
    AppLockState state_;
    std::optional<std::chrono::microseconds> pausedAt_;
    Timer* awayTimer_ = nullptr;
};

} // namespace elmaro
