#include "kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine_test_util.h"

namespace zub {
namespace {

struct Trial {
    int width, height;
    int stride;  // negative: the frame is sampled bottom-up, the lower row one row before
    std::vector<uint8_t> src;
    std::vector<MapEntry> entries;
    SampleBounds bounds;
};

// Entries anywhere in the frame, many of them at its very start or end, some
// outside the sampled range, and fractions up to twice a pixel as an
// extrapolating resize makes them; top-down and bottom-up frames, and runs
// from none to a few groups long as often as long ones.
Trial RandomTrial(std::mt19937& rng) {
    Trial t;
    t.width = std::uniform_int_distribution<int>(2, 70)(rng);
    t.height = std::uniform_int_distribution<int>(2, 40)(rng);
    t.src = test::RandomImage(t.width, t.height, rng);
    const bool bottomUp = std::uniform_int_distribution<int>(0, 1)(rng);
    t.stride = (bottomUp ? -3 : 3) * t.width;
    // The neighbourhoods that lie inside the frame.
    const int first = bottomUp ? t.width : 0;
    const int last = bottomUp ? t.height * t.width - 2 : (t.height - 2) * t.width + t.width - 2;
    const int count =
        std::uniform_int_distribution<int>(0, std::uniform_int_distribution<int>(0, 1)(rng) ? 20 : 300)(rng);
    const int maxFraction = std::uniform_int_distribution<int>(0, 1)(rng) ? 1023 : 2400;
    std::uniform_int_distribution<int> fraction(0, maxFraction);
    std::uniform_int_distribution<int> index(first, last);
    std::uniform_int_distribution<int> step(0, 5);
    std::uniform_int_distribution<int> kind(0, 9);
    const int insideEnd = std::uniform_int_distribution<int>(0, last + 1)(rng);
    for (int k = 0; k < count; ++k) {
        int at = index(rng);
        switch (kind(rng)) {
            case 0: at = -1; break;
            case 1: at = std::max(first, last - step(rng)); break;
            case 2: at = insideEnd; break;
            case 3: at = std::min(last, first + step(rng)); break;
            default: break;
        }
        t.entries.push_back({fraction(rng), fraction(rng), at});
    }
    t.bounds = {WideEnd(t.src.size(), bottomUp ? 0 : t.stride), static_cast<uint32_t>(insideEnd)};
    return t;
}

// Every fast path the processor has gives the plain loop's bytes, with the
// channels in order and exchanged.
void ExpectEveryPathMatchesThePlainLoop(const Trial& t, int trial) {
    for (const auto sample : {&Kernels::sample, &Kernels::sampleSwapped}) {
        std::vector<uint8_t> plain(t.entries.size() * 3 + 8, 0);
        (PlainKernels().*sample)(t.src.data(), t.stride, t.entries.data(), t.entries.size(), t.bounds, plain.data());
        for (const CpuLevel path : test::CpuLevelsFrom(CpuLevel::Sse41)) {
            std::vector<uint8_t> dst(plain.size(), 0);
            (KernelsFor(path).*sample)(t.src.data(), t.stride, t.entries.data(), t.entries.size(), t.bounds,
                                       dst.data());
            ASSERT_EQ(dst, plain) << "path " << static_cast<int>(path) << ", trial " << trial << ", stride " << t.stride
                                  << ", swapped " << (sample == &Kernels::sampleSwapped);
        }
    }
}

TEST(SampleEntries, EveryPathMatchesThePlainLoop) {
    std::mt19937 rng(71);
    for (int trial = 0; trial < 400; ++trial) {
        const Trial t = RandomTrial(rng);
        ExpectEveryPathMatchesThePlainLoop(t, trial);
        if (HasFatalFailure()) return;
    }
}

// Long runs outside the sampled range, as a turned window leaving its
// source makes them, between runs of blends.
TEST(SampleEntries, EveryPathMatchesThePlainLoopOverRunsOfGrey) {
    std::mt19937 rng(97);
    for (int trial = 0; trial < 200; ++trial) {
        Trial t = RandomTrial(rng);
        std::uniform_int_distribution<int> run(0, 30);
        for (std::size_t k = 0; k < t.entries.size();) {
            const std::size_t inside = static_cast<std::size_t>(run(rng)), outside = static_cast<std::size_t>(run(rng));
            k += inside;
            for (std::size_t end = std::min(t.entries.size(), k + outside); k < end; ++k) {
                t.entries[k].index = k % 3 ? -1 : static_cast<int32_t>(t.bounds.insideEnd);
            }
        }
        ExpectEveryPathMatchesThePlainLoop(t, trial);
        if (HasFatalFailure()) return;
    }
}

// Entries below the sampled range's end are blends, the others grey.
TEST(SampleEntries, GreysEntriesOutsideTheSampledRange) {
    const std::vector<uint8_t> src(6 * 6 * 3, 40);
    const std::vector<MapEntry> entries = {{0, 0, 14}, {0, 0, 15}, {0, 0, -1}, {512, 512, 0}};
    for (const CpuLevel path : test::CpuLevelsFrom()) {
        std::vector<uint8_t> dst(entries.size() * 3, 0);
        KernelsFor(path).sample(src.data(), 18, entries.data(), entries.size(), {WideEnd(src.size(), 18), 15},
                                dst.data());
        EXPECT_EQ(dst, (std::vector<uint8_t>{40, 40, 40, 128, 128, 128, 128, 128, 128, 40, 40, 40}))
            << static_cast<int>(path);
    }
}

}  // namespace
}  // namespace zub
