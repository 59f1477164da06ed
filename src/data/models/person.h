#pragma once
// A person money moves to or from.

#include "data/models/entity.h"

namespace elmaro {

class Person : public Entity {
public:
    using Entity::Entity;
    QString name() const { return textOr("name", QStringLiteral("Person")); }
    std::optional<QString> phone() const { return s("phone"); }
    std::optional<QString> email() const { return s("email"); }
    std::optional<QString> note() const { return s("note"); }
};

} // namespace elmaro
