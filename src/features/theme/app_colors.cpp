/*
 * Holds the colour arithmetic behind labels and readable icons. forLabel() hashes a name into
 * palette(), and legible() uses luminance through contrast() to shift a colour until it stands out
 * from its background. All functions are static and keep no state beyond the palette list, built
 * on first use.
 */
#include "features/theme/app_colors.h"

#include <algorithm>
#include <cmath>

namespace elmaro {

const QList<QColor>& AppColors::palette() {
    static const QList<QColor> colors{QColor::fromRgba(brand), QColor::fromRgba(teal),   QColor::fromRgba(amber),
                                      QColor::fromRgba(blue),  QColor::fromRgba(sand),   QColor::fromRgba(red),
                                      QColor::fromRgba(forest), QColor::fromRgba(orange), QColor::fromRgba(mint)};
    return colors;
}

QColor AppColors::pastel(const QColor& color, bool dark) {
    QColor out = color;
    out.setAlphaF(dark ? 0.22f : 0.16f);
    return out;
}

QColor AppColors::forLabel(const QString& label) {
    if (label.isEmpty()) return QColor::fromRgba(brand);
    quint32 h = 0;
    // Masking at each step gives the same low 31 bits as masking once at the end. For "Ab": 65 *
    // 31 + 98 = 2113, and 2113 mod 9 = 7, which is orange. Reordering the palette would recolour
    // existing labels.
    for (const QChar unit : label) h = (h * 31u + unit.unicode()) & 0x7FFFFFFFu;
    return palette().at(static_cast<qsizetype>(h % 9u));
}

namespace {
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double AppColors::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AppColors::legible(const QColor& ink, const QColor& background, double minimum) {
    if (contrast(ink, background) >= minimum) return ink;
    // Near luminance 0.18 white and black contrast about equally (1.05 / 0.23 and 0.23 / 0.05,
    // both about 4.6), so each side takes the stronger target.
    const QColor toward = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    QColor mixed = ink;
    // Moves in steps of 5 percent from the original ink, keeping its alpha; step 20 is the pure
    // target and ends the search whatever its contrast.
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        mixed = QColor::fromRgbF(float(ink.redF() + (toward.redF() - ink.redF()) * t),
                                 float(ink.greenF() + (toward.greenF() - ink.greenF()) * t),
                                 float(ink.blueF() + (toward.blueF() - ink.blueF()) * t), ink.alphaF());
        if (contrast(mixed, background) >= minimum) break;
    }
    return mixed;
}

} // namespace elmaro
