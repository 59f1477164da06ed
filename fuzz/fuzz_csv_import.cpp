// Another app's transactions CSV through the whole import against a small account: decoding the bytes,
// the tokeniser and the rows' records never crash; every record it makes is an object with a text id,
// and every transaction's amount is finite and not zero.

#include "data/exchange/data_exchange.h"
#include "data/models/kind.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
class StillClock final : public elmaro::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::LocalTime); }
};

const elmaro::DataSet& account() {
    static const elmaro::DataSet::Ptr set = [] {
        std::vector<elmaro::StoredRecord> rows;
        rows.push_back({elmaro::Kind::wallets, elmaro::Record::fromJson({{"syncId", "w1"}, {"name", "Cash"}}),
                        QString(), false, false});
        rows.push_back({elmaro::Kind::categories,
                        elmaro::Record::fromJson({{"syncId", "c1"}, {"name", "Food"}, {"type", "Expense"}}), QString(),
                        false, false});
        return elmaro::DataSet::fromRecords(std::move(rows), std::make_shared<StillClock>());
    }();
    return *set;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const elmaro::DecodedText text = elmaro::DataExchange::decodeText(bytes);
    try {
        const elmaro::CsvImport got = elmaro::DataExchange::_fromMoneyLoverCsv(text.text, account());
        for (const elmaro::RecordChange& c : got.saves) {
            if (c.data.syncIdString().isEmpty()) std::abort();
            if (c.kind == elmaro::Kind::transactions) {
                const double amount = c.data.field("amount").number;
                if (!std::isfinite(amount) || amount == 0) std::abort();
            }
        }
        if (got.skipped < 0) std::abort();
    } catch (const elmaro::ExchangeFormatError&) {
    }
    return 0;
}
