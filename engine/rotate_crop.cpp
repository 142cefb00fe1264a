#include <zubfisheye/engine.h>
#include <zubfisheye/rotate_block.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "bilinear.h"
#include "map_sampling.h"
#include "rotate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_ROTATE_X86 1
#endif

namespace zub {

namespace {

constexpr int32_t kMidGrey = 128;

// The part of an n x n block, its top-left at (top, left) of the source, that
// lies inside the source: block rows 0..rows - 1, columns 0..columns - 1.
struct BlockPlace {
    int top, left;
    int rows, columns;
};

// A neighbourhood whose top-left lies inside the source but which reaches
// past its edge: the block pixels outside are mid-grey.
void BlendAcrossEdge(const uint8_t* src, int srcWidth, const BlockPlace& place, int32_t sy, int32_t sx, int32_t fy,
                     int32_t fx, uint8_t* out) {
    const auto at = [&](int32_t r, int32_t c, int channel) -> int32_t {
        if (r >= place.rows || c >= place.columns) return kMidGrey;
        return src[((static_cast<std::size_t>(place.top) + r) * srcWidth + place.left + c) * 3 + channel];
    };
    for (int c = 0; c < 3; ++c) {
        out[c] = ClampByte(
            BlendSum(at(sy, sx, c), at(sy, sx + 1, c), at(sy + 1, sx, c), at(sy + 1, sx + 1, c), fy, fx) >> 20);
    }
}

// How one output row walks through the source: the sample position moves
// by (sn, cs) per column; neighbourhoods with their top-left in the first
// rowsSampled block rows and columnsSampled block columns lie wholly inside
// the source, whose pixel `origin` is block pixel (0, 0).
struct RowWalk {
    int32_t sn, cs;
    uint32_t rowsSampled, columnsSampled;
    int32_t origin, srcWidth;
};

// Entries of output columns first..count - 1 of a row whose column 0 samples
// at (t0, u0); entries outside are -1 (mid-grey).
void RowEntriesPlain(const RowWalk& w, int32_t t0, int32_t u0, std::size_t first, std::size_t count, MapEntry* row) {
    int32_t t = t0 + static_cast<int32_t>(first) * w.sn;
    int32_t u = u0 + static_cast<int32_t>(first) * w.cs;
    for (std::size_t x = first; x < count; ++x) {
        const int32_t sy = t >> 10;
        const int32_t sx = u >> 10;
        // Negative rows and columns wrap to large unsigned values.
        const bool inside = static_cast<uint32_t>(sy) < w.rowsSampled && static_cast<uint32_t>(sx) < w.columnsSampled;
        row[x] = {t - sy * 1024, u - sx * 1024, inside ? w.origin + sy * w.srcWidth + sx : -1};
        t += w.sn;
        u += w.cs;
    }
}

#if ZUB_ROTATE_X86

// a < b taken as unsigned.
__attribute__((target("avx2"))) inline __m256i BelowUnsigned(__m256i a, __m256i b) {
    const __m256i sign = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    return _mm256_cmpgt_epi32(_mm256_xor_si256(b, sign), _mm256_xor_si256(a, sign));
}

// One 32-byte part of eight interleaved entries: the lanes picked from each
// field, the row fractions at the lanes of fMask, the column fractions at
// those of xMask, the indexes elsewhere.
template <int fMask, int xMask>
__attribute__((target("avx2"))) inline __m256i Interleave(__m256i fy, __m256i fx, __m256i index, __m256i pf, __m256i px,
                                                          __m256i pi) {
    const __m256i f = _mm256_permutevar8x32_epi32(fy, pf);
    const __m256i c = _mm256_permutevar8x32_epi32(fx, px);
    const __m256i k = _mm256_permutevar8x32_epi32(index, pi);
    return _mm256_blend_epi32(_mm256_blend_epi32(k, f, fMask), c, xMask);
}

// Eight entries per step, the three fields interleaved into three 32-byte
// stores: [f0 x0 i0 f1 x1 i1 f2 x2] [i2 f3 x3 i3 f4 x4 i4 f5] [x5 i5 f6 x6 i6 f7 x7 i7]
// (f row fraction, x column fraction, i index).
__attribute__((target("avx2"))) void RowEntriesAvx2(const RowWalk& w, int32_t t0, int32_t u0, std::size_t count,
                                                    MapEntry* row) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepT = _mm256_set1_epi32(8 * w.sn), stepU = _mm256_set1_epi32(8 * w.cs);
    const __m256i fraction = _mm256_set1_epi32(1023);
    const __m256i rows = _mm256_set1_epi32(static_cast<int32_t>(w.rowsSampled));
    const __m256i columns = _mm256_set1_epi32(static_cast<int32_t>(w.columnsSampled));
    const __m256i width = _mm256_set1_epi32(w.srcWidth), origin = _mm256_set1_epi32(w.origin);
    const __m256i p0f = _mm256_setr_epi32(0, 0, 0, 1, 0, 0, 2, 0), p0x = _mm256_setr_epi32(0, 0, 0, 0, 1, 0, 0, 2),
                  p0i = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 0, 0);
    const __m256i p1f = _mm256_setr_epi32(0, 3, 0, 0, 4, 0, 0, 5), p1x = _mm256_setr_epi32(0, 0, 3, 0, 0, 4, 0, 0),
                  p1i = _mm256_setr_epi32(2, 0, 0, 3, 0, 0, 4, 0);
    const __m256i p2f = _mm256_setr_epi32(0, 0, 6, 0, 0, 7, 0, 0), p2x = _mm256_setr_epi32(5, 0, 0, 6, 0, 0, 7, 0),
                  p2i = _mm256_setr_epi32(0, 5, 0, 0, 6, 0, 0, 7);
    __m256i t = _mm256_add_epi32(_mm256_set1_epi32(t0), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.sn)));
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(u0), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.cs)));
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i sy = _mm256_srai_epi32(t, 10), sx = _mm256_srai_epi32(u, 10);
        const __m256i fy = _mm256_and_si256(t, fraction), fx = _mm256_and_si256(u, fraction);
        const __m256i inside = _mm256_and_si256(BelowUnsigned(sy, rows), BelowUnsigned(sx, columns));
        const __m256i at = _mm256_add_epi32(_mm256_add_epi32(origin, _mm256_mullo_epi32(sy, width)), sx);
        const __m256i index = _mm256_or_si256(at, _mm256_andnot_si256(inside, _mm256_set1_epi32(-1)));
        int32_t* out = reinterpret_cast<int32_t*>(row + x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Interleave<0x49, 0x92>(fy, fx, index, p0f, p0x, p0i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), Interleave<0x92, 0x24>(fy, fx, index, p1f, p1x, p1i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), Interleave<0x24, 0x49>(fy, fx, index, p2f, p2x, p2i));
        t = _mm256_add_epi32(t, stepT);
        u = _mm256_add_epi32(u, stepU);
    }
    RowEntriesPlain(w, t0, u0, x, count, row);
}

