// The AVX2 loops of the 4:2:0 frames, eight pixels per step: a map's 4:2:0
// entries, the sampling through them, and the conversion of whole rows.
#include <immintrin.h>

#include <cstring>

#include "avx2_entries.h"
#include "kernels_plain.h"
#include "yuv_rows.h"

namespace zub {

namespace {

using avx2::Below;
using avx2::EntryFields;
using avx2::Fields;
using avx2::RecordFields;
using avx2::Records;
using avx2::StoreRecords;

// The host rows of four indices: each over the width, exact in double for
// every index of a frame.
__attribute__((target("avx2"), always_inline)) inline __m128i RowsOf(__m128i index, __m256d inverseWidth) {
    const __m256d middle = _mm256_add_pd(_mm256_cvtepi32_pd(index), _mm256_set1_pd(0.5));
    return _mm256_cvttpd_epi32(_mm256_mul_pd(middle, inverseWidth));
}

}  // namespace

__attribute__((target("avx2"))) std::size_t Yuv420EntriesAvx2(const MapEntry* entries, std::size_t count,
                                                              const Yuv420Geometry& g, Yuv420Entry* out) {
    const __m256i insideEnd = _mm256_set1_epi32(static_cast<int32_t>(g.insideEnd ^ 0x80000000u));
    const __m256i width = _mm256_set1_epi32(g.width), lastRow = _mm256_set1_epi32(g.height - 1);
    const __m256i lumaStride = _mm256_set1_epi32(g.lumaStride);
    const __m256i chromaStride = _mm256_set1_epi32(g.chromaStride), chromaBias = _mm256_set1_epi32(g.chromaBias);
    const __m256i remainder = _mm256_set1_epi32(2047), grey = _mm256_set1_epi32(kGreyYuv420.chroma);
    const __m256d inverseWidth = _mm256_set1_pd(1.0 / g.width);
    std::size_t i = 0;
    // Fields reads four bytes past the eighth entry.
    for (; i + 9 <= count; i += 8) {
        const EntryFields f = Fields(entries + i);
        const __m256i inside = Below(f.index, insideEnd);
        const __m256i hostRow = _mm256_set_m128i(RowsOf(_mm256_extracti128_si256(f.index, 1), inverseWidth),
                                                 RowsOf(_mm256_castsi256_si128(f.index), inverseWidth));
        const __m256i col = _mm256_sub_epi32(f.index, _mm256_mullo_epi32(hostRow, width));
        const __m256i row = _mm256_sub_epi32(lastRow, hostRow);
        const __m256i fc = _mm256_srli_epi32(f.columnWeights, 16);
        const __m256i luma = _mm256_add_epi32(_mm256_mullo_epi32(row, lumaStride), col);
        const __m256i a =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(row, 10), f.rowFraction), _mm256_set1_epi32(1536));
        const __m256i b = _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(col, 10), fc), chromaBias);
        const __m256i chroma = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(a, 11), chromaStride),
                                                _mm256_slli_epi32(_mm256_srai_epi32(b, 11), 1));
        const __m256i fractions = _mm256_or_si256(
            _mm256_or_si256(fc, _mm256_slli_epi32(f.rowFraction, 10)),
            _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(_mm256_and_si256(b, remainder), 5), 20),
                            _mm256_slli_epi32(_mm256_srli_epi32(_mm256_and_si256(a, remainder), 5), 26)));
        StoreRecords(_mm256_and_si256(luma, inside), _mm256_blendv_epi8(grey, chroma, inside),
                     _mm256_and_si256(fractions, inside), out + i);
    }
    return i;
}

