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

}  // namespace

// It is built once for AVX2 and once for the baseline, and the loader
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

}  // namespace zub::cli
