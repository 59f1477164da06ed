#pragma once
// The product's palette and the two colour rules of lists, avatars and charts.

#include <QColor>
#include <QList>
#include <QString>

namespace elmaro {

class AppColors {
public:
    // The nine label colours, in the order of palette(): forLabel and the report charts index it.
    static constexpr QRgb brand = 0xFF16C172;
    static constexpr QRgb teal = 0xFF2DD4BF;
    static constexpr QRgb amber = 0xFFF1A208;
    static constexpr QRgb blue = 0xFF1F78B4;
    static constexpr QRgb sand = 0xFFD5C67A;
    static constexpr QRgb red = 0xFFEF6F6C;
    static constexpr QRgb forest = 0xFF214F4B;
    static constexpr QRgb orange = 0xFFDD7F0E;
    static constexpr QRgb mint = 0xFF7AE0B0;

    static constexpr QRgb ink = 0xFF0E1714;
    static constexpr QRgb deepTeal = 0xFF0F766E;
    static constexpr QRgb emerald = 0xFF167D4D;
    static constexpr QRgb slate = 0xFF5B7368;

    // The hero gradient runs from forest (top left) to emerald (bottom right).
    static constexpr QRgb heroStart = forest;
    static constexpr QRgb heroEnd = emerald;

    static const QList<QColor>& palette();

    // The colour with its opacity replaced: 0.22 on a dark theme, 0.16 on a light one.
    static QColor pastel(const QColor& color, bool dark);

    // A stable colour for a name: palette entry (31-fold hash of the UTF-16 units, low 31 bits) mod 9;
    // brand green for an empty name.
    static QColor forLabel(const QString& label);

    // The contrast ratio of two opaque colours (1 to 21), from their relative luminance.
    static double contrast(const QColor& a, const QColor& b);
    // `ink` as given when it reaches `minimum` contrast on `background`, else mixed toward white on a dark
    // background (black on a light one) just enough to reach it, so a fixed label colour stays readable.
    static QColor legible(const QColor& ink, const QColor& background, double minimum);
};

} // namespace elmaro
