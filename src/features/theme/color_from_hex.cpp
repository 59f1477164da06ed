/*
 * Parses a stored colour text digit by digit into one number and gives the fallback at the first
 * character that is not hex.
 */
#include "features/theme/color_from_hex.h"

namespace elmaro {

QColor colorFromHex(const QString& text, const QColor& fallback) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.isEmpty() || digits.size() > 16) return fallback;
    if (digits.size() == 6) digits.prepend(QLatin1String("FF"));
    quint64 value = 0;
    for (const QChar c : digits) {
        // isDigit() also accepts digits of other scripts; the limit of 128 keeps only ASCII ones,
        // for which subtracting '0' is right.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                      : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                                                                           : -1;
        if (d < 0) return fallback;
        value = (value << 4) | static_cast<quint64>(d);
    }
    // Sixteen digits just fill 64 bits; of more than eight, the last eight count.
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

} // namespace elmaro
