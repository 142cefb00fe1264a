// Frames and lens maps for the benchmarks: a random image with a centred
// circle whose radius is half the shorter side minus a margin.
#ifndef ZUBFISHEYE_BENCH_BENCH_FRAMES_H
#define ZUBFISHEYE_BENCH_BENCH_FRAMES_H

#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace zub::bench {

inline std::vector<uint8_t> NoiseFrame(int width, int height) {
    std::vector<uint8_t> frame(static_cast<std::size_t>(width) * height * 3);
    std::mt19937 rng(1);
    for (uint8_t& b : frame) b = static_cast<uint8_t>(rng());
    return frame;
}

inline int BenchRadius(int width, int height) { return (width < height ? width : height) / 2 - 12; }

inline std::vector<MapEntry> BenchLensMap(int width, int height) {
    std::vector<MapEntry> map(static_cast<std::size_t>(width) * height);
    const int radius = BenchRadius(width, height);
    BuildLensMap(height / 2, width / 2, radius, radius, width, height, map.data());
    return map;
}

}  // namespace zub::bench

#endif
