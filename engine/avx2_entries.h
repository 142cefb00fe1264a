// The map entries of eight pixels into lanes, and packed pixels out of them:
// the pieces the AVX2 sampling loops share. Every caller is compiled for
// AVX2 only where it carries that target.
#ifndef ZUBFISHEYE_ENGINE_AVX2_ENTRIES_H
#define ZUBFISHEYE_ENGINE_AVX2_ENTRIES_H

#include <immintrin.h>
#include <zubfisheye/engine.h>

namespace zub::avx2 {

// The entries of pixels i + k (low lane) and i + 4 + k (high lane): each
// 16-byte load starts at an entry and holds its two fractions and its index
// in its first three lanes.
__attribute__((target("avx2"))) inline __m256i EntryPair(const MapEntry* low, const MapEntry* high) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high), reinterpret_cast<const __m128i*>(low));
}

// Lanes where a < end, both taken as unsigned; end comes with its sign bit
// flipped.
__attribute__((target("avx2"))) inline __m256i Below(__m256i a, __m256i endFlipped) {
    const __m256i sign = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    return _mm256_cmpgt_epi32(endFlipped, _mm256_xor_si256(a, sign));
}

// The fields of eight entries, one per lane: entries 0..3 of the group in
// the low 128-bit lane, 4..7 in the high one. The column fraction comes as
// the word pair of the multiply-add, (1024 - fc) in the even word (negative
// where a resize extrapolates) and fc in the odd one.
struct EntryFields {
    __m256i rowFraction, columnWeights, index;
};

__attribute__((target("avx2"), always_inline)) inline EntryFields Fields(const MapEntry* e) {
    const __m256i e0 = EntryPair(e, e + 4), e1 = EntryPair(e + 1, e + 5);
    const __m256i e2 = EntryPair(e + 2, e + 6), e3 = EntryPair(e + 3, e + 7);
    const __m256i fractions01 = _mm256_unpacklo_epi32(e0, e1), fractions23 = _mm256_unpacklo_epi32(e2, e3);
    const __m256i fc = _mm256_unpackhi_epi64(fractions01, fractions23);
    const __m256i wc =
        _mm256_blend_epi16(_mm256_sub_epi32(_mm256_set1_epi32(1024), fc), _mm256_slli_epi32(fc, 16), 0xAA);
    return {_mm256_unpacklo_epi64(fractions01, fractions23), wc,
            _mm256_unpacklo_epi64(_mm256_unpackhi_epi32(e0, e1), _mm256_unpackhi_epi32(e2, e3))};
}

// The first 12 bytes of each 128-bit lane: four packed pixels.
__attribute__((target("avx2"))) inline __m256i Compact() {
    return _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                            0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
}

}  // namespace zub::avx2

#endif
