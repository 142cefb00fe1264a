// The AVX2 table, over the SSE4.1 one: eight pixels per step for the
// sampling, ten for the flip, thirty-two bytes for the row blend, the
// two-pass resize, and the map loops of the view window, the lens axes and
// the panorama rings.
#include <immintrin.h>

#include <cstring>

#include "avx2_entries.h"
#include "bilinear.h"
#include "kernels_plain.h"

namespace zub {

namespace {

using avx2::Below;
using avx2::Compact;
using avx2::EntryFields;
using avx2::Fields;
using avx2::StoreRecords;


// The byte pairs (q0, q1) of the three channels of a pixel and its right
// neighbour in each lane, widened to words; Swap takes the channels last
// first.
template <bool Swap>
__attribute__((target("avx2"))) inline __m256i ChannelPairs() {
    return Swap ? _mm256_setr_epi8(2, -1, 5, -1, 1, -1, 4, -1, 0, -1, 3, -1, -1, -1, -1, -1,  //
                                   2, -1, 5, -1, 1, -1, 4, -1, 0, -1, 3, -1, -1, -1, -1, -1)
                : _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                                   0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
}

// Pixels k (low lane) and 4 + k (high lane) of a group, four int32 lanes
// each, so that packing the four pairs leaves pixels 0..3 in the low lane and
// 4..7 in the high lane. The row blend (1024 - fr) top + fr bottom is taken
// as 1024 top + fr (bottom - top): the same integer modulo 2^32, with one
// multiply.
template <bool Swap, int k>
__attribute__((target("avx2"), always_inline)) inline __m256i BlendPair(const uint8_t* src, int stride,
                                                                        const MapEntry* e, const EntryFields& f) {
    constexpr int kLane = k * 0x55;
    const __m256i pairs = ChannelPairs<Swap>();
    const __m256i fr = _mm256_shuffle_epi32(f.rowFraction, kLane);
    const __m256i wc = _mm256_shuffle_epi32(f.columnWeights, kLane);
    const uint8_t* pLow = src + static_cast<std::ptrdiff_t>(e[k].index) * 3;
    const uint8_t* pHigh = src + static_cast<std::ptrdiff_t>(e[k + 4].index) * 3;
    const __m256i top = _mm256_shuffle_epi8(
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(pHigh), reinterpret_cast<const __m128i*>(pLow)), pairs);
    const __m256i bottom = _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(pHigh + stride),
                                                                   reinterpret_cast<const __m128i*>(pLow + stride)),
                                               pairs);
    const __m256i sumTop = _mm256_madd_epi16(top, wc), sumBottom = _mm256_madd_epi16(bottom, wc);
    const __m256i v =
        _mm256_add_epi32(_mm256_slli_epi32(sumTop, 10), _mm256_mullo_epi32(_mm256_sub_epi32(sumBottom, sumTop), fr));
    return _mm256_srai_epi32(v, 20);
}

// Eight pixels of four words per lane into 28 bytes at out: the 24 of the
// group and 4 more that whatever follows must overwrite.
__attribute__((target("avx2"))) inline void StoreEight(__m256i v01, __m256i v23, uint8_t* out) {
    const __m256i bytes = _mm256_shuffle_epi8(_mm256_packus_epi16(v01, v23), Compact());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(bytes, 1));
}

enum class Group { Blended, Grey, Plain };

// Eight pixels from the entries at e, whose last one must be followed by
// four readable bytes. Blended writes 28 bytes at out, the 24 of the group
// and 4 that the next group or the tail overwrites; Grey writes the 24 bytes
// of a group wholly outside the sampled range; Plain, for a group with an
// entry past the wide bound, writes nothing.
template <bool Swap>
__attribute__((target("avx2"), always_inline)) inline Group SampleGroup(const uint8_t* src, int stride,
                                                                        const MapEntry* e, __m256i wideEnd,
                                                                        __m256i insideEnd, uint8_t* out) {
    const EntryFields f = Fields(e);
    if (_mm256_movemask_ps(_mm256_castsi256_ps(Below(f.index, wideEnd))) != 0xFF) {
        if (_mm256_movemask_ps(_mm256_castsi256_ps(Below(f.index, insideEnd)))) return Group::Plain;
        std::memset(out, 128, 24);
        return Group::Grey;
    }
    const __m256i v01 =
        _mm256_packus_epi32(BlendPair<Swap, 0>(src, stride, e, f), BlendPair<Swap, 1>(src, stride, e, f));
    const __m256i v23 =
        _mm256_packus_epi32(BlendPair<Swap, 2>(src, stride, e, f), BlendPair<Swap, 3>(src, stride, e, f));
    StoreEight(v01, v23, out);
    return Group::Blended;
}

