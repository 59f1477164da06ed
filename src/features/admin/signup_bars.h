#pragma once
// The sign-up bars of the overview: one bar a day sharing the card's width, one unit of space each side,
// standing on the base line of a 90-unit area; a day's height is count × 82 ÷ max + 4, so the busiest
// day is 86 high and no day is lower than its 4-unit stub.

#include <QList>
#include <QVariantList>

namespace elmaro::admin {

struct SignupBar {
    double x = 0, y = 0, width = 0, height = 0;
    bool zero = false; // drawn in the faint outline colour instead of the brand's
};

struct SignupBars {
    static constexpr double areaHeight = 90;
    static constexpr double span = 82;
    static constexpr double stub = 4;
    static constexpr double gap = 1;
    static constexpr double radius = 3;

    // The largest count, at least 1.
    static qint64 scaleMax(const QList<qint64>& counts);
    static double barHeight(qint64 count, qint64 max);
    static QList<SignupBar> layout(const QList<qint64>& counts, double width);
    // The bars as QML reads them: maps of x, y, width, height and zero.
    static QVariantList toVariant(const QList<SignupBar>& bars);
};

} // namespace elmaro::admin