namespace {

// The frame's numbers in every lane.
struct Lanes {
    __m256i lumaOffset, y, vr, ug, vg, ub;
    __m256i order;  // each lane's four blues, greens and reds to its pixels
};

// The four bytes at base + at[k] in lane k. Each load reads 16 bytes, and
// loads of this kind beat the gather instructions on the processors that have
// both.
__attribute__((target("avx2"), always_inline)) inline __m256i Pair(const uint8_t* base, const Yuv420Entry* e, int k,
                                                                   bool chroma) {
    const int32_t low = chroma ? e[k].chroma : e[k].luma, high = chroma ? e[k + 4].chroma : e[k + 4].luma;
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(base + high),
                               reinterpret_cast<const __m128i*>(base + low));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Fetch(const uint8_t* base, const Yuv420Entry* e,
                                                                    bool chroma) {
    return _mm256_unpacklo_epi64(_mm256_unpacklo_epi32(Pair(base, e, 0, chroma), Pair(base, e, 1, chroma)),
                                 _mm256_unpacklo_epi32(Pair(base, e, 2, chroma), Pair(base, e, 3, chroma)));
}

// The word pairs (1024 - f, f) of the multiply-adds.
__attribute__((target("avx2"), always_inline)) inline __m256i WeightPairs(__m256i f) {
    return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(1024), f), _mm256_slli_epi32(f, 16));
}

// (1024 - f) top + f bottom, as 1024 top + f (bottom - top): the same integer.
__attribute__((target("avx2"), always_inline)) inline __m256i RowBlend(__m256i top, __m256i bottom, __m256i f) {
    return _mm256_add_epi32(_mm256_slli_epi32(top, 10), _mm256_mullo_epi32(_mm256_sub_epi32(bottom, top), f));
}

// The 2 x 2 blend of the byte pairs `spread` picks from the fetched words of
// two rows, at the column weights and row fraction.
__attribute__((target("avx2"), always_inline)) inline __m256i Blend(__m256i top, __m256i bottom, __m256i spread,
                                                                    __m256i weights, __m256i f) {
    return RowBlend(_mm256_madd_epi16(_mm256_shuffle_epi8(top, spread), weights),
                    _mm256_madd_epi16(_mm256_shuffle_epi8(bottom, spread), weights), f);
}

// A blend of 1/2^20 in sixteenths of a level, rounded.
__attribute__((target("avx2"), always_inline)) inline __m256i Sixteenths(__m256i v) {
    return _mm256_srai_epi32(_mm256_add_epi32(v, _mm256_set1_epi32(1 << 15)), 16);
}

// Byte pairs of each 32-bit lane as words: (0, 1) for luma, (0, 2) for the
// blue of two chroma pairs, (1, 3) for their red.
__attribute__((target("avx2"), always_inline)) inline __m256i Spread(int a, int b) {
    const auto at = [](int k, int byte) { return static_cast<char>(4 * k + byte); };
    return _mm256_setr_epi8(at(0, a), -1, at(0, b), -1, at(1, a), -1, at(1, b), -1, at(2, a), -1, at(2, b), -1,
                            at(3, a), -1, at(3, b), -1, at(0, a), -1, at(0, b), -1, at(1, a), -1, at(1, b), -1,
                            at(2, a), -1, at(2, b), -1, at(3, a), -1, at(3, b), -1);
}

// A colour sum's level (not yet held to 0..255), mid-grey outside.
__attribute__((target("avx2"), always_inline)) inline __m256i Level(__m256i sum, __m256i inside) {
    return _mm256_blendv_epi8(_mm256_set1_epi32(128), _mm256_srai_epi32(sum, kYuvBits), inside);
}

