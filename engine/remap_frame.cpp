#include <zubfisheye/engine.h>

#include <cstddef>

#include "bilinear.h"
#include "remap_paths.h"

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

// Two pixels per register, one in each 128-bit lane: pixel i + k in the low
// lane and pixel i + 4 + k in the high lane, so that packing the four pairs
// leaves pixels i..i+3 in the low lane and i+4..i+7 in the high lane. The
// weights come straight from the entries: each 16-byte load starts at an
// entry and holds its two fractions in its first two lanes.
__attribute__((target("avx2"))) inline __m256i BlendPairAvx2(const uint8_t* src, int stride, const MapEntry* low,
                                                             const MapEntry* high) {
    const __m256i pairs = _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                                           0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const __m256i k1024 = _mm256_set1_epi32(1024);
    const __m256i entries = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                                                reinterpret_cast<const __m128i*>(low));
    const __m256i fr = _mm256_shuffle_epi32(entries, 0x00);
    const __m256i fc = _mm256_shuffle_epi32(entries, 0x55);
    const __m256i wc = _mm256_or_si256(_mm256_slli_epi32(fc, 16), _mm256_sub_epi32(k1024, fc));
    const uint8_t* pLow = src + static_cast<std::ptrdiff_t>(low->index) * 3;
    const uint8_t* pHigh = src + static_cast<std::ptrdiff_t>(high->index) * 3;
    const __m256i top = _mm256_shuffle_epi8(
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(pHigh), reinterpret_cast<const __m128i*>(pLow)), pairs);
    const __m256i bottom = _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(pHigh + stride),
                                                                   reinterpret_cast<const __m128i*>(pLow + stride)),
                                               pairs);
    const __m256i v = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_madd_epi16(top, wc), _mm256_sub_epi32(k1024, fr)),
                                       _mm256_mullo_epi32(_mm256_madd_epi16(bottom, wc), fr));
    return _mm256_srai_epi32(v, 20);
}

// Eight pixels per step, with 16-byte loads and two overlapping 16-byte
// stores; the same guards as the four-pixel path, with wider margins.
__attribute__((target("avx2"))) void RemapAvx2(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width,
                                               int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    const int stride = width * 3;
    const uint32_t safeIndex = count > static_cast<std::size_t>(width) + 6
                                   ? static_cast<uint32_t>(count - static_cast<std::size_t>(width) - 6)
                                   : 0;
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 10 <= count; i += 8) {
        const MapEntry* e = map + i;
        uint32_t outside = 0;
        for (int k = 0; k < 8; ++k) outside |= static_cast<uint32_t>(static_cast<uint32_t>(e[k].index) > safeIndex);
        if (outside) {
            RemapPixels(src, dst, map, width, i, i + 8);
            continue;
        }
        const __m256i v01 = _mm256_packus_epi32(BlendPairAvx2(src, stride, e, e + 4),
                                                BlendPairAvx2(src, stride, e + 1, e + 5));
        const __m256i v23 = _mm256_packus_epi32(BlendPairAvx2(src, stride, e + 2, e + 6),
                                                BlendPairAvx2(src, stride, e + 3, e + 7));
        const __m256i bytes = _mm256_shuffle_epi8(_mm256_packus_epi16(v01, v23), compact);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3), _mm256_castsi256_si128(bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3 + 12), _mm256_extracti128_si256(bytes, 1));
    }
    RemapPixels(src, dst, map, width, i, count);
}

#endif

}  // namespace

bool RemapPathSupported(RemapPath path) {
    switch (path) {
        case RemapPath::Plain:
            return true;
#if ZUB_REMAP_X86
        case RemapPath::Sse41:
            return __builtin_cpu_supports("sse4.1");
        case RemapPath::Avx2:
            return __builtin_cpu_supports("avx2");
#endif
        default:
            return false;
    }
}

void RemapFrameOn(RemapPath path, const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height) {
#if ZUB_REMAP_X86
    if (path == RemapPath::Avx2) {
        RemapAvx2(src, dst, map, width, height);
        return;
    }
    if (path == RemapPath::Sse41) {
        RemapSse41(src, dst, map, width, height);
        return;
    }
#endif
    RemapPixels(src, dst, map, width, 0, static_cast<std::size_t>(width) * height);
}

void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height) {
    static const RemapPath best = RemapPathSupported(RemapPath::Avx2)    ? RemapPath::Avx2
                                  : RemapPathSupported(RemapPath::Sse41) ? RemapPath::Sse41
                                                                         : RemapPath::Plain;
    RemapFrameOn(best, src, dst, map, width, height);
}

}  // namespace zub
