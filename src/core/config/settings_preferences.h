#pragma once
// The application's preferences store on QSettings; every write is flushed at once so that a crash
// cannot lose the device id. The file holds the last sign-in name and the device id, so it is the user's
// alone (0600) in a folder of the user's alone (0700); an older file or folder is tightened on start.

#include "core/config/preferences.h"

#include <QSettings>

namespace elmaro {

class SettingsPreferences final : public Preferences {
public:
    // The platform's usual place for the application's settings.
    SettingsPreferences();
    // An INI file at the given path (tests, portable set-ups).
    explicit SettingsPreferences(const QString& iniPath);

    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void setBool(const QString& key, bool value) override;
    void remove(const QString& key) override;

private:
    mutable QSettings settings_;
};

} // namespace elmaro
