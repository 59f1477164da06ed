/*
 * Holds the one table of account statuses that the statistics rows, the filter chips and the user
 * cards draw on. Its order is the order in which rows and chips appear.
 */
#include "features/admin/admin_statuses.h"

#include "features/theme/app_colors.h"

namespace elmaro::admin {

const QList<AccountStatus>& accountStatuses() {
    // Built on the first call and then shared, so the returned reference stays valid between
    // calls.
    static const QList<AccountStatus> statuses{
        {QStringLiteral("active"), QStringLiteral("Active"), QStringLiteral("Active"), QColor(AppColors::brand)},
        {QStringLiteral("unverified"), QStringLiteral("Email not confirmed"), QStringLiteral("Unverified"),
         QColor(AppColors::amber)},
        {QStringLiteral("deletion_pending"), QStringLiteral("Deletion pending"), QStringLiteral("Deleting"),
         QColor(AppColors::orange)},
        {QStringLiteral("deleted"), QStringLiteral("Deleted"), QStringLiteral("Deleted"), QColor(0xFF9E9E9E)},
        {QStringLiteral("suspended"), QStringLiteral("Suspended"), QStringLiteral("Suspended"), QColor(AppColors::red)},
    };
    return statuses;
}

// The match is case-sensitive, and a key outside the table is shown as it came.
QString listLabel(const QString& key) {
    for (const AccountStatus& s : accountStatuses())
        if (s.key == key) return s.listLabel;
    return key;
}

} // namespace elmaro::admin
