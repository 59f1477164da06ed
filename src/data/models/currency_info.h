#pragma once
// One currency of the server's lookups, with its rate in units of the base currency.

#include "core/json/record.h"

#include <QString>

namespace elmaro {

struct CurrencyInfo {
    QString code;
    QString symbol;
    QString name;
    double rate = 1.0;
    bool base = false;

    static CurrencyInfo fromJson(const OrderedJson& map);
    OrderedJson toJson() const;
    bool operator==(const CurrencyInfo&) const = default;
};

} // namespace elmaro
