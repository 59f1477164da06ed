#pragma once
// Texts that come from files keep no control characters but tab and line breaks: a NUL or an escape code
// inside a name would make "Fo\0od" a category beside "Food" and show as nothing on screen.

#include <QString>
#include <string>

namespace elmaro {

// U+0000 to U+001F but tab, line feed and carriage return; U+007F; U+0080 to U+009F.
constexpr bool isDroppedControl(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

QString withoutControls(const QString& text);
// The same over UTF-8; true when something was taken out.
bool dropControls(std::string& utf8);

} // namespace elmaro
