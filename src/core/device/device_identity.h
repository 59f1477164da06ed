#pragma once
// The per-installation id and the device name that every server request carries in its headers.
// A plain value built once at start-up and handed to whoever builds clients.

#include "core/config/preferences.h"

#include <QString>

namespace elmaro {

class DeviceIdentity {
public:
    DeviceIdentity() = default; // no id known yet: requests go without "X-Device-Id"
    explicit DeviceIdentity(QString id) : id_(std::move(id)) {}

    // Reads "device_id", storing a fresh record id first when it is missing or empty.
    static DeviceIdentity init(Preferences& store);

    const QString& id() const { return id_; }
    // The operating system's name with a capital first letter, then " phone" ("Linux phone").
    static QString name();
    // The operating system's name in lower case ("linux", "windows", "macos").
    static QString osName();

private:
    QString id_;
};

} // namespace elmaro
