/*
 * Maps an owner's key to a file name and hands out one shared handle per path once the owner
 * recorded in the file matches. Both public opens go through openFor, which tries numbered names
 * in turn. The path map links the calls: release drops its strong handle, while the weak one lets
 * a later open find a file still in use.
 */
#include "data/local/local_db_factory.h"

#include "data/local/store_error.h"

#include <QDir>
#include <QStandardPaths>

namespace elmaro {

namespace {

// The n-th file an owner may use: the plain name first, then names with ".n", which no key can produce
// since "." is never left in a key.
QString candidate(const QString& key, int n) {
    QString name = LocalDbFactory::fileName(key);
    // The number goes in before the three characters of ".db": key "demo" with n = 2 gives
    // "kivora_demo.2.db".
    if (n > 1) name.insert(name.size() - 3, QLatin1Char('.') + QString::number(n));
    return name;
}

} // namespace

LocalDbFactory::LocalDbFactory(QString documentsFolder) : folder_(std::move(documentsFolder)) {}

LocalDbFactory::~LocalDbFactory() {
    for (const auto& [path, entry] : open_)
        if (entry.held && entry.held.use_count() > 1)
            entry.held->checkpoint(); // a file held by nobody else is closed, and so written back
}

void LocalDbFactory::release(const std::shared_ptr<LocalDb>& db) {
    if (!db) return;
    for (auto& [path, entry] : open_)
        if (entry.held == db) entry.held.reset();
}

QString LocalDbFactory::platformDocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString LocalDbFactory::fileName(const QString& key) {
    QString safe;
    for (const char32_t c : key.toUcs4()) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        safe += keep ? QChar(static_cast<char16_t>(c)) : QLatin1Char('_');
    }
    return QStringLiteral("kivora_") + safe + QStringLiteral(".db");
}

QCoro::Task<std::shared_ptr<LocalDb>> LocalDbFactory::open(QString key) {
    QString owner = QStringLiteral("account:") + key;
    return openFor(std::move(key), std::move(owner));
}

QCoro::Task<std::shared_ptr<LocalDb>> LocalDbFactory::openDemo() {
    return openFor(QStringLiteral("demo"), LocalDb::demoOwner);
}

QCoro::Task<std::shared_ptr<LocalDb>> LocalDbFactory::openFor(QString key, QString owner) {
    if (folder_.isEmpty()) throw StoreError("The documents folder could not be found");
    for (int n = 1; n <= 1000; ++n) {
        const QString path = QDir(folder_).filePath(candidate(key, n));
        Entry& entry = open_[path];
        // A released file that something still holds is taken back here, without asking for its
        // lock again.
        if (!entry.held) entry.held = entry.known.lock();
        if (!entry.held) {
            LocalDb::createPrivateFolder(folder_);
            auto slot = std::make_shared<LockSlot>();
            slot->lock = FileLock::tryTake(path + QStringLiteral(".lock"));
            if (!slot->lock) throw StoreError::openElsewhere();
            entry.lock = slot;
            // The callback holds the slot weakly, so the map entry stays its owner and erasing the
            // entry lets the lock go even if the database never closes.
            entry.held = std::make_shared<LocalDb>(path, owner, [weak = std::weak_ptr<LockSlot>(slot)] {
                if (const auto s = weak.lock()) {
                    const std::lock_guard<std::mutex> hold(s->mutex);
                    s->lock.reset();
                }
            });
            entry.known = entry.held;
        }
        const std::shared_ptr<LocalDb> db = entry.held;
        QString found;
        try {
            found = co_await db->ready();
        } catch (...) {
            // The map may have changed during the wait, so the entry is looked up anew and erased
            // only if it still holds this handle.
            const auto it = open_.find(path);
            if (it != open_.end() && it->second.held == db) open_.erase(it);
            throw;
        }
        // Another owner's file stays in the map and the next name is tried: account "demo" wants
        // "account:demo", so a file recording "demo" sends it on to n = 2.
        if (found == owner) co_return db;
    }
    throw StoreError("No free file name for the local database");
}

} // namespace elmaro
