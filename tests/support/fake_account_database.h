#pragma once
// An authentication state reduced to what the data controller watches: set a database (or none) and
// whether the session is the demo.

#include "data/local/local_db.h"
#include "data/store/account_database.h"

namespace elmaro::test {

class FakeAccountDatabase final : public AccountDatabase {
    Q_OBJECT
public:
    using AccountDatabase::AccountDatabase;
    std::shared_ptr<LocalDb> database() const override { return db_; }
    bool isDemo() const override { return db_ && demo_; }
    void set(std::shared_ptr<LocalDb> db, bool demo = false) {
        db_ = std::move(db);
        demo_ = demo;
        emit changed();
    }

private:
    std::shared_ptr<LocalDb> db_;
    bool demo_ = false;
};

} // namespace elmaro::test
