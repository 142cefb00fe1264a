// Random images and circles, and the instruction set levels, shared by the
// engine tests.
#ifndef ZUBFISHEYE_TESTS_ENGINE_TEST_UTIL_H
#define ZUBFISHEYE_TESTS_ENGINE_TEST_UTIL_H

#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "cpu.h"

namespace zub::test {

// The levels from `from` up that this processor runs, narrowest first: the
// kernel tables a test can call.
inline std::vector<CpuLevel> CpuLevelsFrom(CpuLevel from = CpuLevel::Plain) {
    std::vector<CpuLevel> levels;
    for (const CpuLevel level : {CpuLevel::Plain, CpuLevel::Sse41, CpuLevel::Avx2}) {
        if (level >= from && CpuHas(level)) levels.push_back(level);
    }
    return levels;
}

inline std::vector<uint8_t> RandomImage(int width, int height, std::mt19937& rng) {
    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& b : image) b = static_cast<uint8_t>(byte(rng));
    return image;
}

inline bool SameEntry(const MapEntry& a, const MapEntry& b) {
    return a.rowFraction == b.rowFraction && a.colFraction == b.colFraction && a.index == b.index;
}

// Index of the first entry where two maps differ, or -1.
inline long FirstDifference(const std::vector<MapEntry>& a, const std::vector<MapEntry>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameEntry(a[i], b[i])) return static_cast<long>(i);
    }
    return -1;
}

// Centred, off-centre, near-edge and outside circles, equal and unequal radii.
inline Circle RandomCircle(int width, int height, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> row(-height / 4, height + height / 4);
    std::uniform_int_distribution<int> col(-width / 4, width + width / 4);
    std::uniform_int_distribution<int> radius(1, std::max(width, height));
    Circle c{row(rng), col(rng), radius(rng), 0};
    switch (kind(rng)) {
        case 0:
            c.centreRow = height / 2;
            c.centreCol = width / 2;
            c.radiusV = c.radius;
            break;
        case 1: c.radiusV = c.radius; break;
        case 2: c.radiusV = radius(rng); break;
        default:
            c.centreRow = std::uniform_int_distribution<int>(0, 2)(rng) * (height - 1) / 2;
            c.centreCol = std::uniform_int_distribution<int>(0, 2)(rng) * (width - 1) / 2;
            c.radiusV = c.radius + std::uniform_int_distribution<int>(-3, 3)(rng);
            if (c.radiusV < 1) c.radiusV = 1;
            break;
    }
    return c;
}

}  // namespace zub::test

#endif
