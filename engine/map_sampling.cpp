#include "map_sampling.h"

#include <cstring>

#include "bilinear.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_SAMPLE_X86 1
#endif

namespace zub {

namespace {

void SamplePlain(const uint8_t* src, int stride, const MapEntry* entries, std::size_t first, std::size_t last,
                 uint32_t insideEnd, uint8_t* dst) {
    for (std::size_t i = first; i < last; ++i) {
        const MapEntry& e = entries[i];
        if (static_cast<uint32_t>(e.index) >= insideEnd) {
            std::memset(dst + i * 3, 128, 3);
            continue;
        }
        BlendPixel(src + static_cast<std::size_t>(e.index) * 3, stride, e.rowFraction, e.colFraction, dst + i * 3);
    }
}

#if ZUB_SAMPLE_X86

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
                                                           (static_cast<uint32_t>(1024 - e.colFraction) & 0xFFFF)));
    const __m128i sumTop = _mm_madd_epi16(top, wc);
    const __m128i sumBottom = _mm_madd_epi16(bottom, wc);
    const __m128i v = _mm_add_epi32(_mm_mullo_epi32(sumTop, _mm_set1_epi32(1024 - e.rowFraction)),
                                    _mm_mullo_epi32(sumBottom, _mm_set1_epi32(e.rowFraction)));
    return _mm_srai_epi32(v, 20);
}

// Four pixels per step: the loads read past the 2 x 2 neighbourhood and the
// 16-byte store writes four bytes past the group (the next group or the tail
// overwrites them), so groups with an entry outside the wide bound, and the
// last few pixels, take the plain path. Saturating packs hold the sums to
// 0..255 as the plain path does.
__attribute__((target("sse4.1"))) void SampleSse41(const uint8_t* src, int stride, const MapEntry* map,
                                                   std::size_t count, SampleBounds bounds, uint8_t* dst) {
    const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 6 <= count; i += 4) {
        const MapEntry* e = map + i;
        const auto outside = [&](int k) { return static_cast<uint32_t>(e[k].index) >= bounds.wideEnd; };
        if (outside(0) | outside(1) | outside(2) | outside(3)) {
            SamplePlain(src, stride, map, i, i + 4, bounds.insideEnd, dst);
            continue;
        }
        const __m128i p01 = _mm_packus_epi32(BlendSse41(src, stride, e[0]), BlendSse41(src, stride, e[1]));
        const __m128i p23 = _mm_packus_epi32(BlendSse41(src, stride, e[2]), BlendSse41(src, stride, e[3]));
        const __m128i bytes = _mm_shuffle_epi8(_mm_packus_epi16(p01, p23), compact);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3), bytes);
    }
    SamplePlain(src, stride, map, i, count, bounds.insideEnd, dst);
}

// The entries of pixels i + k (low lane) and i + 4 + k (high lane): each
// 16-byte load starts at an entry and holds its two fractions and its index
// in its first three lanes.
__attribute__((target("avx2"))) inline __m256i EntryPairAvx2(const MapEntry* low, const MapEntry* high) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high), reinterpret_cast<const __m128i*>(low));
}

// Lanes of the entry pair whose index, taken as unsigned, is below `end`.
__attribute__((target("avx2"))) inline __m256i IndexBelow(__m256i entries, __m256i endFlipped) {
    const __m256i sign = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    return _mm256_cmpgt_epi32(endFlipped, _mm256_xor_si256(entries, sign));
}

