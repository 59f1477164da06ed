#include "features/theme/app_colors.h"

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
    for (const QChar unit : label) h = (h * 31u + unit.unicode()) & 0x7FFFFFFFu;
    return palette().at(static_cast<qsizetype>(h % 9u));
}

} // namespace elmaro