// Eight pixels per step; the last whole group is worked on copies of its
// entries and into a scratch buffer, so that nothing is read or written past
// the entries and pixels given.
template <bool Swap>
__attribute__((target("avx2"))) void Sample(const uint8_t* src, int stride, const MapEntry* map, std::size_t count,
                                            SampleBounds bounds, uint8_t* dst) {
    if (bounds.wideEnd > bounds.insideEnd) bounds.wideEnd = bounds.insideEnd;
    const __m256i wideEnd = _mm256_set1_epi32(static_cast<int32_t>(bounds.wideEnd ^ 0x80000000u));
    const __m256i insideEnd = _mm256_set1_epi32(static_cast<int32_t>(bounds.insideEnd ^ 0x80000000u));
    std::size_t i = 0;
    for (; i + 10 <= count; i += 8) {
        if (SampleGroup<Swap>(src, stride, map + i, wideEnd, insideEnd, dst + i * 3) == Group::Plain)
            plain::Sample<Swap>(src, stride, map, i, i + 8, bounds.insideEnd, dst);
    }
    if (i + 8 <= count) {
        MapEntry entries[9] = {};
        std::memcpy(entries, map + i, 8 * sizeof(MapEntry));
        uint8_t out[28];
        if (SampleGroup<Swap>(src, stride, entries, wideEnd, insideEnd, out) == Group::Plain) {
            plain::Sample<Swap>(src, stride, map, i, i + 8, bounds.insideEnd, dst);
        } else {
            std::memcpy(dst + i * 3, out, 24);
        }
        i += 8;
    }
    plain::Sample<Swap>(src, stride, map, i, count, bounds.insideEnd, dst);
}

// Ten pixels per step, five in each 128-bit lane, stored in order so that
// each store overwrites the byte the one before left unturned.
__attribute__((target("avx2"))) void FlipRow(const uint8_t* s, uint8_t* d, std::size_t bytes) {
    const __m256i turn = _mm256_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15,  //
                                          2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t i = 0;
    for (; i + 31 <= bytes; i += 30) {
        const __m256i v = _mm256_shuffle_epi8(
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(s + i + 15), reinterpret_cast<const __m128i*>(s + i)),
            turn);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm256_castsi256_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 15), _mm256_extracti128_si256(v, 1));
    }
    plain::FlipRow(s, d, i, bytes);
}

// Sixteen bytes of each row; the word packs keep the byte order within each
// 128-bit lane.
__attribute__((target("avx2"))) inline __m256i BlendSixteen(const uint8_t* upper, const uint8_t* lower, __m256i w) {
    const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper)));
    const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower)));
    const __m256i lo = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w), 10);
    const __m256i hi = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w), 10);
    return _mm256_packs_epi32(lo, hi);
}

__attribute__((target("avx2"))) void BlendRows(const uint8_t* upper, const uint8_t* lower, std::size_t count,
                                               int32_t fy, uint8_t* dst) {
    const __m256i w = _mm256_set1_epi32(WeightPair(fy));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i v = _mm256_packus_epi16(BlendSixteen(upper + i, lower + i, w),
                                              BlendSixteen(upper + i + 16, lower + i + 16, w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute4x64_epi64(v, 0xD8));
    }
    plain::BlendRows(upper, lower, i, count, fy, dst);
}

// Two columns per register: the 16-byte load at each column's offset holds
// its two pixels; `wide` columns from the left have those 16 bytes inside
// the row.
__attribute__((target("avx2"))) void ColumnSums(const uint8_t* row, const ColumnSample* columns,
                                                const int32_t* weights, std::size_t wide, std::size_t count,
                                                int32_t* sums) {
    const __m256i pairs = ChannelPairs<false>();
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    std::size_t x = 0;
    for (; x + 2 <= wide; x += 2) {
        const __m256i bytes = _mm256_shuffle_epi8(
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + columns[x + 1].offset),
                                reinterpret_cast<const __m128i*>(row + columns[x].offset)),
            pairs);
        const __m256i w = _mm256_permutevar8x32_epi32(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x))), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x * 4), _mm256_madd_epi16(bytes, w));
    }
    plain::ColumnSums(row, columns, x, count, sums);
}

// Pixels x + k and x + 4 + k of both rows blended in one register, so that
// the packs leave x..x+3 in the low lane and x+4..x+7 in the high lane.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendSums(const int32_t* upper, const int32_t* lower,
                                                                       std::size_t at, __m256i wu, __m256i wl) {
    const __m256i u = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(upper + (at + 4) * 4),
                                          reinterpret_cast<const __m128i*>(upper + at * 4));
    const __m256i l = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(lower + (at + 4) * 4),
                                          reinterpret_cast<const __m128i*>(lower + at * 4));
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(u, wu), _mm256_mullo_epi32(l, wl)), 20);
}

