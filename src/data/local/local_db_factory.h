#pragma once
// Opens account files in the documents folder and keeps each one open: opening a file again gives the
// handle already open. Each file records its owner, so two accounts whose keys read alike on disk (or an
// account whose key is "demo", and the demo) never share a file: the later owner gets a file of its own.
// One process at a time opens a file: the lock file beside it ("<file>.lock") is taken before the file is
// opened and held until the file closes, once it was let go of here (`release`) and nothing else holds it;
// while another process holds it, the open raises StoreError::openElsewhere and opens nothing.

#include "data/local/file_lock.h"
#include "data/local/local_db.h"

#include <QCoroTask>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace elmaro {

class LocalDbFactory {
public:
    // `documentsFolder` is created when missing; empty means the platform reported none.
    explicit LocalDbFactory(QString documentsFolder);
    // Writes back the journal of every file it opened: a task still waiting when the application ends
    // may hold its file for ever, and the file alone must then hold every change.
    ~LocalDbFactory();
    LocalDbFactory(const LocalDbFactory&) = delete;
    LocalDbFactory& operator=(const LocalDbFactory&) = delete;

    // The folder the files are in; empty when the platform reported none.
    const QString& folder() const { return folder_; }
    // The user's documents folder as the platform reports it.
    static QString platformDocumentsFolder();
    // "kivora_" + the key with every character outside A-Z, a-z, 0-9, "_" and "-" made "_" + ".db".
    static QString fileName(const QString& key);

    // The file of an account; `key` is its user id, else its lower-cased sign-in name.
    [[nodiscard]] QCoro::Task<std::shared_ptr<LocalDb>> open(QString key);
    // The demo's file (key "demo").
    [[nodiscard]] QCoro::Task<std::shared_ptr<LocalDb>> openDemo();
    // Keeps `db` open no longer than its other holders do (its file and lock go with the last of them); an
    // open of the same file before then gives it back.
    void release(const std::shared_ptr<LocalDb>& db);

private:
    QCoro::Task<std::shared_ptr<LocalDb>> openFor(QString key, QString owner);

    // The lock of an open file: let go of when the file closes or the factory goes, whichever comes first
    // (a task that never ends may hold a file for ever).
    struct LockSlot {
        std::mutex mutex;
        std::unique_ptr<FileLock> lock;
    };
    struct Entry {
        std::shared_ptr<LocalDb> held; // none once released
        std::weak_ptr<LocalDb> known;  // while anything holds it
        std::shared_ptr<LockSlot> lock;
    };
    QString folder_;
    std::map<QString, Entry> open_; // by path
};

} // namespace elmaro
