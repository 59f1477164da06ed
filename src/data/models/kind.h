#pragma once
// The 16 kinds of records, in the fixed order every pass over all kinds follows.

#include <QString>
#include <QStringList>

namespace elmaro {

class Kind {
public:
    static inline const QString wallets = QStringLiteral("wallets");
    static inline const QString categories = QStringLiteral("categories");
    static inline const QString events = QStringLiteral("events");
    static inline const QString people = QStringLiteral("people");
    static inline const QString messageSources = QStringLiteral("messageSources");
    static inline const QString contactRules = QStringLiteral("contactRules");
    static inline const QString transfers = QStringLiteral("transfers");
    static inline const QString recurring = QStringLiteral("recurring");
    static inline const QString transactions = QStringLiteral("transactions");
    static inline const QString pendingMessages = QStringLiteral("pendingMessages");
    static inline const QString budgets = QStringLiteral("budgets");
    static inline const QString goals = QStringLiteral("goals");
    static inline const QString goalContributions = QStringLiteral("goalContributions");
    static inline const QString debts = QStringLiteral("debts");
    static inline const QString debtPayments = QStringLiteral("debtPayments");
    static inline const QString settings = QStringLiteral("settings");

    static const QStringList& all();
    // The kinds that synchronise: all of them, or all but "pendingMessages" when SMS sync is off.
    static QStringList synced(bool syncSmsMessages);
    // Position in all(), or -1 for a name that is not a kind.
    static int indexOf(const QString& kind);

    Kind() = delete;
};

} // namespace elmaro
