#include <zubfisheye/engine.h>

#include <cstddef>

#include "bilinear.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_REMAP_X86 1
#endif

namespace zub {

namespace {

void RemapPixels(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, std::size_t first,
                 std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        const MapEntry& e = map[i];
        BlendPixel(src + static_cast<std::size_t>(e.index) * 3, width * 3, e.rowFraction, e.colFraction, dst + i * 3);
    }
}

#if ZUB_REMAP_X86

// One pixel as four int32 lanes (three bytes and a zero). The two bytes of a
// channel in a source row are multiplied by (1024 - fc, fc) and summed in one
// step; the two row sums are then weighted by (1024 - fr, fr). Both stages
// are exact, so the lanes hold the same sum as the four-product formula.
__attribute__((target("sse4.1"))) inline __m128i BlendSse41(const uint8_t* src, int stride, const MapEntry& e) {
    const __m128i pairs = _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const uint8_t* p = src + static_cast<std::ptrdiff_t>(e.index) * 3;
    const __m128i top = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), pairs);
    const __m128i bottom = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), pairs);
    const __m128i wc = _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(e.colFraction) << 16) |
                                                           static_cast<uint32_t>(1024 - e.colFraction)));
    const __m128i sumTop = _mm_madd_epi16(top, wc);
    const __m128i sumBottom = _mm_madd_epi16(bottom, wc);
    const __m128i v = _mm_add_epi32(_mm_mullo_epi32(sumTop, _mm_set1_epi32(1024 - e.rowFraction)),
                                    _mm_mullo_epi32(sumBottom, _mm_set1_epi32(e.rowFraction)));
    return _mm_srai_epi32(v, 20);
}

// Four pixels per step: the 8-byte loads read two bytes past the 2 x 2
// neighbourhood and the 16-byte store writes four bytes past the group, so
// groups whose reads could leave the frame, and the last few pixels, take
// the scalar path.
__attribute__((target("sse4.1"))) void RemapSse41(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width,
                                                  int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const int stride = width * 3;
    const uint32_t safeIndex = count > static_cast<std::size_t>(width) + 3
                                   ? static_cast<uint32_t>(count - static_cast<std::size_t>(width) - 3)
                                   : 0;
    const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 6 <= count; i += 4) {
        const MapEntry* e = map + i;
        if ((static_cast<uint32_t>(e[0].index) > safeIndex) | (static_cast<uint32_t>(e[1].index) > safeIndex) |
            (static_cast<uint32_t>(e[2].index) > safeIndex) | (static_cast<uint32_t>(e[3].index) > safeIndex)) {
            RemapPixels(src, dst, map, width, i, i + 4);
            continue;
        }
        const __m128i p01 = _mm_packus_epi32(BlendSse41(src, stride, e[0]), BlendSse41(src, stride, e[1]));
        const __m128i p23 = _mm_packus_epi32(BlendSse41(src, stride, e[2]), BlendSse41(src, stride, e[3]));
        const __m128i bytes = _mm_shuffle_epi8(_mm_packus_epi16(p01, p23), compact);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3), bytes);
    }
    RemapPixels(src, dst, map, width, i, count);
}

#endif

}  // namespace

void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height) {
#if ZUB_REMAP_X86
    if (__builtin_cpu_supports("sse4.1")) {
        RemapSse41(src, dst, map, width, height);
        return;
    }
#endif
    RemapPixels(src, dst, map, width, 0, static_cast<std::size_t>(width) * height);
}

}  // namespace zub
