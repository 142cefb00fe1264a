// Reading what the viewer window shows.
#ifndef ZUB_TESTS_PIXELS_H
#define ZUB_TESTS_PIXELS_H

#include <synthcam/synthetic_camera.h>
#include <zubfisheye/headless.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zub::test {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    bool IsBlack(int x, int y) const {
        const uint8_t* p = At(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
    // The share of pixels of the rectangle that are not black.
    double LitShare(int x, int y, int w, int h) const {
        int lit = 0;
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) lit += !IsBlack(c, r);
        return static_cast<double>(lit) / (static_cast<double>(w) * h);
    }
    // Hues of the clearly coloured pixels of the rectangle, in degrees.
    std::vector<double> Hues(int x, int y, int w, int h) const {
        std::vector<double> hues;
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c) {
                const uint8_t* p = At(c, r);
                if (synth::IsSaturated(p[0], p[1], p[2])) hues.push_back(synth::HueOf(p[0], p[1], p[2]));
            }
        return hues;
    }
};

inline Pixels ReadWindow(void* window) {
    Pixels p;
    ZubHeadless_GetClientSize(window, &p.width, &p.height);
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    ZubHeadless_ReadPixels(window, 0, 0, p.width, p.height, p.rgb.data());
    return p;
}

using synth::MeanHue;

}  // namespace zub::test

#endif
