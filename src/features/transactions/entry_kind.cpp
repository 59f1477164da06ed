/*
 * Converts entry kinds to their names and back; the reverse lookup compares against
 * entryKindName(), so the two directions cannot drift apart.
 */
#include "features/transactions/entry_kind.h"

namespace elmaro {

QString entryKindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::expense: return QStringLiteral("expense");
    case EntryKind::income: return QStringLiteral("income");
    case EntryKind::transfer: return QStringLiteral("transfer");
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return QStringLiteral("expense");
}

QString entryKindText(EntryKind kind) { return QStringLiteral("EntryKind.") + entryKindName(kind); }

std::optional<EntryKind> entryKindFromName(const QString& name) {
    for (EntryKind k : {EntryKind::expense, EntryKind::income, EntryKind::transfer})
        if (name == entryKindName(k)) return k;
    return std::nullopt;
}

} // namespace elmaro
