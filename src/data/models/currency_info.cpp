/*
 * Converts a currency to and from a JSON object, using the same five keys both ways.
 */
#include "data/models/currency_info.h"

#include "core/json/json_read.h"

namespace elmaro {

CurrencyInfo CurrencyInfo::fromJson(const OrderedJson& map) {
    const JsonRead r(map);
    // The values fill the struct by position, so their order must follow its members. The rate
    // falls back to 1.0.
    return {r.str("code"), r.str("symbol"), r.str("name"), r.number("rate", 1.0), r.flag("base")};
}

OrderedJson CurrencyInfo::toJson() const {
    OrderedJson j = OrderedJson::object();
    j["code"] = code.toStdString();
    j["symbol"] = symbol.toStdString();
    j["name"] = name.toStdString();
    j["rate"] = rate;
    j["base"] = base;
    return j;
}

} // namespace elmaro
