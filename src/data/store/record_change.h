#pragma once
// One record to save: its kind and map. Producers of records return lists of these.

#include "core/json/record.h"

#include <QString>

namespace elmaro {

struct RecordChange {
    QString kind;
    Record data;
};

} // namespace elmaro