// Eight pixels from the entries at e into 28 bytes at out: the 24 of the
// group and 4 that the next group or the tail overwrites.
__attribute__((target("avx2"), always_inline)) inline void SampleGroup(const Yuv420Source& frame, const Lanes& n,
                                                                       const Yuv420Entry* e, uint8_t* out) {
    const RecordFields r = Records(e);
    const __m256i inside = _mm256_cmpgt_epi32(r.b, _mm256_set1_epi32(-1));
    const __m256i lumaFractions = _mm256_and_si256(r.c, _mm256_set1_epi32(0xFFFFF));
    const __m256i luma = Blend(Fetch(frame.luma, e, false), Fetch(frame.luma + frame.lumaStride, e, false),
                               Spread(0, 1), WeightPairs(_mm256_and_si256(lumaFractions, _mm256_set1_epi32(1023))),
                               _mm256_srli_epi32(lumaFractions, 10));
    const __m256i top = Fetch(frame.chroma, e, true);
    const __m256i bottom = Fetch(frame.chroma + frame.chromaStride, e, true);
    // The chroma's fractions in 1/1024 too.
    const __m256i fx = _mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(r.c, 20), _mm256_set1_epi32(63)), 4);
    const __m256i weights = WeightPairs(fx), fy = _mm256_slli_epi32(_mm256_srli_epi32(r.c, 26), 4);
    const __m256i level128 = _mm256_set1_epi32(2048);
    const __m256i u = _mm256_sub_epi32(Sixteenths(Blend(top, bottom, Spread(0, 2), weights, fy)), level128);
    const __m256i v = _mm256_sub_epi32(Sixteenths(Blend(top, bottom, Spread(1, 3), weights, fy)), level128);

    const __m256i base = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(Sixteenths(luma), n.lumaOffset), n.y),
                                          _mm256_set1_epi32(kYuvRound));
    const __m256i blue = Level(_mm256_add_epi32(base, _mm256_mullo_epi32(u, n.ub)), inside);
    const __m256i green = Level(
        _mm256_add_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(u, n.ug), _mm256_mullo_epi32(v, n.vg))), inside);
    const __m256i red = Level(_mm256_add_epi32(base, _mm256_mullo_epi32(v, n.vr)), inside);
    // Saturated to bytes, each lane's four blues, greens, reds, then the
    // pixels in order.
    const __m256i planes =
        _mm256_packus_epi16(_mm256_packus_epi32(blue, green), _mm256_packus_epi32(red, _mm256_setzero_si256()));
    const __m256i pixels = _mm256_shuffle_epi8(planes, n.order);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(pixels));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(pixels, 1));
}

}  // namespace

// The last whole group is worked on copies of its entries and into a scratch
// buffer, so that nothing is read or written past the entries and pixels
// given.
__attribute__((target("avx2"))) void SampleYuv420Avx2(const Yuv420Source& frame, const Yuv420Entry* entries,
                                                      std::size_t count, uint8_t* dst) {
    const YuvMatrix& m = frame.matrix;
    const __m256i blueFirst = _mm256_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1,  //
                                               0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
    const __m256i redFirst = _mm256_setr_epi8(8, 4, 0, 9, 5, 1, 10, 6, 2, 11, 7, 3, -1, -1, -1, -1,  //
                                              8, 4, 0, 9, 5, 1, 10, 6, 2, 11, 7, 3, -1, -1, -1, -1);
    const Lanes n = {_mm256_set1_epi32(16 * m.lumaOffset),
                     _mm256_set1_epi32(m.y / 16),
                     _mm256_set1_epi32(m.vr),
                     _mm256_set1_epi32(m.ug),
                     _mm256_set1_epi32(m.vg),
                     _mm256_set1_epi32(m.ub),
                     frame.redFirst ? redFirst : blueFirst};
    std::size_t i = 0;
    for (; i + 10 <= count; i += 8) SampleGroup(frame, n, entries + i, dst + i * 3);
    if (i + 8 <= count) {
        // Copies, so that no entry past the last is read.
        Yuv420Entry group[9] = {};
        std::memcpy(group, entries + i, 8 * sizeof(Yuv420Entry));
        uint8_t out[28];
        SampleGroup(frame, n, group, out);
        std::memcpy(dst + i * 3, out, 24);
        i += 8;
    }
    plain::SampleYuv420(frame, entries, i, count, dst);
}

__attribute__((target("avx2"))) void Yuv420ToHostFrameAvx2(const Yuv420Planes& in, YuvColours colours, int first,
                                                           int end, uint8_t* hostFrame) {
    if (in.chromaStep == 2) {
        ToHostFrame<2>(in, colours, first, end, hostFrame);
    } else {
        ToHostFrame<1>(in, colours, first, end, hostFrame);
    }
}

}  // namespace zub
