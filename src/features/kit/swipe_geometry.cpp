/*
 * Computes the slide control's measures from the values passed in, without state; drag limit and
 * release rule both use travel, so they agree on the thumb's end.
 */
#include "features/kit/swipe_geometry.h"

#include <algorithm>
#include <cmath>

namespace elmaro {

double SwipeGeometry::thumbWidth(double trackWidth) {
    return std::clamp(trackWidth / 2, minThumb, maxThumb);
}

double SwipeGeometry::travel(double trackWidth) {
    return std::max(0.0, trackWidth - thumbWidth(trackWidth) - 2 * inset);
}

double SwipeGeometry::dragged(double trackWidth, double offset, double delta) {
    return std::clamp(offset + delta, 0.0, travel(trackWidth));
}

bool SwipeGeometry::firesOnRelease(double trackWidth, double offset) {
    const double t = travel(trackWidth);
    return t > 0 && offset > threshold * t;
}

double SwipeGeometry::chevronOpacity(int index, double pulse) {
    // A chevron peaks when 5 * pulse equals its index and fades to 0.2 one step away: at pulse
    // 0.5, chevrons 2 and 3 both get 0.6.
    return 0.2 + 0.8 * std::max(0.0, 1 - std::abs(5 * pulse - index));
}

} // namespace elmaro
