// What each display mode shows of the synthetic camera's room, at the
// element's default output size of 650 x 530.
#ifndef ZUB_TESTS_GST_ROOM_PICTURES_H
#define ZUB_TESTS_GST_ROOM_PICTURES_H

#include <gtest/gtest.h>

#include <vector>

#include "component/pixels.h"

namespace zub::test {

using synth::HueDistance;

struct Region {
    int x, y, w, h;
};

inline double HueIn(const Pixels& p, Region r) {
    const std::vector<double> hues = p.Hues(r.x, r.y, r.w, r.h);
    EXPECT_GT(hues.size(), static_cast<std::size_t>(r.w * r.h / 4)) << r.x << "," << r.y;
    return MeanHue(hues);
}

// View 1 (top right in M1) at its home position looks at azimuth 140
// degrees, whose ray runs down the view's column 120.
constexpr Region kView1Ray = {325 + 118, 0, 5, 240};
constexpr double kView1Home = 140;

inline void ExpectM1(const Pixels& p) { EXPECT_LT(HueDistance(HueIn(p, kView1Ray), kView1Home), 5); }

// M2's strip under the two tall views runs once around the room.
inline void ExpectM2(const Pixels& p) {
    for (int band = 0; band < 8; ++band)
        EXPECT_LT(HueDistance(HueIn(p, {3 + band * 80 + 20, 345, 40, 180}), band * 45 + 22.5), 20) << band;
}

// M3: the upper half 0..180 degrees, the lower 180..360, left to right.
inline void ExpectM3(const Pixels& p) {
    for (int half = 0; half < 2; ++half)
        for (int band = 0; band < 4; ++band)
            EXPECT_LT(HueDistance(HueIn(p, {band * 160 + 40, half * 240, 80, 240}), half * 180 + band * 45 + 22.5), 20)
                << half << " " << band;
}

}  // namespace zub::test

#endif
