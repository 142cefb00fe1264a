/*
 * Measures pixels by hue and saturation, and treats hues as angles on a circle when comparing or
 * averaging them.
 */
#include <synthcam/synthetic_camera.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zub::synth {

double HueOf(uint8_t r, uint8_t g, uint8_t b) {
    const int maxc = std::max({r, g, b});
    const int delta = maxc - std::min({r, g, b});
    if (delta == 0) return 0.0;
    double h;
    if (maxc == r) {
        h = 60.0 * (g - b) / delta;
    } else if (maxc == g) {
        h = 60.0 * (b - r) / delta + 120.0;
    } else {
        h = 60.0 * (r - g) / delta + 240.0;
    }
    // Reds that lean to blue come out negative: (255, 0, 128) gives about -30.1, returned as
    // 329.9.
    return h < 0.0 ? h + 360.0 : h;
}

double SaturationOf(uint8_t r, uint8_t g, uint8_t b) {
    const int maxc = std::max({r, g, b});
    if (maxc == 0) return 0.0;
    return static_cast<double>(maxc - std::min({r, g, b})) / maxc;
}

bool IsSaturated(uint8_t r, uint8_t g, uint8_t b) {
    // A dim floor grey with noise can reach a high saturation; ticks are at 90.
    return std::max({r, g, b}) >= 48 && SaturationOf(r, g, b) >= 0.5;
}

double HueDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    // Takes the shorter way round: hues 350 and 10 differ by 340, which becomes 20.
    return d > 180.0 ? 360.0 - d : d;
}

double MeanHue(const std::vector<double>& hues) {
    double s = 0, c = 0;
    for (double h : hues) {
        // Hues are summed as unit vectors, so 350 and 20 average to 5, not 185. An empty list
        // gives 0.
        s += std::sin(h * std::numbers::pi / 180);
        c += std::cos(h * std::numbers::pi / 180);
    }
    const double mean = std::atan2(s, c) * 180 / std::numbers::pi;
    return mean < 0 ? mean + 360 : mean;
}

}  // namespace zub::synth
