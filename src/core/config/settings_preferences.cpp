#include "core/config/settings_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace elmaro {

namespace {

constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner;

// A missing folder is made for the user alone; with `tighten`, an existing one (the application's own) is
// made so as well.
void privateFolder(const QString& path, bool tighten) {
    if (QFileInfo::exists(path)) {
        if (tighten) QFile::setPermissions(path, ownerOnlyFolder);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
#ifdef Q_OS_UNIX
    ::mkdir(QFile::encodeName(path).constData(), 0700);
#else
    QDir().mkdir(path);
#endif
    QFile::setPermissions(path, ownerOnlyFolder);
}

// The file exists readable by its owner only before the settings write a byte into it; the settings keep
// a file's permissions when they rewrite it.
void privateFile(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
#endif
    if (QFileInfo::exists(path)) QFile::setPermissions(path, ownerOnlyFile);
}

} // namespace

SettingsPreferences::SettingsPreferences() {
    // The platform's place is the application's own folder.
    const QString path = settings_.fileName();
    privateFolder(QFileInfo(path).absolutePath(), true);
    privateFile(path);
}

SettingsPreferences::SettingsPreferences(const QString& iniPath) : settings_(iniPath, QSettings::IniFormat) {
    privateFolder(QFileInfo(iniPath).absolutePath(), false);
    privateFile(iniPath);
}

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
