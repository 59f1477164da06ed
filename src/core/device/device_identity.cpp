/*
 * Supplies the stored installation id and the operating system's name, chosen at compile time for
 * three platforms and asked of Qt on others.
 */
#include "core/device/device_identity.h"

#include "core/utils/ids.h"

#include <QSysInfo>

namespace elmaro {

DeviceIdentity DeviceIdentity::init(Preferences& store) {
    const QString key = QStringLiteral("device_id");
    QString id = store.getString(key).value_or(QString());
    if (id.isEmpty()) {
        id = newSyncId();
        // Stored as soon as it is made, so that a later start can read the same id.
        store.setString(key, id);
    }
    return DeviceIdentity(id);
}

QString DeviceIdentity::osName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType().toLower();
#endif
}

QString DeviceIdentity::name() {
    QString os = osName();
    if (!os.isEmpty()) os[0] = os[0].toUpper();
    return os + QStringLiteral(" phone");
}

} // namespace elmaro
