// Luma and chroma to blue, green and red in fixed point, shared by the frame
// conversion and the sampling of 4:2:0 frames.
#ifndef ZUBFISHEYE_ENGINE_YUV_COLOURS_H
#define ZUBFISHEYE_ENGINE_YUV_COLOURS_H

#include <zubfisheye/engine.h>

#include <cstdint>

namespace zub {

// A colour is (y (luma - lumaOffset) + weights * chroma + kYuvRound) >> kYuvBits
// with luma in levels and chroma in sixteenths of a level less 128, from
// 14-bit weights: y is per level, the chroma weights per sixteenth.
inline constexpr int kYuvBits = 18;
inline constexpr int32_t kYuvRound = 1 << (kYuvBits - 1);

struct YuvMatrix {
    int32_t lumaOffset;
    int32_t y;
    int32_t vr, ug, vg, ub;
};

inline const YuvMatrix& MatrixFor(YuvColours colours) {
    // By weights (BT.601, BT.709) and range (studio, full).
    static constexpr YuvMatrix kMatrices[2][2] = {
        {{16, 16 * 19077, 26149, -6419, -13320, 33050}, {0, 16 * 16384, 22970, -5638, -11700, 29032}},
        {{16, 16 * 19077, 29372, -3494, -8731, 34610}, {0, 16 * 16384, 25802, -3069, -7670, 30402}},
    };
    return kMatrices[colours.bt709][colours.fullRange];
}

inline uint8_t YuvLevel(int32_t v) {
    v >>= kYuvBits;
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace zub

#endif
