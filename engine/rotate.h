// The turn of RotateCrop: fixed-point sine and cosine and the window origin.
#ifndef ZUBFISHEYE_ENGINE_ROTATE_H
#define ZUBFISHEYE_ENGINE_ROTATE_H

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zub {

struct RotateSetup {
    int32_t sn;  // sine in 1/1024, from its single-precision value
    int32_t cs;  // cosine likewise
    int32_t rowStart;
    int32_t colStart;
};

// The window is placed so that the source centre falls on output row
// |radial - 100| and column 120.
inline RotateSetup RotateSetupFor(int n, float angle, int radial) {
    const auto fixed = [](double value) {
        return static_cast<int32_t>(static_cast<double>(static_cast<float>(value)) * 1024.5);
    };
    const int32_t sn = fixed(std::sin(static_cast<double>(angle)));
    const int32_t cs = fixed(std::cos(static_cast<double>(angle)));
    const int32_t centre = static_cast<int32_t>(n * 0.5);
    return {sn, cs, ((centre * cs - centre * sn) >> 10) - std::abs(radial - 100),
            ((centre * cs + centre * sn) >> 10) - 120};
}

}  // namespace zub

#endif
