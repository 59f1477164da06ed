/*
 * Turns a list of counts into bar rectangles: layout takes one shared scale from scaleMax and
 * sizes each bar with barHeight, and toVariant packs the result into maps for QML.
 */
#include "features/admin/signup_bars.h"

#include <QVariantMap>
#include <algorithm>

namespace elmaro::admin {

qint64 SignupBars::scaleMax(const QList<qint64>& counts) {
    // Starting at 1 keeps a list of zeros from giving a divisor of 0.
    qint64 max = 1;
    for (const qint64 c : counts) max = std::max(max, c);
    return max;
}

double SignupBars::barHeight(qint64 count, qint64 max) {
    // With a max of 10, a count of 5 gives 5 × 82 ÷ 10 + 4 = 45.
    const double h = double(count) * span / double(std::max<qint64>(max, 1)) + stub;
    return std::clamp(h, stub, span + stub);
}

QList<SignupBar> SignupBars::layout(const QList<qint64>& counts, double width) {
    QList<SignupBar> bars;
    if (counts.isEmpty()) return bars;
    const qint64 max = scaleMax(counts);
    const double slot = std::max(0.0, width) / double(counts.size());
    for (int i = 0; i < counts.size(); ++i) {
        SignupBar bar;
        bar.height = barHeight(counts[i], max);
        bar.x = i * slot + gap;
        bar.width = std::max(0.0, slot - 2 * gap);
        // y grows downwards, so the bar's top is what its height leaves of the area: 86 high
        // starts at y 4.
        bar.y = areaHeight - bar.height;
        bar.zero = counts[i] <= 0; // a negative count, which no server should send, stands as a stub too
        bars << bar;
    }
    return bars;
}

QVariantList SignupBars::toVariant(const QList<SignupBar>& bars) {
    QVariantList out;
    for (const SignupBar& b : bars)
        out << QVariantMap{{QStringLiteral("x"), b.x},           {QStringLiteral("y"), b.y},
                           {QStringLiteral("width"), b.width},   {QStringLiteral("height"), b.height},
                           {QStringLiteral("zero"), b.zero}};
    return out;
}

} // namespace elmaro::admin
