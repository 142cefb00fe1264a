#include "yuv420.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zub::cli {
namespace {

// The loops below read and write every array at unit stride or in pairs, so
// that the compiler turns them into vector code; packed pixels are split
// into, or made from, rows of one colour each.

// RGB to studio-range luma and chroma in 15-bit fixed point: the weights are
// scaled to the 219 levels of luma and the 224 of chroma, and chroma is made
// from a sum of weight 8, three bits more. Each chroma row sums to zero, so
// that greys keep 128.
constexpr int kBits = 15;
constexpr int32_t kYr = 8414, kYg = 16519, kYb = 3208;
constexpr int32_t kUr = -4857, kUg = -9535, kUb = 14392;
constexpr int32_t kVr = 14392, kVg = -12052, kVb = -2340;
constexpr int32_t kLumaBias = (16 << kBits) + (1 << (kBits - 1));
constexpr int kChromaBits = kBits + 3;
constexpr int32_t kChromaBias = (128 << kChromaBits) + (1 << (kChromaBits - 1));

// Luma and chroma to RGB in 14-bit fixed point, with chroma in sixteenths of
// a level from its interpolation.
constexpr int kColourBits = 14;
struct Matrix {
    int32_t lumaOffset;
    int32_t y;  // per sixteenth of a luma level
    int32_t vr, ug, vg, ub;
};
// By weights (BT.601, BT.709) and range (studio, full).
constexpr Matrix kMatrices[2][2] = {
    {{16, 16 * 19077, 26149, -6419, -13320, 33050}, {0, 16 * 16384, 22970, -5638, -11700, 29032}},
    {{16, 16 * 19077, 29372, -3494, -8731, 34610}, {0, 16 * 16384, 25802, -3069, -7670, 30402}},
};
constexpr int kSixteenthBits = kColourBits + 4;
constexpr int32_t kColourRound = 1 << (kSixteenthBits - 1);

struct ColourRows {
    uint8_t* r;
    uint8_t* g;
    uint8_t* b;
};

inline void Split(const uint8_t* __restrict rgb, int width, uint8_t* __restrict r, uint8_t* __restrict g,
                  uint8_t* __restrict b) {
    for (int x = 0; x < width; ++x) {
        r[x] = rgb[3 * x];
        g[x] = rgb[3 * x + 1];
        b[x] = rgb[3 * x + 2];
    }
}

inline void Luma(const uint8_t* __restrict r, const uint8_t* __restrict g, const uint8_t* __restrict b, int width,
                 uint8_t* __restrict y) {
    for (int x = 0; x < width; ++x)
        y[x] = static_cast<uint8_t>((kYr * r[x] + kYg * g[x] + kYb * b[x] + kLumaBias) >> kBits);
}

// The 1-2-1 weights of columns left, x and x + 1 in both rows.
inline int32_t Sited(const uint8_t* top, const uint8_t* bottom, int left, int x) {
    return top[left] + 2 * top[x] + top[x + 1] + bottom[left] + 2 * bottom[x] + bottom[x + 1];
}

inline uint8_t Difference(int32_t wr, int32_t wg, int32_t wb, int32_t r, int32_t g, int32_t b) {
    return static_cast<uint8_t>((wr * r + wg * g + wb * b + kChromaBias) >> kChromaBits);
}

// The first site has no column on its left: its own counts twice there.
inline void Chroma(const uint8_t* __restrict r0, const uint8_t* __restrict g0, const uint8_t* __restrict b0,
                   const uint8_t* __restrict r1, const uint8_t* __restrict g1, const uint8_t* __restrict b1, int width,
                   uint8_t* __restrict u, uint8_t* __restrict v) {
    {
        const int32_t r = Sited(r0, r1, 0, 0), g = Sited(g0, g1, 0, 0), b = Sited(b0, b1, 0, 0);
        u[0] = Difference(kUr, kUg, kUb, r, g, b);
        v[0] = Difference(kVr, kVg, kVb, r, g, b);
    }
    for (int i = 1; i < width / 2; ++i) {
        const int x = 2 * i;
        const int32_t r = Sited(r0, r1, x - 1, x), g = Sited(g0, g1, x - 1, x), b = Sited(b0, b1, x - 1, x);
        u[i] = Difference(kUr, kUg, kUb, r, g, b);
        v[i] = Difference(kVr, kVg, kVb, r, g, b);
    }
}

// Three quarters of chroma sample i of the row an output row lies in and a
// quarter of the next row on its side.
inline int32_t Quarters(const uint8_t* near, const uint8_t* far, int i) { return 3 * near[i] + far[i]; }

// The chroma of one output row at every column, in sixteenths of a level
// less 128. Beside even columns: those take their site's chroma, odd ones
// half of each site beside them. Chroma is held past the last site.
inline void LeftSitedRow(const uint8_t* __restrict near, const uint8_t* __restrict far, int chromaWidth,
                         int16_t* __restrict out) {
    for (int i = 0; i + 1 < chromaWidth; ++i) {
        out[2 * i] = static_cast<int16_t>(4 * Quarters(near, far, i) - 2048);
        out[2 * i + 1] = static_cast<int16_t>(2 * (Quarters(near, far, i) + Quarters(near, far, i + 1)) - 2048);
    }
    const int last = chromaWidth - 1;
    out[2 * last] = out[2 * last + 1] = static_cast<int16_t>(4 * Quarters(near, far, last) - 2048);
}

// The same for chroma centred between the two columns it covers: each takes
// three quarters of its site and a quarter of the next one on its side.
// Chroma is held before the first site and past the last.
inline void CentredRow(const uint8_t* __restrict near, const uint8_t* __restrict far, int chromaWidth,
                       int16_t* __restrict out) {
    const int last = chromaWidth - 1;
    out[0] = static_cast<int16_t>(4 * Quarters(near, far, 0) - 2048);
    for (int i = 1; i <= last; ++i)
        out[2 * i] = static_cast<int16_t>(3 * Quarters(near, far, i) + Quarters(near, far, i - 1) - 2048);
    for (int i = 0; i < last; ++i)
        out[2 * i + 1] = static_cast<int16_t>(3 * Quarters(near, far, i) + Quarters(near, far, i + 1) - 2048);
    out[2 * last + 1] = static_cast<int16_t>(4 * Quarters(near, far, last) - 2048);
}

inline uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

inline void Colours(const Matrix m, const uint8_t* __restrict luma, const int16_t* __restrict u,
                    const int16_t* __restrict v, int width, uint8_t* __restrict bgr) {
    for (int x = 0; x < width; ++x) {
        const int32_t y = m.y * (luma[x] - m.lumaOffset) + kColourRound;
        bgr[3 * x] = ClampByte((y + m.ub * u[x]) >> kSixteenthBits);
        bgr[3 * x + 1] = ClampByte((y + m.ug * u[x] + m.vg * v[x]) >> kSixteenthBits);
        bgr[3 * x + 2] = ClampByte((y + m.vr * v[x]) >> kSixteenthBits);
    }
}

}  // namespace