// Two pixels per register, one in each 128-bit lane: pixel i + k in the low
// lane and pixel i + 4 + k in the high lane, so that packing the four pairs
// leaves pixels i..i+3 in the low lane and i+4..i+7 in the high lane. The
// weights come straight from the entries.
__attribute__((target("avx2"))) inline __m256i BlendPairAvx2(const uint8_t* src, int stride, __m256i entries,
                                                             const MapEntry* low, const MapEntry* high) {
    const __m256i pairs = _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                                           0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const __m256i k1024 = _mm256_set1_epi32(1024);
    const __m256i fr = _mm256_shuffle_epi32(entries, 0x00);
    const __m256i fc = _mm256_shuffle_epi32(entries, 0x55);
    // (1024 - fc) in the even words, fc in the odd ones; 1024 - fc is negative
    // where a resize extrapolates.
    const __m256i wc = _mm256_blend_epi16(_mm256_sub_epi32(k1024, fc), _mm256_slli_epi32(fc, 16), 0xAA);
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

enum class Group { Blended, Grey, Plain };

// Eight pixels from the entries at e, whose last one must be followed by
// four readable bytes. Blended writes 28 bytes at out, the 24 of the group
// and 4 that the next group or the tail overwrites; Grey writes the 24 bytes
// of a group wholly outside the sampled range; Plain, for a group with an
// entry past the wide bound, writes nothing. The bounds are tested on the
// entry registers that the blend uses.
__attribute__((target("avx2"), always_inline)) inline Group SampleGroupAvx2(const uint8_t* src, int stride, const MapEntry* e,
                                                             __m256i wideEnd, __m256i insideEnd, uint8_t* out) {
    const __m256i compact = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    constexpr int kIndexLanes = 0x44;  // lanes 2 and 6 hold the indexes
    const __m256i e0 = EntryPairAvx2(e, e + 4), e1 = EntryPairAvx2(e + 1, e + 5);
    const __m256i e2 = EntryPairAvx2(e + 2, e + 6), e3 = EntryPairAvx2(e + 3, e + 7);
    const __m256i wide = _mm256_and_si256(_mm256_and_si256(IndexBelow(e0, wideEnd), IndexBelow(e1, wideEnd)),
                                          _mm256_and_si256(IndexBelow(e2, wideEnd), IndexBelow(e3, wideEnd)));
    if ((_mm256_movemask_ps(_mm256_castsi256_ps(wide)) & kIndexLanes) != kIndexLanes) {
        const __m256i inside = _mm256_or_si256(_mm256_or_si256(IndexBelow(e0, insideEnd), IndexBelow(e1, insideEnd)),
                                               _mm256_or_si256(IndexBelow(e2, insideEnd), IndexBelow(e3, insideEnd)));
        if (_mm256_movemask_ps(_mm256_castsi256_ps(inside)) & kIndexLanes) return Group::Plain;
        std::memset(out, 128, 24);
        return Group::Grey;
    }
    const __m256i v01 =
        _mm256_packus_epi32(BlendPairAvx2(src, stride, e0, e, e + 4), BlendPairAvx2(src, stride, e1, e + 1, e + 5));
    const __m256i v23 = _mm256_packus_epi32(BlendPairAvx2(src, stride, e2, e + 2, e + 6),
                                            BlendPairAvx2(src, stride, e3, e + 3, e + 7));
    const __m256i bytes = _mm256_shuffle_epi8(_mm256_packus_epi16(v01, v23), compact);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(bytes, 1));
    return Group::Blended;
}

// Eight pixels per step; the last whole group is worked on copies of its
// entries and into a scratch buffer, so that nothing is read or written past
// the entries and pixels given.
__attribute__((target("avx2"))) void SampleAvx2(const uint8_t* src, int stride, const MapEntry* map, std::size_t count,
                                                SampleBounds bounds, uint8_t* dst) {
    const __m256i wideEnd = _mm256_set1_epi32(static_cast<int32_t>(bounds.wideEnd ^ 0x80000000u));
    const __m256i insideEnd = _mm256_set1_epi32(static_cast<int32_t>(bounds.insideEnd ^ 0x80000000u));
    std::size_t i = 0;
    for (; i + 10 <= count; i += 8) {
        if (SampleGroupAvx2(src, stride, map + i, wideEnd, insideEnd, dst + i * 3) == Group::Plain)
            SamplePlain(src, stride, map, i, i + 8, bounds.insideEnd, dst);
    }
    if (i + 8 <= count) {
        MapEntry entries[9] = {};
        std::memcpy(entries, map + i, 8 * sizeof(MapEntry));
        uint8_t out[28];
        if (SampleGroupAvx2(src, stride, entries, wideEnd, insideEnd, out) == Group::Plain) {
            SamplePlain(src, stride, map, i, i + 8, bounds.insideEnd, dst);
        } else {
            std::memcpy(dst + i * 3, out, 24);
        }
        i += 8;
    }
    SamplePlain(src, stride, map, i, count, bounds.insideEnd, dst);
}

#endif

}  // namespace

bool SamplePathSupported(SamplePath path) {
    switch (path) {
        case SamplePath::Plain: return true;
#if ZUB_SAMPLE_X86
        case SamplePath::Sse41: return __builtin_cpu_supports("sse4.1");
        case SamplePath::Avx2: return __builtin_cpu_supports("avx2");
#endif
        default: return false;
    }
}

SamplePath BestSamplePath() {
    static const SamplePath best = SamplePathSupported(SamplePath::Avx2)    ? SamplePath::Avx2
                                   : SamplePathSupported(SamplePath::Sse41) ? SamplePath::Sse41
                                                                            : SamplePath::Plain;
    return best;
}

void SampleEntries(SamplePath path, const uint8_t* src, int stride, const MapEntry* entries, std::size_t count,
                   SampleBounds bounds, uint8_t* dst) {
    if (bounds.wideEnd > bounds.insideEnd) bounds.wideEnd = bounds.insideEnd;
#if ZUB_SAMPLE_X86
    if (path == SamplePath::Avx2) {
        SampleAvx2(src, stride, entries, count, bounds, dst);
        return;
    }
    if (path == SamplePath::Sse41) {
        SampleSse41(src, stride, entries, count, bounds, dst);
        return;
    }
#endif
    SamplePlain(src, stride, entries, 0, count, bounds.insideEnd, dst);
}

}  // namespace zub
