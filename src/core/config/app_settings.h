#pragma once
// The device-local settings: the server's base address, the theme mode and the last sign-in name.

#include <QString>
#include <optional>

namespace elmaro {

enum class ThemeMode { system, light, dark };

// The mode's name as stored under "theme_mode".
QString themeModeName(ThemeMode mode);
// The mode whose name equals the text exactly; system for anything else or none.
ThemeMode themeModeFromName(const std::optional<QString>& name);

struct AppSettings {
    QString serverUrl;
    ThemeMode themeMode = ThemeMode::system;
    std::optional<QString> lastUserName;

    // Replaces the fields that are given; neither can be set back to none through it.
    AppSettings copyWith(std::optional<QString> lastUserName = std::nullopt,
                         std::optional<ThemeMode> themeMode = std::nullopt) const;

    bool operator==(const AppSettings&) const = default;
};

} // namespace elmaro
