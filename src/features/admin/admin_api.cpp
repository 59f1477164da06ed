/*
 * Opens API clients for the console's requests and reads JSON leniently, so a caller gets a count
 * or an object whatever the answer held. objectOf yields a copy that can go straight into countOf.
 */
#include "features/admin/admin_api.h"

#include "core/json/json_read.h"
#include "data/auth/auth_controller.h"

#include <cmath>
#include <limits>

namespace elmaro::admin {

KivoraApi _api(AuthController& auth) { return auth._api(auth.token().value_or(QString())); }

qint64 _n(const OrderedJson* value) {
    if (!value) return 0;
    // is_number_integer also holds for unsigned values, so those are excluded here and capped
    // below.
    if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<qint64>();
    if (value->is_number_unsigned()) {
        const auto n = value->get<std::uint64_t>();
        return n > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                     : qint64(n);
    }
    if (!value->is_number_float()) return 0;
    // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2; a NaN or an infinity then reads 0.
    const double whole = std::trunc(value->get<double>());
    if (!std::isfinite(whole)) return 0;
    // 2^63 is exact as a double; anything at or beyond it is kept at the ends of the range.
    constexpr double limit = 9223372036854775808.0;
    if (whole >= limit) return std::numeric_limits<qint64>::max();
    // -2^63 itself fits in a qint64, hence the strict comparison here.
    if (whole < -limit) return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

qint64 countOf(const OrderedJson& map, std::string_view key) {
    if (!map.is_object()) return 0;
    const auto it = map.find(std::string(key));
    return it == map.end() ? 0 : _n(&*it);
}

OrderedJson objectOf(const OrderedJson& map, std::string_view key) {
    if (!map.is_object()) return OrderedJson::object();
    const OrderedJson* v = JsonRead(map).value(key);
    return v && v->is_object() ? *v : OrderedJson::object();
}

} // namespace elmaro::admin
