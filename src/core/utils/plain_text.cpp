/*
 * Removes control characters from UTF-16 and UTF-8 text by the one rule in isDroppedControl. A
 * text with none is left as it is, and copying starts only once something must go.
 */
#include "core/utils/plain_text.h"

#include <algorithm>

namespace elmaro {

QString withoutControls(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isDroppedControl(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isDroppedControl(c.unicode())) out.append(c);
    return out;
}

bool dropControls(std::string& utf8) {
    std::string out;
    bool dropped = false;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        const bool c1 = b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        // Bytes from 0x80 up are tested as 0xA0, which is kept: Å is C3 85, and its 85 alone would
        // look like a control character.
        if (!dropped && !c1 && !isDroppedControl(b < 0x80 ? char16_t(b) : char16_t(0xA0))) continue;
        if (!dropped) {
            out.assign(utf8, 0, i);
            dropped = true;
        }
        if (c1) {
            ++i;
            continue;
        }
        if (b < 0x80 && isDroppedControl(char16_t(b))) continue;
        out.push_back(char(b));
    }
    if (dropped) utf8 = std::move(out);
    return dropped;
}

} // namespace elmaro
