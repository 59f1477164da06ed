#include "data/auth/me_provider.h"

#include "data/auth/auth_controller.h"

namespace elmaro {

MeProvider::MeProvider(const AuthController& auth, QObject* parent) : QObject(parent), auth_(auth) {
    connect(&auth, &AuthController::changed, this, &MeProvider::follow);
    follow();
}

void MeProvider::follow() {
    std::optional<Me> next;
    if (const auto* in = std::get_if<SignedIn>(&auth_.state())) next = in->me;
    if (next == me_) return;
    me_ = std::move(next);
    emit changed();
}

} // namespace elmaro
