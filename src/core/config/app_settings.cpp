/*
 * Converts theme modes to and from their stored names and makes changed copies of the settings.
 * themeModeFromName() compares against themeModeName(), so the spellings exist in one place.
 */
#include "core/config/app_settings.h"

namespace elmaro {

QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        // Leaves the switch for the final return, which also answers for a value outside the enum.
        break;
    }
    return QStringLiteral("system");
}

// Case counts: "dark" gives dark, "Dark" gives system.
ThemeMode themeModeFromName(const std::optional<QString>& name) {
    if (!name) return ThemeMode::system;
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        if (themeModeName(mode) == *name) return mode;
    return ThemeMode::system;
}

AppSettings AppSettings::copyWith(std::optional<QString> newLastUserName,
                                  std::optional<ThemeMode> newThemeMode) const {
    AppSettings next = *this;
    if (newLastUserName) next.lastUserName = std::move(newLastUserName);
    if (newThemeMode) next.themeMode = *newThemeMode;
    return next;
}

} // namespace elmaro
