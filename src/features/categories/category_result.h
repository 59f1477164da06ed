#pragma once
// The picker closes with the chosen Category carried in a QVariant; its callers read it back here.

#include "data/models/category.h"

#include <QMetaType>
#include <QVariant>
#include <optional>

Q_DECLARE_METATYPE(elmaro::Category)

namespace elmaro {

inline QVariant categoryResult(const Category& category) { return QVariant::fromValue(category); }
inline std::optional<Category> pickedCategory(const QVariant& result) {
    if (result.metaType() != QMetaType::fromType<Category>()) return std::nullopt;
    return *static_cast<const Category*>(result.constData());
}

} // namespace elmaro
