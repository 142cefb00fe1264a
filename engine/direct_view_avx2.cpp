// The rows of a view's composed map four pixels at a time: the same IEEE
// operations in the same order as DirectViewEntry, so every entry is the one
// the plain loop makes.
#include <immintrin.h>

#include "kernels.h"

namespace zub {

namespace {

// The table entries at and after each lane's step, as two vectors: each pair
// is one 16-byte load, which outruns the gather instructions.
__attribute__((target("avx2"), always_inline)) inline void Neighbours(const double* table, const int32_t* steps,
                                                                      __m256d& low, __m256d& high) {
    const __m256d p02 = _mm256_loadu2_m128d(table + steps[2], table + steps[0]);
    const __m256d p13 = _mm256_loadu2_m128d(table + steps[3], table + steps[1]);
    low = _mm256_unpacklo_pd(p02, p13);
    high = _mm256_unpackhi_pd(p02, p13);
}

}  // namespace

__attribute__((target("avx2"))) std::size_t DirectViewRowAvx2(const DirectViewRow& r, std::size_t count,
                                                               MapEntry* out) {
    const LensLaw::Numbers& lens = r.lens;
    // Table positions are int32 here: the tables hold far fewer steps.
    const __m256d sin = _mm256_set1_pd(r.sin), cos = _mm256_set1_pd(r.cos);
    const __m256d row0 = _mm256_set1_pd(r.row0), col0 = _mm256_set1_pd(r.col0);
    const __m256d firstRow = _mm256_set1_pd(r.firstRow), endRow = _mm256_set1_pd(r.endRow);
    const __m256d firstCol = _mm256_set1_pd(r.firstCol), endCol = _mm256_set1_pd(r.endCol);
    const __m256d centreRow = _mm256_set1_pd(lens.centreRow), centreCol = _mm256_set1_pd(lens.centreCol);
    // The step is a power of two: multiplying by its inverse is the division.
    static_assert(LensLaw::kLensTableStep == 0.25);
    const __m256d steps = _mm256_set1_pd(1 / LensLaw::kLensTableStep);
    const __m256d zero = _mm256_setzero_pd(), lastRow = _mm256_set1_pd(lens.lastRow);
    const __m256d lastCol = _mm256_set1_pd(lens.lastCol);
    const __m256d fixedOne = _mm256_set1_pd(1024), half = _mm256_set1_pd(0.5);
    const __m128i lastStep = _mm_set1_epi32(static_cast<int32_t>(lens.lastStep));
    const __m128i fraction = _mm_set1_epi32(1023);
    const __m128i lastHostRow = _mm_set1_epi32(r.lastHostRow), frameWidth = _mm_set1_epi32(r.frameWidth);
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m256d columns = _mm256_loadu_pd(r.columns + x);
        const __m256d row = _mm256_add_pd(row0, _mm256_mul_pd(columns, sin));
        const __m256d col = _mm256_add_pd(col0, _mm256_mul_pd(columns, cos));
        const __m256d shown =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(row, firstRow, _CMP_GE_OQ), _mm256_cmp_pd(row, endRow, _CMP_LT_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(col, firstCol, _CMP_GE_OQ), _mm256_cmp_pd(col, endCol, _CMP_LT_OQ)));
        const __m256d u = _mm256_sub_pd(row, centreRow), v = _mm256_sub_pd(col, centreCol);
        const __m256d t = _mm256_mul_pd(_mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(u, u), _mm256_mul_pd(v, v))), steps);
        // Grey lanes may lie far outside: their table positions are held in
        // range too, so that no lane reads outside the tables.
        const __m128i i = _mm_max_epi32(_mm_min_epi32(_mm256_cvttpd_epi32(t), lastStep), _mm_setzero_si128());
        const __m256d f = _mm256_sub_pd(t, _mm256_cvtepi32_pd(i));
        alignas(16) int32_t steps4[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(steps4), i);
        __m256d rowLow, rowHigh, colLow, colHigh;
        Neighbours(lens.rowRatios, steps4, rowLow, rowHigh);
        Neighbours(lens.colRatios, steps4, colLow, colHigh);
        const __m256d rowRatio = _mm256_add_pd(rowLow, _mm256_mul_pd(_mm256_sub_pd(rowHigh, rowLow), f));
        const __m256d colRatio = _mm256_add_pd(colLow, _mm256_mul_pd(_mm256_sub_pd(colHigh, colLow), f));
        const __m256d sourceRow =
            _mm256_min_pd(_mm256_max_pd(_mm256_add_pd(centreRow, _mm256_mul_pd(rowRatio, u)), zero), lastRow);
        const __m256d sourceCol =
            _mm256_min_pd(_mm256_max_pd(_mm256_add_pd(centreCol, _mm256_mul_pd(colRatio, v)), zero), lastCol);
        const __m128i fixedRow = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(sourceRow, fixedOne), half));
        const __m128i fixedCol = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(sourceCol, fixedOne), half));
        const __m128i index = _mm_add_epi32(
            _mm_mullo_epi32(_mm_sub_epi32(lastHostRow, _mm_srai_epi32(fixedRow, 10)), frameWidth),
            _mm_srai_epi32(fixedCol, 10));
        // Grey pixels: fractions 0, index -1.
        const __m128i mask = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(_mm256_castpd_si256(shown), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
        const __m128i rows = _mm_and_si128(_mm_and_si128(fixedRow, fraction), mask);
        const __m128i cols = _mm_and_si128(_mm_and_si128(fixedCol, fraction), mask);
        const __m128i indexes = _mm_or_si128(_mm_and_si128(index, mask), _mm_andnot_si128(mask, _mm_set1_epi32(-1)));
        // Interleaved as four entries: r0 c0 i0 r1 | c1 i1 r2 c2 | i2 r3 c3 i3.
        const __m128i rc01 = _mm_unpacklo_epi32(rows, cols), rc23 = _mm_unpackhi_epi32(rows, cols);
        const __m128i i0 = _mm_shuffle_epi32(indexes, 0x00), i1 = _mm_shuffle_epi32(indexes, 0x55);
        const __m128i i2 = _mm_shuffle_epi32(indexes, 0xAA), i3 = _mm_shuffle_epi32(indexes, 0xFF);
        // r0 c0 i0 r1: r0 c0 from rc01, i0, then r1 (lane 2 of rc01).
        const __m128i first = _mm_blend_epi32(_mm_shuffle_epi32(rc01, 0x84), i0, 0x4);
        // c1 i1 r2 c2: c1 (lane 3 of rc01), i1, r2 c2 (lanes 0, 1 of rc23).
        const __m128i second =
            _mm_blend_epi32(_mm_blend_epi32(_mm_shuffle_epi32(rc01, 0x03), _mm_shuffle_epi32(rc23, 0x40), 0xC), i1, 0x2);
        // i2 r3 c3 i3: i2, r3 c3 (lanes 2, 3 of rc23), i3.
        const __m128i third = _mm_blend_epi32(_mm_blend_epi32(_mm_shuffle_epi32(rc23, 0x38), i2, 0x1), i3, 0x8);
        __m128i* to = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(to, first);
        _mm_storeu_si128(to + 1, second);
        _mm_storeu_si128(to + 2, third);
    }
    return x;
}

}  // namespace zub
