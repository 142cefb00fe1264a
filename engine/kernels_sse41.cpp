// The SSE4.1 table: four pixels per step for the sampling, five for the flip
// (an SSSE3 shuffle, which every SSE4.1 processor has), sixteen bytes for
// the row blend.
#include <immintrin.h>

#include "bilinear.h"
#include "kernels_plain.h"

namespace zub {

namespace {

// The byte pairs (q0, q1) of the three channels of a pixel and its right
// neighbour, each widened to a word; Swap takes the channels last first.
template <bool Swap>
__attribute__((target("sse4.1"))) inline __m128i ChannelPairs() {
    return Swap ? _mm_setr_epi8(2, -1, 5, -1, 1, -1, 4, -1, 0, -1, 3, -1, -1, -1, -1, -1)
                : _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
}

// One pixel as four int32 lanes (three bytes and a zero). The two bytes of a
// channel in a source row are multiplied by (1024 - fc, fc) and summed in one
// step; the two row sums are then weighted by (1024 - fr, fr). Both stages
// are exact, so the lanes hold the same sum as the four-product formula.
template <bool Swap>
__attribute__((target("sse4.1"))) inline __m128i Blend(const uint8_t* src, int stride, const MapEntry& e) {
    const __m128i pairs = ChannelPairs<Swap>();
    const uint8_t* p = src + static_cast<std::ptrdiff_t>(e.index) * 3;
    const __m128i top = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), pairs);
    const __m128i bottom = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), pairs);
    const __m128i wc = _mm_set1_epi32(WeightPair(e.colFraction));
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
template <bool Swap>
__attribute__((target("sse4.1"))) void Sample(const uint8_t* src, int stride, const MapEntry* map, std::size_t count,
                                              SampleBounds bounds, uint8_t* dst) {
    if (bounds.wideEnd > bounds.insideEnd) bounds.wideEnd = bounds.insideEnd;
    const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 6 <= count; i += 4) {
        const MapEntry* e = map + i;
        // The four tests are combined without branches between them.
        const auto outside = [&](int k) {
            return static_cast<unsigned>(static_cast<uint32_t>(e[k].index) >= bounds.wideEnd);
        };
        if (outside(0) | outside(1) | outside(2) | outside(3)) {
            plain::Sample<Swap>(src, stride, map, i, i + 4, bounds.insideEnd, dst);
            continue;
        }
        const __m128i p01 = _mm_packus_epi32(Blend<Swap>(src, stride, e[0]), Blend<Swap>(src, stride, e[1]));
        const __m128i p23 = _mm_packus_epi32(Blend<Swap>(src, stride, e[2]), Blend<Swap>(src, stride, e[3]));
        const __m128i bytes = _mm_shuffle_epi8(_mm_packus_epi16(p01, p23), compact);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 3), bytes);
    }
    plain::Sample<Swap>(src, stride, map, i, count, bounds.insideEnd, dst);
}

// Five pixels per 16 bytes: the shuffle turns them around and leaves the
// sixteenth byte as it was; the next store, 15 bytes on, overwrites it, and
// the plain tail overwrites the last one.
__attribute__((target("ssse3"))) void FlipRow(const uint8_t* s, uint8_t* d, std::size_t bytes) {
    const __m128i turn = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 15) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_shuffle_epi8(v, turn));
    }
    plain::FlipRow(s, d, i, bytes);
}

// Eight bytes of each row as word pairs, blended and shifted; the sums fit a
// word, so the saturating packs only hold the result to 0..255.
__attribute__((target("sse4.1"))) inline __m128i BlendEight(const uint8_t* upper, const uint8_t* lower, __m128i w) {
    const __m128i a = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)));
    const __m128i b = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)));
    const __m128i lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w), 10);
    const __m128i hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w), 10);
    return _mm_packs_epi32(lo, hi);
}

__attribute__((target("sse4.1"))) void BlendRows(const uint8_t* upper, const uint8_t* lower, std::size_t count,
                                                 int32_t fy, uint8_t* dst) {
    const __m128i w = _mm_set1_epi32(WeightPair(fy));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i v =
            _mm_packus_epi16(BlendEight(upper + i, lower + i, w), BlendEight(upper + i + 8, lower + i + 8, w));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    }
    plain::BlendRows(upper, lower, i, count, fy, dst);
}

}  // namespace

const Kernels& Sse41Kernels() {
    static const Kernels table = [] {
        Kernels k = PlainKernels();
        k.level = CpuLevel::Sse41;
        k.sample = Sample<false>;
        k.sampleSwapped = Sample<true>;
        k.flipRow = FlipRow;
        k.blendRows = BlendRows;
        return k;
    }();
    return table;
}

}  // namespace zub
