/*
 * Keeps one state value and changes it through set(), which signals only real changes. A pause
 * records the boot-time clock and, if the lock is on and open, starts a timer; the timer and the
 * resume both compare the time away with the same limit, so whichever comes first locks. unlock()
 * and setEnabled() wait for a check by Biometrics and turn its answer into the next state.
 */
#include "features/security/app_lock_controller.h"

#include <QPointer>

namespace elmaro {

AppLockController::AppLockController(Preferences& preferences, Biometrics& biometrics,
                                     std::shared_ptr<const BootClock> clock, TimerSource& timers, QObject* parent)
    : QObject(parent), preferences_(preferences), biometrics_(biometrics), clock_(std::move(clock)),
      awayTimer_(timers.create(this)) {
    const bool on = preferences_.getBool(enabledKey).value_or(false);
    state_ = AppLockState{on, on, std::nullopt};
    awayTimer_->setSingleShot(true);
    connect(awayTimer_, &Timer::timeout, this, &AppLockController::awayTimeout);
}

void AppLockController::set(AppLockState next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit changed();
}

QCoro::Task<> AppLockController::unlock() {
    QPointer<AppLockController> self(this);
    auto asking = biometrics_.authenticate(QStringLiteral("Unlock Elmaro"));
    const std::optional<QString> failure = co_await asking;
    if (!self) co_return;
    // An empty failure text matches neither branch, so a cancelled check leaves the lock and an
    // earlier error text as they were.
    if (!failure) set(AppLockState{state_.enabled, false, std::nullopt});
    else if (!failure->isEmpty()) set(AppLockState{state_.enabled, true, *failure});
}

std::chrono::microseconds AppLockController::away() const {
    return pausedAt_ ? clock_->sinceBoot() - *pausedAt_ : std::chrono::microseconds(0);
}

void AppLockController::paused() {
    // Recorded even when the lock is off or already engaged, since resumed() measures from it in
    // each case.
    pausedAt_ = clock_->sinceBoot();
    if (!state_.enabled || state_.locked) return;
    // The limit must be exceeded, not just reached, hence the extra millisecond: 60,000,000
    // microseconds become 60,001 ms.
    awayTimer_->setInterval(std::chrono::ceil<std::chrono::milliseconds>(awayLimit) + std::chrono::milliseconds(1));
    awayTimer_->start();
}

void AppLockController::awayTimeout() {
    if (!pausedAt_ || !state_.enabled || state_.locked) return;
    const auto gone = away();
    if (gone > awayLimit) {
        set(AppLockState{true, true, std::nullopt});
        return;
    }
    // The timer ran ahead of the boot-time clock: wait for the rest.
    awayTimer_->setInterval(std::chrono::ceil<std::chrono::milliseconds>(awayLimit - gone) +
                            std::chrono::milliseconds(1));
    // With 59,400,000 microseconds gone, 600,000 remain and the timer is set to 601 ms. At exactly
    // the limit nothing remains and it waits 1 ms more.
    awayTimer_->start();
}

void AppLockController::resumed() {
    // Measured before pausedAt_ is cleared, as away() gives zero without it. A resume with no
    // pause before it therefore never locks.
    const auto gone = away();
    pausedAt_.reset();
    awayTimer_->stop();
    if (state_.enabled && gone > awayLimit) set(AppLockState{true, true, std::nullopt});
}

QCoro::Task<std::optional<QString>> AppLockController::setEnabled(bool enabled) {
    QPointer<AppLockController> self(this);
    if (enabled) {
        auto asking = biometrics_.authenticate(QStringLiteral("Confirm to use this computer's password for Elmaro"));
        const std::optional<QString> failure = co_await asking;
        // Switching on needs a passed check, and a silent failure gets a text here because the
        // caller shows what it receives. Switching off skips the check.
        if (failure) co_return failure->isEmpty() ? QStringLiteral("Cancelled.") : *failure;
        if (!self) co_return std::nullopt;
    }
    // Reached only after a passed check or when switching off; both leave the application
    // unlocked, so switching on takes effect from the next time away.
    preferences_.setBool(enabledKey, enabled);
    set(AppLockState{enabled, false, std::nullopt});
    co_return std::nullopt;
}

void AppLockController::reset() { set(AppLockState{state_.enabled, false, std::nullopt}); }

void AppLockController::lockNow() { set(AppLockState{state_.enabled, true, std::nullopt}); }

} // namespace elmaro
