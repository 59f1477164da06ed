/*
 * Keeps a settings value in memory beside the preferences store. Construction fills it through
 * build(); each setter writes the store first and then passes a changed copy to setState(), so
 * listeners to changed() find both up to date. The signed-out record bypasses that value and is
 * read from the store each time.
 */
#include "core/config/app_settings_controller.h"

namespace elmaro {

namespace {
const QString themeModeKey = QStringLiteral("theme_mode");
const QString lastUserNameKey = QStringLiteral("last_user_name");
const QString signedOutKey = QStringLiteral("signed_out");
} // namespace

AppSettingsController::AppSettingsController(Preferences& prefs, QString defaultUrl, QObject* parent)
    : QObject(parent), _prefs(prefs), defaultUrl_(std::move(defaultUrl)) {
    state_ = build();
}

AppSettings AppSettingsController::build() const {
    AppSettings settings;
    settings.serverUrl = normalizeServerUrl(defaultUrl_, defaultUrl_);
    settings.themeMode = themeModeFromName(_prefs.getString(themeModeKey));
    settings.lastUserName = _prefs.getString(lastUserNameKey);
    return settings;
}

void AppSettingsController::setThemeMode(ThemeMode mode) {
    _prefs.setString(themeModeKey, themeModeName(mode));
    setState(state_.copyWith(std::nullopt, mode));
}

void AppSettingsController::setLastUserName(const QString& name) {
    _prefs.setString(lastUserNameKey, name);
    setState(state_.copyWith(name));
}

bool AppSettingsController::signedOut() const {
    return _prefs.getBool(signedOutKey).value_or(false);
}

void AppSettingsController::setSignedOut(bool on) {
    if (on) {
        // Signed in is stored as no entry at all, which signedOut() reads as false.
        _prefs.setBool(signedOutKey, true);
    } else if (signedOut()) {
        _prefs.remove(signedOutKey);
    }
}

void AppSettingsController::setState(AppSettings next) {
    // Setting the value already held emits nothing.
    if (next == state_) return;
    state_ = std::move(next);
    emit changed();
}

} // namespace elmaro
