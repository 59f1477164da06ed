#pragma once
// JSON written with single quotes in tests ("{'a':1}"), so sources need no raw strings (moc trips on them).

#include "core/json/record.h"

#include <QByteArray>
#include <string>

namespace elmaro::test {

inline std::string quoted(std::string text) {
    for (char& c : text)
        if (c == '\'') c = '"';
    return text;
}

inline OrderedJson jsonOf(const char* text) {
    return OrderedJson::parse(quoted(text));
}
inline QByteArray jsonText(const char* text) {
    return QByteArray::fromStdString(quoted(text));
}

} // namespace elmaro::test