// Both are built once for AVX2 and once for the baseline, and the loader
// picks the one this processor runs.
#if defined(__x86_64__) && defined(__GNUC__)
#define ZUB_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZUB_VECTOR_CLONES
#endif

ZUB_VECTOR_CLONES void RgbToYuv420(const uint8_t* rgb, const Yuv420& out) {
    const int width = out.width;
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<uint8_t> split(6 * w);
    const ColourRows top{split.data(), split.data() + w, split.data() + 2 * w};
    const ColourRows bottom{split.data() + 3 * w, split.data() + 4 * w, split.data() + 5 * w};
    for (int y = 0; y < out.height; y += 2) {
        const uint8_t* row = rgb + static_cast<std::size_t>(y) * w * 3;
        Split(row, width, top.r, top.g, top.b);
        Split(row + w * 3, width, bottom.r, bottom.g, bottom.b);
        uint8_t* luma = out.planes[0] + static_cast<std::ptrdiff_t>(y) * out.strides[0];
        Luma(top.r, top.g, top.b, width, luma);
        Luma(bottom.r, bottom.g, bottom.b, width, luma + out.strides[0]);
        Chroma(top.r, top.g, top.b, bottom.r, bottom.g, bottom.b, width,
               out.planes[1] + static_cast<std::ptrdiff_t>(y / 2) * out.strides[1],
               out.planes[2] + static_cast<std::ptrdiff_t>(y / 2) * out.strides[2]);
    }
}

ZUB_VECTOR_CLONES void Yuv420ToHostFrame(const Yuv420& in, YuvColours colours, int first, int end, uint8_t* hostFrame) {
    const Matrix& matrix = kMatrices[colours.bt709][colours.fullRange];
    const int chromaWidth = (in.width + 1) / 2, chromaHeight = (in.height + 1) / 2;
    const std::size_t sites = 2 * static_cast<std::size_t>(chromaWidth);
    std::vector<int16_t> chroma(2 * sites);
    int16_t* const u = chroma.data();
    int16_t* const v = u + sites;
    const std::size_t rowBytes = static_cast<std::size_t>(in.width) * 3;
    for (int y = first; y < end; ++y) {
        // Even rows lie above their chroma row's site, odd ones below.
        const int j = y / 2, k = std::clamp(y % 2 ? j + 1 : j - 1, 0, chromaHeight - 1);
        const auto row = [&](int plane, int index) {
            return in.planes[plane] + static_cast<std::ptrdiff_t>(index) * in.strides[plane];
        };
        const auto upsample = [&](int plane, int16_t* out) {
            if (colours.centredChroma) {
                CentredRow(row(plane, j), row(plane, k), chromaWidth, out);
            } else {
                LeftSitedRow(row(plane, j), row(plane, k), chromaWidth, out);
            }
        };
        upsample(1, u);
        upsample(2, v);
        Colours(matrix, row(0, y), u, v, in.width, hostFrame + static_cast<std::size_t>(in.height - 1 - y) * rowBytes);
    }
}

}  // namespace zub::cli
