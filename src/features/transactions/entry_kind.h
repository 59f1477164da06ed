#pragma once
// The kind of a money entry in the transaction editor. Pages name a kind by its value's name ("expense"),
// which is also how QML reads it; the text form is "EntryKind." and that name.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elmaro {

namespace EntryKinds {
Q_NAMESPACE
QML_NAMED_ELEMENT(EntryKind)

// An expense is saved with a negative amount, an income with a positive one; a transfer is its own record.
enum class EntryKind { expense, income, transfer };
Q_ENUM_NS(EntryKind)

} // namespace EntryKinds

using EntryKind = EntryKinds::EntryKind;

// "expense", "income" or "transfer".
QString entryKindName(EntryKind kind);
// "EntryKind.expense" and so on.
QString entryKindText(EntryKind kind);
// The kind of a value name; none for any other text.
std::optional<EntryKind> entryKindFromName(const QString& name);

} // namespace elmaro
