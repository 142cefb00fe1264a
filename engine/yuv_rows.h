// The rows of a 4:2:0 picture into a host frame: the loops of the plain and
// the AVX2 kernel tables, which compile them each for their own instruction
// set. They have internal linkage, so that the two compilations never meet.
#ifndef ZUBFISHEYE_ENGINE_YUV_ROWS_H
#define ZUBFISHEYE_ENGINE_YUV_ROWS_H

#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "yuv_colours.h"

namespace zub {
namespace {

// The loops below read and write every array at unit stride or at the
// chroma's step, so that the compiler turns them into vector code.

// Three quarters of chroma sample i of the row an output row lies in and a
// quarter of the next row on its side.
template <int Step>
__attribute__((always_inline)) inline int32_t Quarters(const uint8_t* near, const uint8_t* far, int i) {
    return 3 * near[i * Step] + far[i * Step];
}

// The chroma of one output row at every column, in sixteenths of a level
// less 128. Beside even columns: those take their site's chroma, odd ones
// half of each site beside them. Chroma is held past the last site.
template <int Step>
__attribute__((always_inline)) inline void LeftSitedRow(const uint8_t* __restrict near, const uint8_t* __restrict far,
                                                        int chromaWidth, int16_t* __restrict out) {
    for (int i = 0; i + 1 < chromaWidth; ++i) {
        out[2 * i] = static_cast<int16_t>(4 * Quarters<Step>(near, far, i) - 2048);
        out[2 * i + 1] =
            static_cast<int16_t>(2 * (Quarters<Step>(near, far, i) + Quarters<Step>(near, far, i + 1)) - 2048);
    }
    const int last = chromaWidth - 1;
    out[2 * last] = out[2 * last + 1] = static_cast<int16_t>(4 * Quarters<Step>(near, far, last) - 2048);
}

// The same for chroma centred between the two columns it covers: each takes
// three quarters of its site and a quarter of the next one on its side.
// Chroma is held before the first site and past the last.
template <int Step>
__attribute__((always_inline)) inline void CentredRow(const uint8_t* __restrict near, const uint8_t* __restrict far,
                                                      int chromaWidth, int16_t* __restrict out) {
    const int last = chromaWidth - 1;
    out[0] = static_cast<int16_t>(4 * Quarters<Step>(near, far, 0) - 2048);
    for (int i = 1; i <= last; ++i)
        out[2 * i] = static_cast<int16_t>(3 * Quarters<Step>(near, far, i) + Quarters<Step>(near, far, i - 1) - 2048);
    for (int i = 0; i < last; ++i)
        out[2 * i + 1] =
            static_cast<int16_t>(3 * Quarters<Step>(near, far, i) + Quarters<Step>(near, far, i + 1) - 2048);
    out[2 * last + 1] = static_cast<int16_t>(4 * Quarters<Step>(near, far, last) - 2048);
}

__attribute__((always_inline)) inline void Colours(const YuvMatrix m, const uint8_t* __restrict luma,
                                                   const int16_t* __restrict u, const int16_t* __restrict v, int width,
                                                   uint8_t* __restrict bgr) {
    for (int x = 0; x < width; ++x) {
        const int32_t y = m.y * (luma[x] - m.lumaOffset) + kYuvRound;
        bgr[3 * x] = YuvLevel(y + m.ub * u[x]);
        bgr[3 * x + 1] = YuvLevel(y + m.ug * u[x] + m.vg * v[x]);
        bgr[3 * x + 2] = YuvLevel(y + m.vr * v[x]);
    }
}

template <int Step>
__attribute__((always_inline)) inline void ToHostFrame(const Yuv420Planes& in, YuvColours colours, int first, int end,
                                                       uint8_t* hostFrame) {
    const YuvMatrix& matrix = MatrixFor(colours);
    const int chromaWidth = (in.width + 1) / 2, chromaHeight = (in.height + 1) / 2;
    const std::size_t sites = 2 * static_cast<std::size_t>(chromaWidth);
    std::vector<int16_t> chroma(2 * sites);
    int16_t* const u = chroma.data();
    int16_t* const v = u + sites;
    const std::size_t rowBytes = static_cast<std::size_t>(in.width) * 3;
    for (int y = first; y < end; ++y) {
        // Even rows lie above their chroma row's site, odd ones below.
        const int j = y / 2, k = std::clamp(y % 2 ? j + 1 : j - 1, 0, chromaHeight - 1);
        const auto upsample = [&](const uint8_t* plane, int16_t* out) {
            const uint8_t* near = plane + static_cast<std::ptrdiff_t>(j) * in.chromaStride;
            const uint8_t* far = plane + static_cast<std::ptrdiff_t>(k) * in.chromaStride;
            if (colours.centredChroma) {
                CentredRow<Step>(near, far, chromaWidth, out);
            } else {
                LeftSitedRow<Step>(near, far, chromaWidth, out);
            }
        };
        upsample(in.blue, u);
        upsample(in.red, v);
        Colours(matrix, in.luma + static_cast<std::ptrdiff_t>(y) * in.lumaStride, u, v, in.width,
                hostFrame + static_cast<std::size_t>(in.height - 1 - y) * rowBytes);
    }
}

}  // namespace
}  // namespace zub

#endif
