#pragma once
// Work on the records of some rows done while an account's rows are read (LocalDb::load), by the threads
// that read their texts: those wait on the database for most of the read, so work done there is work the
// caller no longer waits for once the rows are in.

#include <QString>
#include <cstddef>

namespace elmaro {

class Record;

class RowReading {
public:
    virtual ~RowReading() = default;
    // Before the rows: how many there are to be, as counted just before (the read may bring a few more or
    // fewer). Called again when the read starts over, which discards all it was told before.
    virtual void expect(std::size_t rows) = 0;
    // On the database's thread, as each row comes: whether read() is to see its record.
    virtual bool wants(const QString& kind, bool deleted) const = 0;
    // The record of the row that came `row`-th, for each wanted row whose text is a record: from several
    // threads at once, each row at most once.
    virtual void read(std::size_t row, const Record& record) = 0;
    // After the read, in increasing order: the row that came `from`-th is the `to`-th of those loaded, as
    // the rows that could not be read are left out.
    virtual void moved(std::size_t from, std::size_t to) = 0;
};

} // namespace elmaro
