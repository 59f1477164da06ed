// The start-up benchmark's account (bench/startup.sh): a generated demo account of N transactions in a
// documents folder, and the demo session in the credential store, so that the next start of the
// application restores it as it would restore a user's own.

#include "core/auth/keychain_store.h"
#include "core/auth/session_storage.h"
#include "data/local/local_db_factory.h"
#include "generator/account_generator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <cstdio>

using namespace elmaro;

namespace {
// QCoro's waitFor does not return from a task that throws: the failure comes back as a flag.
QCoro::Task<bool> storeDemoSession(SessionStorage& storage) {
    try {
        auto writing = storage.write(Session::demo());
        co_await writing;
        co_return true;
    } catch (...) {
        co_return false;
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <documents folder> <transactions>\n", argv[0]);
        return 2;
    }
    LocalDbFactory databases(QString::fromLocal8Bit(argv[1]));
    bench::AccountShape shape;
    shape.transactions = QByteArray(argv[2]).toInt();
    {
        std::shared_ptr<LocalDb> db = QCoro::waitFor(databases.openDemo());
        bench::writeAccount(*db, shape);
        db->checkpoint();
    }
    KeychainStore keychain;
    SessionStorage storage(keychain);
    if (!QCoro::waitFor(storeDemoSession(storage))) {
        std::fprintf(stderr, "startup_account: the credential store refused the demo session\n");
        return 1;
    }
    return 0;
}
