#include "rim_fall.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace zub {
namespace {

constexpr int kSectors = 24;
constexpr int kRaysPerSector = 15;
// Rays of a sector that must stay in the frame for it to give a point.
constexpr int kMinSectorRays = 8;
// Samples per pixel along a ray.
constexpr int kPerPixel = 2;
// The fall is measured across this many samples on either side of a sample,
// and its levels this many samples farther out.
constexpr int kFallHalf = 2;
constexpr int kLevelReach = 6;
// A step falls this many times as fast as the profile does a level reach
// before and after it.
constexpr double kMinSharpness = 1.5;

double LuminanceAt(const uint8_t* image, int width, double x, double y) {
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const double fx = x - x0, fy = y - y0;
    const uint8_t* p = image + (static_cast<std::size_t>(y0) * width + x0) * 3;
    const uint8_t* below = p + static_cast<std::size_t>(width) * 3;
    const double top = Luminance(p) + fx * (Luminance(p + 3) - Luminance(p));
    const double bottom = Luminance(below) + fx * (Luminance(below + 3) - Luminance(below));
    return top + fy * (bottom - top);
}

// The sample, to a fraction, half way down the steepest fall of the profile;
// false when no fall reaches minFall or the steepest is no step but part of a
// slope (a glow, a vignette) that falls nearly as fast beside it.
bool SteepestFall(const std::vector<double>& profile, double minFall, double* at) {
    const int samples = static_cast<int>(profile.size());
    auto fallAt = [&](int s) { return profile[s - kFallHalf] - profile[s + kFallHalf]; };
    int steepest = -1;
    double fall = minFall;
    for (int s = kLevelReach + kFallHalf; s + kLevelReach + kFallHalf < samples; ++s) {
        if (fallAt(s) >= fall) {
            fall = fallAt(s);
            steepest = s;
        }
    }
    if (steepest < 0 || fall < kMinSharpness * std::max(fallAt(steepest - kLevelReach), fallAt(steepest + kLevelReach)))
        return false;
    const double mid = (profile[steepest - kLevelReach] + profile[steepest + kLevelReach]) / 2;
    for (int s = steepest - kFallHalf; s < steepest + kFallHalf; ++s) {
        if (profile[s] >= mid && profile[s + 1] < mid) {
            *at = s + (profile[s] - mid) / (profile[s] - profile[s + 1]);
            return true;
        }
    }
    return false;
}

}  // namespace

RimFalls FindRimFalls(const uint8_t* image, int width, int height, double x, double y, double inner, double outer,
                      double minFall) {
    RimFalls falls;
    const int samples = static_cast<int>((outer - inner) * kPerPixel) + 1;
    if (inner < 0 || samples < 2 * (kLevelReach + kFallHalf) + 1) return falls;
    // Bilinear reads need the pixel right of and below each sample.
    auto inFrame = [&](double px, double py) { return px >= 0 && py >= 0 && px < width - 1 && py < height - 1; };
    struct Direction {
        double dx, dy;
    };
    std::vector<Direction> rays;
    std::vector<double> profile(samples), across;
    for (int sector = 0; sector < kSectors; ++sector) {
        rays.clear();
        double sumX = 0, sumY = 0;
        for (int k = 0; k < kRaysPerSector; ++k) {
            const double angle =
                2 * std::numbers::pi * (sector * kRaysPerSector + k + 0.5) / (kSectors * kRaysPerSector);
            const Direction u{std::cos(angle), std::sin(angle)};
            // The frame is convex: a ray whose two ends are in it stays in it.
            if (!inFrame(x + inner * u.dx, y + inner * u.dy) || !inFrame(x + outer * u.dx, y + outer * u.dy)) continue;
            rays.push_back(u);
            sumX += u.dx;
            sumY += u.dy;
        }
        if (static_cast<int>(rays.size()) < kMinSectorRays) continue;
        ++falls.sectors;
        // The median over the rays, so that text or an object on a few of them
        // does not move the profile.
        across.resize(rays.size());
        for (int s = 0; s < samples; ++s) {
            const double d = inner + static_cast<double>(s) / kPerPixel;
            for (std::size_t k = 0; k < rays.size(); ++k)
                across[k] = LuminanceAt(image, width, x + d * rays[k].dx, y + d * rays[k].dy);
            const auto middle = across.begin() + across.size() / 2;
            std::nth_element(across.begin(), middle, across.end());
            profile[s] = *middle;
        }
        double at;
        if (!SteepestFall(profile, minFall, &at)) continue;
        // Along the middle of the rays that were read.
        const double d = inner + at / kPerPixel, norm = std::hypot(sumX, sumY);
        falls.points.push_back({x + d * sumX / norm, y + d * sumY / norm});
    }
    return falls;
}

}  // namespace zub
