#include "core/config/settings_preferences.h"

namespace elmaro {

SettingsPreferences::SettingsPreferences() = default;

SettingsPreferences::SettingsPreferences(const QString& iniPath) : settings_(iniPath, QSettings::IniFormat) {}

std::optional<QString> SettingsPreferences::getString(const QString& key) const {
    const QVariant v = settings_.value(key);
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::optional<bool> SettingsPreferences::getBool(const QString& key) const {
    const QVariant v = settings_.value(key);
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // INI files keep every value as text.
    const QString text = v.toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return std::nullopt;
}

void SettingsPreferences::setString(const QString& key, const QString& value) {
    settings_.setValue(key, value);
    settings_.sync();
}

void SettingsPreferences::setBool(const QString& key, bool value) {
    settings_.setValue(key, value);
    settings_.sync();
}

void SettingsPreferences::remove(const QString& key) {
    settings_.remove(key);
    settings_.sync();
}

} // namespace elmaro
