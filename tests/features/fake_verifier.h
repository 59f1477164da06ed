#pragma once
// The user verification of the tests: availability as set, and checks answered from a script (success
// when it is empty). A check can be held open until the test releases it, and it can ask the lock's own
// password prompt and compare the typed text with a password the test chose.

#include "features/security/password_prompt.h"
#include "features/security/user_verifier.h"

#include <QPointer>
#include <deque>
#include <optional>
#include <stdexcept>

namespace elmaro::test {

class FakeVerifier : public UserVerifier {
public:
    bool biometric = false;
    bool supported = false;
    bool failAvailability = false;
    std::deque<VerifyOutcome> outcomes;
    std::optional<std::string> failure; // the next check throws this
    bool hold = false;
    int asked = 0;
    QStringList reasons;
    // With a prompt, each check asks it: a cancel is a cancel, the password a success, else not recognised.
    QPointer<PasswordPrompt> prompt;
    QString password;

    QCoro::Task<bool> canCheckBiometrics() override {
        if (failAvailability) throw std::runtime_error("no answer");
        co_return biometric;
    }
    QCoro::Task<bool> deviceSupported() override {
        if (failAvailability) throw std::runtime_error("no answer");
        co_return supported;
    }
    QCoro::Task<VerifyOutcome> verify(QString reason) override {
        ++asked;
        reasons << reason;
        if (prompt) {
            auto asking = prompt->ask(reason);
            const std::optional<QString> typed = co_await asking;
            if (!typed) co_return VerifyOutcome{VerifyFailure::cancelled, {}, {}};
            co_return *typed == password ? VerifyOutcome{} : VerifyOutcome{VerifyFailure::notRecognised, {}, {}};
        }
        if (hold) {
            auto held = held_.ask(reason);
            co_await held;
        }
        if (failure) {
            const std::string text = *failure;
            failure.reset();
            throw std::runtime_error(text);
        }
        if (outcomes.empty()) co_return VerifyOutcome{};
        const VerifyOutcome next = outcomes.front();
        outcomes.pop_front();
        co_return next;
    }
    bool holding() const { return held_.isOpen(); }
    void release() {
        hold = false;
        held_.submit(QString());
    }

private:
    PasswordPrompt held_; // a held check waits for its answer
};

} // namespace elmaro::test
