/*
 * Holds the two fixed lists of choices and finds a colour's place in its list. Each list is built
 * on the first call and lives until the program ends, so the returned references stay valid, and
 * the copies KitQml returns share the list's data until someone changes them.
 */
#include "features/kit/picker_sets.h"

namespace elmaro {

const QStringList& PickerSets::emojis() {
    static const QStringList set{
        QStringLiteral("\U0001F4B5"),       QStringLiteral("\U0001F4B3"),
        QStringLiteral("\U0001F3E6"),       QStringLiteral("\U0001F4F1"),
        QStringLiteral("\U0001F4B0"),       QStringLiteral("\U0001FA99"),
        QStringLiteral("\U0001F437"),       QStringLiteral("\U0001F4C8"),
        QStringLiteral("\U0001F4BC"),       QStringLiteral("\U0001F9FE"),
        QStringLiteral("\U0001F6D2"),       QStringLiteral("\U0001F37D\uFE0F"),
        QStringLiteral("\U0001F35C"),       QStringLiteral("\u2615"),
        QStringLiteral("\U0001F354"),       QStringLiteral("\U0001F68C"),
        QStringLiteral("\U0001F697"),       QStringLiteral("\u26FD"),
        QStringLiteral("\U0001F6F5"),       QStringLiteral("\u2708\uFE0F"),
        QStringLiteral("\U0001F3E0"),       QStringLiteral("\u26A1"),
        QStringLiteral("\U0001F4A7"),       QStringLiteral("\U0001F310"),
        QStringLiteral("\U0001F4FA"),       QStringLiteral("\U0001F525"),
        QStringLiteral("\U0001F6CD\uFE0F"), QStringLiteral("\U0001F455"),
        QStringLiteral("\U0001F45F"),       QStringLiteral("\U0001F4BB"),
        QStringLiteral("\U0001F381"),       QStringLiteral("\U0001F64F"),
        QStringLiteral("\u26EA"),           QStringLiteral("\U0001F393"),
        QStringLiteral("\U0001F4DA"),       QStringLiteral("\U0001F48A"),
        QStringLiteral("\U0001F3CB\uFE0F"), QStringLiteral("\U0001F488"),
        QStringLiteral("\U0001F3AC"),       QStringLiteral("\U0001F3AE"),
        QStringLiteral("\U0001F3B5"),       QStringLiteral("\U0001F9D2"),
        QStringLiteral("\U0001F43E"),       QStringLiteral("\U0001F9F9"),
        QStringLiteral("\U0001F6E1\uFE0F"), QStringLiteral("\U0001F91D"),
        QStringLiteral("\U0001F4B8"),       QStringLiteral("\U0001F3AF"),
        QStringLiteral("\U0001F6CF\uFE0F"), QStringLiteral("\U0001F6CB\uFE0F"),
        QStringLiteral("\U0001F9CA"),       QStringLiteral("\U0001F373"),
        QStringLiteral("\U0001F3B8"),       QStringLiteral("\U0001F3D6\uFE0F"),
        QStringLiteral("\U0001F48D"),       QStringLiteral("\U0001F331"),
        QStringLiteral("\U0001F527"),       QStringLiteral("\U0001F9D1\u200D\U0001F4BB"),
        QStringLiteral("\U0001F3EA"),       QStringLiteral("\U0001F389"),
    };
    return set;
}

const QStringList& PickerSets::colors() {
    // colorIndex answers with positions in this list, so inserting or moving an entry changes the
    // index of the colours after it.
    static const QStringList set{
        QStringLiteral("#16C172"), QStringLiteral("#0EA5E9"), QStringLiteral("#3B82F6"),
        QStringLiteral("#8B5CF6"), QStringLiteral("#A855F7"), QStringLiteral("#EC4899"),
        QStringLiteral("#F43F5E"), QStringLiteral("#EF4444"), QStringLiteral("#F97316"),
        QStringLiteral("#F59E0B"), QStringLiteral("#14B8A6"), QStringLiteral("#64748B"),
    };
    return set;
}

int PickerSets::colorIndex(const QString& selected) {
    const QStringList& set = colors();
    // For example "#0ea5e9" matches the second entry and gives 1. The text must otherwise be
    // identical, so a colour without its "#" or in a short form gives -1.
    for (int i = 0; i < set.size(); ++i)
        if (set[i].compare(selected, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace elmaro
