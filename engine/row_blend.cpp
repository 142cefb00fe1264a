#include "row_blend.h"

#include <cstring>

#include "bilinear.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_ROW_BLEND_X86 1
#endif

namespace zub {

namespace {

void BlendRowsPlain(const uint8_t* upper, const uint8_t* lower, std::size_t first, std::size_t count, int32_t fy,
                    uint8_t* dst) {
    for (std::size_t i = first; i < count; ++i) dst[i] = ClampByte(((1024 - fy) * upper[i] + fy * lower[i]) >> 10);
}

#if ZUB_ROW_BLEND_X86

// The weights as one (1024 - fy, fy) word pair per int32 lane: each madd
// gives the exact sum of one byte; 1024 - fy is negative where a resize
// extrapolates past the last row.
inline int32_t WeightPair(int32_t fy) {
    return static_cast<int32_t>((static_cast<uint32_t>(fy) << 16) | (static_cast<uint32_t>(1024 - fy) & 0xFFFF));
}

// Eight bytes of each row as word pairs, blended and shifted; the sums fit a
// word, so the saturating packs only hold the result to 0..255.
__attribute__((target("sse4.1"))) inline __m128i BlendEightSse41(const uint8_t* upper, const uint8_t* lower,
                                                                 __m128i w) {
    const __m128i a = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)));
    const __m128i b = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)));
    const __m128i lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w), 10);
    const __m128i hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w), 10);
    return _mm_packs_epi32(lo, hi);
}

__attribute__((target("sse4.1"))) void BlendRowsSse41(const uint8_t* upper, const uint8_t* lower, std::size_t count,
                                                      int32_t fy, uint8_t* dst) {
    const __m128i w = _mm_set1_epi32(WeightPair(fy));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_packus_epi16(BlendEightSse41(upper + i, lower + i, w),
                                           BlendEightSse41(upper + i + 8, lower + i + 8, w));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    }
    BlendRowsPlain(upper, lower, i, count, fy, dst);
}

// Sixteen bytes of each row; the word packs keep the byte order within each
// 128-bit lane.
__attribute__((target("avx2"))) inline __m256i BlendSixteenAvx2(const uint8_t* upper, const uint8_t* lower,
                                                                __m256i w) {
    const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper)));
    const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower)));
    const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w), 10);
    const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w), 10);
    return _mm256_packs_epi32(lo, hi);
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const uint8_t* upper, const uint8_t* lower, std::size_t count,
                                                   int32_t fy, uint8_t* dst) {
    const __m256i w = _mm256_set1_epi32(WeightPair(fy));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i v = _mm256_packus_epi16(BlendSixteenAvx2(upper + i, lower + i, w),
                                              BlendSixteenAvx2(upper + i + 16, lower + i + 16, w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute4x64_epi64(v, 0xD8));
    }
    BlendRowsPlain(upper, lower, i, count, fy, dst);
}

#endif

}  // namespace

void BlendRows(SamplePath path, const uint8_t* upper, const uint8_t* lower, std::size_t count, int32_t fy,
               uint8_t* dst) {
    // At the row fractions 0 and 1024 the blend is the one row itself.
    if (fy == 0 || fy == 1024) {
        std::memcpy(dst, fy == 0 ? upper : lower, count);
        return;
    }
#if ZUB_ROW_BLEND_X86
    if (path == SamplePath::Avx2) {
        BlendRowsAvx2(upper, lower, count, fy, dst);
        return;
    }
    if (path == SamplePath::Sse41) {
        BlendRowsSse41(upper, lower, count, fy, dst);
        return;
    }
#endif
    BlendRowsPlain(upper, lower, 0, count, fy, dst);
}

}  // namespace zub
