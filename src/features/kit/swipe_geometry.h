#pragma once
// The slide-to-save control's measures: thumb width, travel, clamped drags and the release rule.

namespace elmaro {

struct SwipeGeometry {
    static constexpr double trackHeight = 58;
    static constexpr double inset = 4;
    static constexpr double minThumb = 140;
    static constexpr double maxThumb = 220;
    static constexpr double threshold = 0.7;

    // Half the track, kept within 140 … 220.
    static double thumbWidth(double trackWidth);
    // The largest offset of the thumb: W − T − 8, never below 0.
    static double travel(double trackWidth);
    // An offset moved by a drag step, kept within 0 … travel.
    static double dragged(double trackWidth, double offset, double delta);
    // A release fires when the offset was strictly beyond 70% of a travel above 0.
    static bool firesOnRelease(double trackWidth, double offset);
    // Opacity of hint chevron i (0 … 4) at pulse phase 0 … 1.
    static double chevronOpacity(int index, double pulse);
};

} // namespace elmaro
