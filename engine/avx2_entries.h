// Records of three int32 (map entries, 4:2:0 entries) of eight pixels into
// lanes and back, and packed pixels out of lanes: the pieces the AVX2 loops
// share. Every caller is compiled for AVX2 only where it carries that target.
#ifndef ZUBFISHEYE_ENGINE_AVX2_ENTRIES_H
#define ZUBFISHEYE_ENGINE_AVX2_ENTRIES_H

#include <zubfisheye/engine.h>

#include <immintrin.h>

namespace zub::avx2 {

// The records of pixels i + k (low lane) and i + 4 + k (high lane): each
// 16-byte load starts at a record and holds its three fields in its first
// three lanes.
__attribute__((target("avx2"))) inline __m256i EntryPair(const MapEntry* low, const MapEntry* high) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high), reinterpret_cast<const __m128i*>(low));
}

// Lanes where a < end, both taken as unsigned; end comes with its sign bit
// flipped.
__attribute__((target("avx2"))) inline __m256i Below(__m256i a, __m256i endFlipped) {
    const __m256i sign = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    return _mm256_cmpgt_epi32(endFlipped, _mm256_xor_si256(a, sign));
}

// The three fields of eight records, one per lane: records 0..3 in the low
// 128-bit lane, 4..7 in the high one. The last record must be followed by
// four readable bytes.
struct RecordFields {
    __m256i a, b, c;
};

__attribute__((target("avx2"), always_inline)) inline RecordFields Records(const void* records) {
    const auto* e = static_cast<const MapEntry*>(records);
    const __m256i e0 = EntryPair(e, e + 4), e1 = EntryPair(e + 1, e + 5);
    const __m256i e2 = EntryPair(e + 2, e + 6), e3 = EntryPair(e + 3, e + 7);
    const __m256i ab01 = _mm256_unpacklo_epi32(e0, e1), ab23 = _mm256_unpacklo_epi32(e2, e3);
    return {_mm256_unpacklo_epi64(ab01, ab23), _mm256_unpackhi_epi64(ab01, ab23),
            _mm256_unpacklo_epi64(_mm256_unpackhi_epi32(e0, e1), _mm256_unpackhi_epi32(e2, e3))};
}

// The fields of eight map entries. The column fraction comes as the word
// pair of the multiply-add, (1024 - fc) in the even word (negative where a
// resize extrapolates) and fc in the odd one.
struct EntryFields {
    __m256i rowFraction, columnWeights, index;
};

__attribute__((target("avx2"), always_inline)) inline EntryFields Fields(const MapEntry* e) {
    const RecordFields r = Records(e);
    const __m256i wc =
        _mm256_blend_epi16(_mm256_sub_epi32(_mm256_set1_epi32(1024), r.b), _mm256_slli_epi32(r.b, 16), 0xAA);
    return {r.a, wc, r.c};
}

// One 32-byte part of eight interleaved records: the lanes picked from each
// field, the first fields at the lanes of aMask, the second at those of
// bMask, the third elsewhere.
template <int aMask, int bMask>
__attribute__((target("avx2"))) inline __m256i Interleave(__m256i a, __m256i b, __m256i c, __m256i pa, __m256i pb,
                                                          __m256i pc) {
    return _mm256_blend_epi32(
        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(c, pc), _mm256_permutevar8x32_epi32(a, pa), aMask),
        _mm256_permutevar8x32_epi32(b, pb), bMask);
}

// Eight records from their fields, lane k record k, interleaved into three
// 32-byte stores: [a0 b0 c0 a1 b1 c1 a2 b2] [c2 a3 b3 c3 a4 b4 c4 a5]
// [b5 c5 a6 b6 c6 a7 b7 c7].
__attribute__((target("avx2"))) inline void StoreRecords(__m256i a, __m256i b, __m256i c, void* records) {
    const __m256i p0a = _mm256_setr_epi32(0, 0, 0, 1, 0, 0, 2, 0), p0b = _mm256_setr_epi32(0, 0, 0, 0, 1, 0, 0, 2),
                  p0c = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 0, 0);
    const __m256i p1a = _mm256_setr_epi32(0, 3, 0, 0, 4, 0, 0, 5), p1b = _mm256_setr_epi32(0, 0, 3, 0, 0, 4, 0, 0),
                  p1c = _mm256_setr_epi32(2, 0, 0, 3, 0, 0, 4, 0);
    const __m256i p2a = _mm256_setr_epi32(0, 0, 6, 0, 0, 7, 0, 0), p2b = _mm256_setr_epi32(5, 0, 0, 6, 0, 0, 7, 0),
                  p2c = _mm256_setr_epi32(0, 5, 0, 0, 6, 0, 0, 7);
    auto* out = static_cast<__m256i*>(records);
    _mm256_storeu_si256(out, Interleave<0x49, 0x92>(a, b, c, p0a, p0b, p0c));
    _mm256_storeu_si256(out + 1, Interleave<0x92, 0x24>(a, b, c, p1a, p1b, p1c));
    _mm256_storeu_si256(out + 2, Interleave<0x24, 0x49>(a, b, c, p2a, p2b, p2c));
}

// The first 12 bytes of each 128-bit lane: four packed pixels.
__attribute__((target("avx2"))) inline __m256i Compact() {
    return _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                            0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
}

}  // namespace zub::avx2

#endif