// Eight pixels per step; the last whole group goes through a scratch buffer
// because its second store reaches 4 bytes past it.
__attribute__((target("avx2"))) void SumsBlend(const int32_t* upper, const int32_t* lower, std::size_t count,
                                               int32_t fy, uint8_t* dst) {
    const __m256i wu = _mm256_set1_epi32(1024 - fy), wl = _mm256_set1_epi32(fy);
    uint8_t scratch[28];
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i v01 =
            _mm256_packus_epi32(BlendSums(upper, lower, x, wu, wl), BlendSums(upper, lower, x + 1, wu, wl));
        const __m256i v23 =
            _mm256_packus_epi32(BlendSums(upper, lower, x + 2, wu, wl), BlendSums(upper, lower, x + 3, wu, wl));
        uint8_t* out = x + 10 <= count ? dst + x * 3 : scratch;
        StoreEight(v01, v23, out);
        if (out == scratch) std::memcpy(dst + x * 3, scratch, 24);
    }
    plain::SumsBlend(upper, lower, x, count, fy, dst);
}

// a < b taken as unsigned.
__attribute__((target("avx2"))) inline __m256i BelowUnsigned(__m256i a, __m256i b) {
    const __m256i sign = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    return _mm256_cmpgt_epi32(_mm256_xor_si256(b, sign), _mm256_xor_si256(a, sign));
}

// Eight entries of a view window row per step. Returns how many it made.
__attribute__((target("avx2"))) std::size_t ViewRowEntries(const LaneRow& w, int srcWidth, std::size_t count,
                                                           MapEntry* row) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepP = _mm256_set1_epi32(8 * w.dp), stepQ = _mm256_set1_epi32(8 * w.dq);
    const __m256i fraction = _mm256_set1_epi32(1023);
    const __m256i rows = _mm256_set1_epi32(w.rows), columns = _mm256_set1_epi32(w.columns);
    const __m256i boxRow = _mm256_set1_epi32(w.boxRow), boxRows = _mm256_set1_epi32(w.boxRows);
    const __m256i boxCol = _mm256_set1_epi32(w.boxCol), boxColumns = _mm256_set1_epi32(w.boxColumns);
    const __m256i width = _mm256_set1_epi32(srcWidth), origin = _mm256_set1_epi32(w.origin);
    const __m256i outside = _mm256_set1_epi32(-1), acrossEdge = _mm256_set1_epi32(kAcrossEdge);
    __m256i p = _mm256_add_epi32(_mm256_set1_epi32(w.p), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.dp)));
    __m256i q = _mm256_add_epi32(_mm256_set1_epi32(w.q), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.dq)));
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i sy = _mm256_srai_epi32(p, kViewFractionBits), sx = _mm256_srai_epi32(q, kViewFractionBits);
        const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(p, kViewBlendShift), fraction);
        const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(q, kViewBlendShift), fraction);
        const __m256i inside = _mm256_and_si256(BelowUnsigned(sy, rows), BelowUnsigned(sx, columns));
        const __m256i inBox = _mm256_and_si256(BelowUnsigned(_mm256_sub_epi32(sy, boxRow), boxRows),
                                               BelowUnsigned(_mm256_sub_epi32(sx, boxCol), boxColumns));
        const __m256i at = _mm256_add_epi32(_mm256_add_epi32(origin, _mm256_mullo_epi32(sy, width)), sx);
        const __m256i index = _mm256_blendv_epi8(_mm256_blendv_epi8(outside, acrossEdge, inBox), at, inside);
        StoreRecords(fy, fx, index, row + x);
        p = _mm256_add_epi32(p, stepP);
        q = _mm256_add_epi32(q, stepQ);
    }
    return x;
}

