/*
 * Turns the statistics answer into display values in two steps: read copies the counts out of the
 * JSON, and tiles formats the stored numbers when asked. The section objects come from objectOf
 * and the numbers from countOf, so a missing section passes through as an empty object and its
 * counts become 0 without further checks here.
 */
#include "features/admin/admin_stats.h"

#include "core/json/json_read.h"
#include "features/admin/admin_api.h"
#include "features/admin/admin_statuses.h"
#include "features/theme/app_colors.h"

namespace elmaro::admin {

namespace {
QString num(qint64 n) { return QString::number(n); }
} // namespace

// Formats the user and session counts into texts; new7 = 4 and new30 = 12 give "4 / 12". The order
// of the entries is the order of the tiles.
QList<StatTile> AdminStats::tiles() const {
    return {
        {QStringLiteral("Users"), num(total),
         num(admins) + QStringLiteral(" admin · ") + num(withGoogle) + QStringLiteral(" Google"),
         QStringLiteral("group"), QColor(AppColors::brand)},
        {QStringLiteral("New 7 / 30 days"), num(new7) + QStringLiteral(" / ") + num(new30), {},
         QStringLiteral("person_add"), QColor(AppColors::blue)},
        {QStringLiteral("Active today"), num(active1), num(active7) + QStringLiteral(" this week"),
         QStringLiteral("bolt"), QColor(AppColors::orange)},
        {QStringLiteral("Sessions 24 h"), num(mobile24h) + QStringLiteral(" / ") + num(web24h),
         QStringLiteral("phone / web"), QStringLiteral("devices"), QColor(AppColors::deepTeal)},
    };
}

AdminStats AdminStats::read(const OrderedJson& answer) {
    AdminStats s;
    const OrderedJson users = objectOf(answer, "users");
    s.total = countOf(users, "total");
    s.admins = countOf(users, "admins");
    s.withGoogle = countOf(users, "withGoogle");
    s.new7 = countOf(users, "new7");
    s.new30 = countOf(users, "new30");
    s.active1 = countOf(users, "active1");
    s.active7 = countOf(users, "active7");
    const OrderedJson sessions = objectOf(answer, "sessions");
    s.mobile24h = countOf(sessions, "mobile24h");
    s.web24h = countOf(sessions, "web24h");

    // An object without a count still adds a 0 and so keeps its day, while an entry that is no
    // object adds nothing: [{"count": 3}, {}, 5] gives 3, 0.
    if (const OrderedJson* days = JsonRead(users).value("signups"); days && days->is_array())
        for (const OrderedJson& day : *days)
            if (day.is_object()) s.signups << countOf(day, "count");

    // The loop follows accountStatuses, not the keys of the answer. A status the answer leaves out
    // still gets a row with 0, and a key outside that list gets no row, so the rows may add up to
    // less than the total.
    const OrderedJson byStatus = objectOf(users, "byStatus");
    for (const AccountStatus& status : accountStatuses())
        s.byStatus << CountRow{status.statsLabel, countOf(byStatus, status.key.toStdString()), status.dot};

    const OrderedJson data = objectOf(answer, "data");
    // Pairs of answer key and row label, in display order; countOf matches the key exactly,
    // including its case.
    static const std::pair<const char*, const char*> records[] = {
        {"transactions", "Transactions"}, {"transactions30", "Transactions (30 d)"}, {"wallets", "Wallets"},
        {"budgets", "Budgets"},           {"goals", "Goals"},                        {"smsMessages", "SMS read"}};
    for (const auto& [key, label] : records) s.data << CountRow{QString::fromLatin1(label), countOf(data, key), {}};
    return s;
}

} // namespace elmaro::admin
