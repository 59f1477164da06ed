#pragma once
// Holds the AppSettings value read from the preferences store and writes the user's changes back.

#include "core/config/app_settings.h"
#include "core/config/preferences.h"
#include "core/config/server_url.h"

#include <QObject>

namespace elmaro {

class AppSettingsController : public QObject {
    Q_OBJECT
public:
    // The store must outlive the controller.
    explicit AppSettingsController(Preferences& prefs, QString defaultUrl = defaultServerUrl(),
                                   QObject* parent = nullptr);

    const AppSettings& state() const { return state_; }
    // The settings as the store holds them now.
    AppSettings build() const;

    void setThemeMode(ThemeMode mode);
    void setLastUserName(const QString& name);

    // The device's own record that the user signed out: the restore at start honours it even when the
    // credential store kept the session, and the next successful sign-in clears it.
    bool signedOut() const;
    void setSignedOut(bool on);

signals:
    void changed();

private:
    void setState(AppSettings next);

    Preferences& _prefs;
    QString defaultUrl_;
    AppSettings state_;
};

} // namespace elmaro
