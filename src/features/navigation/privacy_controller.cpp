/*
 * Keeps the hide switch in memory after one read at construction; toggle() flips that copy and
 * saves it.
 */
#include "features/navigation/privacy_controller.h"

namespace elmaro {

PrivacyController::PrivacyController(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences), hidden_(preferences.getBool(key).value_or(false)) {}

void PrivacyController::toggle() {
    hidden_ = !hidden_;
    emit hiddenChanged();
    preferences_.setBool(key, hidden_);
}

} // namespace elmaro
