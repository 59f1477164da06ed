#pragma once
// The server's public app information (the support page's texts and addresses, the store page), read
// without a token for every user, the demo included, and the rating, which on the desktop has no review
// prompt and always hands the store page to the system.

#include <QHash>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace elmaro {

class AppServices;

// Texts by key; a key that was absent, null or an empty text is not in it.
struct AppInfo {
    QHash<QString, QString> values;

    std::optional<QString> text(const QString& key) const;
    // Any failure at all (no connection, an error status, a broken answer) gives the empty map.
    [[nodiscard]] static QCoro::Task<AppInfo> load(const AppServices& services);
    // The store address built in, from the build settings.
    static QString builtInStoreUrl();
};

// The rating: "playStoreUrl" of the app information, else the built-in store address, opened in an
// outside application; a failure to open it raises (it goes to the error reporter).
[[nodiscard]] QCoro::Task<> rateApp(const AppServices& services);
// Opens the address in an outside application; raises when the system refuses it.
void openOutside(const QUrl& address);
// An address the server sent (the donation link, the store page) goes to the web browser only: any
// scheme but http and https is ignored with a warning that names the scheme and nothing else of it.
[[nodiscard]] QCoro::Task<> openServerAddress(QUrl address);
// The same as a task, so a refusal reaches the error reporter when the task is detached.
[[nodiscard]] QCoro::Task<> openOutsideTask(QUrl address);

} // namespace elmaro