#endif

void RowEntries(SamplePath path, const RowWalk& w, int32_t t0, int32_t u0, std::size_t count, MapEntry* row) {
#if ZUB_ROTATE_X86
    if (path == SamplePath::Avx2) {
        RowEntriesAvx2(w, t0, u0, count, row);
        return;
    }
#endif
    RowEntriesPlain(w, t0, u0, 0, count, row);
}

}  // namespace

// Output pixel (i, k) samples the block at row i cos + k sin, column
// k cos - i sin; samples in or past the block's last row or column are
// mid-grey. Each output row is worked out as entries into the source first
// and then sampled; the few neighbourhoods that cross the source edge are
// blended afterwards.
void RotateCropBlock(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int top, int left, int n,
                     int outWidth, int outHeight, float angle, int radial) {
    const RotateSetup turn = RotateSetupFor(n, angle, radial);
    // A block wholly past the source: every sample is grey.
    top = std::min(top, srcHeight);
    left = std::min(left, srcWidth);
    const BlockPlace place{top, left, std::clamp(srcHeight - top, 0, n), std::clamp(srcWidth - left, 0, n)};
    const std::size_t stride = static_cast<std::size_t>(srcWidth) * 3;
    const SampleBounds bounds{WideEnd(stride * srcHeight, stride),
                              static_cast<uint32_t>(srcWidth) * static_cast<uint32_t>(srcHeight)};
    const SamplePath path = BestSamplePath();
    // Neighbourhoods with their top-left up to these block rows and columns
    // lie wholly inside the source.
    const int32_t lastRow = place.rows - 2, lastColumn = place.columns - 2;
    const uint32_t rowsSampled = lastRow < 0 ? 0 : lastRow + 1, columnsSampled = lastColumn < 0 ? 0 : lastColumn + 1;
    const RowWalk walk{turn.sn, turn.cs, rowsSampled, columnsSampled, top * srcWidth + left, srcWidth};
    const bool leavesSource = place.rows < n || place.columns < n;
    std::vector<MapEntry> row(static_cast<std::size_t>(outWidth));
    struct EdgeSample {
        int32_t x, sy, sx;
    };
    std::vector<EdgeSample> edge;  // samples of the row whose neighbourhood crosses the source edge
    for (int32_t i = turn.rowStart; i < turn.rowStart + outHeight; ++i) {
        RowEntries(path, walk, i * turn.cs + turn.colStart * turn.sn, turn.colStart * turn.cs - i * turn.sn, row.size(),
                   row.data());
        edge.clear();
        for (int32_t k = turn.colStart; leavesSource && k < turn.colStart + outWidth; ++k) {
            const int32_t sy = (i * turn.cs + k * turn.sn) >> 10;
            const int32_t sx = (k * turn.cs - i * turn.sn) >> 10;
            const bool sampled = sy >= 0 && sy <= n - 2 && sx >= 0 && sx <= n - 2;
            const bool crosses = sy < place.rows && sx < place.columns && (sy > lastRow || sx > lastColumn);
            if (sampled && crosses) edge.push_back({k - turn.colStart, sy, sx});
        }
        SampleEntries(path, src, srcWidth * 3, row.data(), row.size(), bounds, dst);
        for (const EdgeSample& e : edge) {
            BlendAcrossEdge(src, srcWidth, place, e.sy, e.sx, row[e.x].rowFraction, row[e.x].colFraction,
                            dst + e.x * 3);
        }
        dst += row.size() * 3;
    }
}

// The whole source is the block.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    RotateCropBlock(dst, src, n, n, 0, 0, n, outWidth, outHeight, angle, radial);
}

}  // namespace zub
