#pragma once
// Pages hand a person to the editor carried in a QVariant; the editor reads it back here.

#include "data/models/person.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::Person)

namespace elmaro {

inline QVariant personValue(const Person& person) { return QVariant::fromValue(person); }
inline std::optional<Person> pickedPerson(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<Person>()) return std::nullopt;
    return *static_cast<const Person*>(value.constData());
}

} // namespace elmaro