// Four pairs per step, in the order of operations of LensSource and
// LensAxisAt: each rounding to single precision is a conversion of the
// doubles, the clamps keep a NaN as the comparisons do.
__attribute__((target("avx2"))) std::size_t LensAxes(const LensRatios* ratios, std::size_t count, const AxisLine& line,
                                                     LensAxis* axes) {
    const __m128i lanes = _mm_mullo_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(line.step));
    const __m256d centre = _mm256_set1_pd(line.centre);
    const __m128 last = _mm_set1_ps(static_cast<float>(line.size - 5));
    const __m256d scale = _mm256_set1_pd(1024);
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const float* pairs = reinterpret_cast<const float*>(ratios + k);
        const __m128 low = _mm_loadu_ps(pairs), high = _mm_loadu_ps(pairs + 4);
        const __m128 ratio = line.columns ? _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))
                                          : _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128i offset = _mm_add_epi32(_mm_set1_epi32(line.offset + static_cast<int>(k) * line.step), lanes);
        const __m128 scaled = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(ratio), _mm256_cvtepi32_pd(offset)));
        __m128 position = _mm256_cvtpd_ps(_mm256_add_pd(centre, _mm256_cvtps_pd(scaled)));
        position = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(last, position));
        const __m128i whole = _mm_cvttps_epi32(position);
        const __m128i fraction = _mm256_cvttpd_epi32(
            _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(position), _mm256_cvtepi32_pd(whole)), scale));
        __m128i* out = reinterpret_cast<__m128i*>(axes + k);
        _mm_storeu_si128(out, _mm_unpacklo_epi32(fraction, whole));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(fraction, whole));
    }
    return k;
}

// Four entries of a panorama ring in PanoEntry's order of operations: the
// single-precision roundings as conversions of the doubles, the index and
// its bound in 64 bits.
struct PanoQuad {
    __m128i rowFraction, colFraction, index;
};

__attribute__((target("avx2"))) inline PanoQuad PanoFour(const double* sinTheta, const double* cosTheta,
                                                         const PanoRing& ring) {
    const __m256d distance = _mm256_set1_pd(ring.ring);
    const __m128 dr = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_loadu_pd(sinTheta), distance));
    const __m128 dc = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_loadu_pd(cosTheta), distance));
    const __m128 row = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_set1_pd(ring.centreRow), _mm256_cvtps_pd(dr)));
    const __m128 col = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_set1_pd(ring.centreCol), _mm256_cvtps_pd(dc)));
    const __m128i r = _mm_cvttps_epi32(row), c = _mm_cvttps_epi32(col);
    const __m256i index = _mm256_add_epi64(_mm256_mul_epi32(_mm256_cvtepi32_epi64(r), _mm256_set1_epi64x(ring.width)),
                                           _mm256_cvtepi32_epi64(c));
    const __m256i past = _mm256_cmpgt_epi64(index, _mm256_set1_epi64x(int64_t{ring.height - 5} * ring.width));
    const __m128i pastLow =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(past, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0)));
    const __m128i indexLow =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(index, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0)));
    const __m128i inside = _mm_andnot_si128(
        _mm_or_si128(pastLow, _mm_cmpgt_epi32(c, _mm_set1_epi32(ring.width - 2))),
        _mm_castps_si128(_mm_and_ps(_mm_cmpge_ps(row, _mm_setzero_ps()), _mm_cmpge_ps(col, _mm_setzero_ps()))));
    const __m256d scale = _mm256_set1_pd(1024);
    return {_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(row), _mm256_cvtepi32_pd(r)), scale)),
            _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(col), _mm256_cvtepi32_pd(c)), scale)),
            _mm_blendv_epi8(_mm_set1_epi32(-1), indexLow, inside)};
}

__attribute__((target("avx2"))) std::size_t PanoRingEntries(const double* sinTheta, const double* cosTheta,
                                                            std::size_t count, const PanoRing& ring, MapEntry* out) {
    std::size_t a = 0;
    for (; a + 8 <= count; a += 8) {
        const PanoQuad low = PanoFour(sinTheta + a, cosTheta + a, ring);
        const PanoQuad high = PanoFour(sinTheta + a + 4, cosTheta + a + 4, ring);
        StoreRecords(_mm256_set_m128i(high.rowFraction, low.rowFraction),
                     _mm256_set_m128i(high.colFraction, low.colFraction), _mm256_set_m128i(high.index, low.index),
                     out + a);
    }
    return a;
}

}  // namespace

const Kernels& Avx2Kernels() {
    static const Kernels table = [] {
        Kernels k = Sse41Kernels();
        k.level = CpuLevel::Avx2;
        k.sample = Sample<false>;
        k.sampleSwapped = Sample<true>;
        k.flipRow = FlipRow;
        k.blendRows = BlendRows;
        k.columnSums = ColumnSums;
        k.sumsBlend = SumsBlend;
        k.viewRowEntries = ViewRowEntries;
        k.lensAxes = LensAxes;
        k.panoRing = PanoRingEntries;
        k.directViewRow = DirectViewRowAvx2;
        k.yuv420Entries = Yuv420EntriesAvx2;
        k.sampleYuv420 = SampleYuv420Avx2;
        k.yuv420ToHostFrame = Yuv420ToHostFrameAvx2;
        k.twoPassResize = true;
        return k;
    }();
    return table;
}

}  // namespace zub
