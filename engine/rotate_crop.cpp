#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "bilinear.h"
#include "map_sampling.h"
#include "view_window.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZUB_ROTATE_X86 1
#endif

namespace zub {

namespace {

constexpr int32_t kMidGrey = 128;
constexpr int kFractionShift = kViewFractionBits - 10;  // to the 10-bit blend weights
// Entry index of a sample inside the box whose neighbourhood crosses the
// frame edge; -1 marks a sample outside the box (plain grey).
constexpr int32_t kAcrossEdge = -2;

// Where the samples of a window may read: the top-left corners, as frame
// rows and columns, of the neighbourhoods inside the box, and of those inside
// both the box and the frame (which are read without a test).
struct Reach {
    int64_t boxRowFirst, boxRowLast, boxColFirst, boxColLast;
    int64_t rowFirst, rowLast, colFirst, colLast;
    bool crossesFrame;  // some neighbourhoods of the box are partly outside the frame
};

Reach ReachOf(const ViewWindow& w, int srcWidth, int srcHeight) {
    Reach r{w.boxTop, w.boxTop + w.boxSide - 2, w.boxLeft, w.boxLeft + w.boxSide - 2, 0, 0, 0, 0, false};
    r.rowFirst = std::max<int64_t>(r.boxRowFirst, 0);
    r.rowLast = std::min<int64_t>(r.boxRowLast, srcHeight - 2);
    r.colFirst = std::max<int64_t>(r.boxColFirst, 0);
    r.colLast = std::min<int64_t>(r.boxColLast, srcWidth - 2);
    r.crossesFrame = r.boxRowFirst <= r.boxRowLast && r.boxColFirst <= r.boxColLast &&
                     (r.rowFirst != r.boxRowFirst || r.rowLast != r.boxRowLast || r.colFirst != r.boxColFirst ||
                      r.colLast != r.boxColLast);
    return r;
}

bool Within(int64_t v, int64_t first, int64_t last) { return v >= first && v <= last; }

// A neighbourhood inside the box that reaches past the frame edge: its
// pixels outside the frame are mid-grey.
void BlendAcrossEdge(const uint8_t* src, int srcWidth, int srcHeight, int64_t sy, int64_t sx, int32_t fy, int32_t fx,
                     uint8_t* out) {
    const auto at = [&](int64_t r, int64_t c, int channel) -> int32_t {
        if (r < 0 || r >= srcHeight || c < 0 || c >= srcWidth) return kMidGrey;
        return src[(static_cast<std::size_t>(r) * srcWidth + static_cast<std::size_t>(c)) * 3 + channel];
    };
    for (int c = 0; c < 3; ++c) {
        out[c] = ClampByte(
            BlendSum(at(sy, sx, c), at(sy, sx + 1, c), at(sy + 1, sx, c), at(sy + 1, sx + 1, c), fy, fx) >> 20);
    }
}

// One output row: output column c samples at (row + c * dRow, col + c * dCol).
struct RowLine {
    int64_t row, col;
    int64_t dRow, dCol;
};

RowLine LineOf(const ViewWindow& w, int r) {
    return {w.row + r * w.stepCos, w.col - r * w.stepSin, w.stepSin, w.stepCos};
}

MapEntry EntryAt(const Reach& reach, int srcWidth, int64_t p, int64_t q) {
    const int64_t sy = p >> kViewFractionBits, sx = q >> kViewFractionBits;
    const auto fraction = [](int64_t v) { return static_cast<int32_t>((v >> kFractionShift) & 1023); };
    int32_t index = -1;
    if (Within(sy, reach.rowFirst, reach.rowLast) && Within(sx, reach.colFirst, reach.colLast)) {
        index = static_cast<int32_t>(sy * srcWidth + sx);
    } else if (Within(sy, reach.boxRowFirst, reach.boxRowLast) && Within(sx, reach.boxColFirst, reach.boxColLast)) {
        index = kAcrossEdge;
    }
    return {fraction(p), fraction(q), index};
}

void RowEntriesPlain(const Reach& reach, int srcWidth, const RowLine& line, std::size_t first, std::size_t count,
                     MapEntry* row) {
    for (std::size_t c = first; c < count; ++c) {
        const int64_t k = static_cast<int64_t>(c);
        row[c] = EntryAt(reach, srcWidth, line.row + k * line.dRow, line.col + k * line.dCol);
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

// A row whose positions, taken from the first frame row and column that is
// read, fit 32 bits over its whole length (and eight steps beyond): its lanes
// can work in 32 bits. Rows and columns out there lie within 2^15 of that
// corner, so the box bounds are held to 2^16 around it without changing a test.
struct LaneRow {
    int32_t p, q, dp, dq;
    int32_t rows, columns;                        // frame rows and columns read without a test
    int32_t boxRow, boxRows, boxCol, boxColumns;  // the box, from the same corner
    int32_t origin;                               // frame pixel of that corner
};

bool FitsLanes(const Reach& reach, int srcWidth, const RowLine& line, std::size_t count, LaneRow* lane) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    const int64_t p = line.row - reach.rowFirst * (int64_t{1} << kViewFractionBits);
    const int64_t q = line.col - reach.colFirst * (int64_t{1} << kViewFractionBits);
    const int64_t span = static_cast<int64_t>(count) + 8;
    const auto fits = [&](int64_t start, int64_t step) {
        return Within(start, kLow, kHigh) && Within(start + span * step, kLow, kHigh) && Within(8 * step, kLow, kHigh);
    };
    if (reach.rowFirst > reach.rowLast || reach.colFirst > reach.colLast) return false;
    if (!fits(p, line.dRow) || !fits(q, line.dCol)) return false;
    const auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -(1 << 16), 1 << 16)); };
    const int32_t boxRow = held(reach.boxRowFirst - reach.rowFirst), boxCol = held(reach.boxColFirst - reach.colFirst);
    *lane = {static_cast<int32_t>(p),
             static_cast<int32_t>(q),
             static_cast<int32_t>(line.dRow),
             static_cast<int32_t>(line.dCol),
             static_cast<int32_t>(reach.rowLast - reach.rowFirst + 1),
             static_cast<int32_t>(reach.colLast - reach.colFirst + 1),
             boxRow,
             held(reach.boxRowLast - reach.rowFirst) - boxRow + 1,
             boxCol,
             held(reach.boxColLast - reach.colFirst) - boxCol + 1,
             static_cast<int32_t>(reach.rowFirst * srcWidth + reach.colFirst)};
    return true;
}

// Eight entries per step, the three fields interleaved into three 32-byte
// stores: [f0 x0 i0 f1 x1 i1 f2 x2] [i2 f3 x3 i3 f4 x4 i4 f5] [x5 i5 f6 x6 i6 f7 x7 i7]
// (f row fraction, x column fraction, i index). Returns how many entries it made.
__attribute__((target("avx2"))) std::size_t RowEntriesAvx2(const LaneRow& w, int srcWidth, std::size_t count,
                                                           MapEntry* row) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepP = _mm256_set1_epi32(8 * w.dp), stepQ = _mm256_set1_epi32(8 * w.dq);
    const __m256i fraction = _mm256_set1_epi32(1023);
    const __m256i rows = _mm256_set1_epi32(w.rows), columns = _mm256_set1_epi32(w.columns);
    const __m256i boxRow = _mm256_set1_epi32(w.boxRow), boxRows = _mm256_set1_epi32(w.boxRows);
    const __m256i boxCol = _mm256_set1_epi32(w.boxCol), boxColumns = _mm256_set1_epi32(w.boxColumns);
    const __m256i width = _mm256_set1_epi32(srcWidth), origin = _mm256_set1_epi32(w.origin);
    const __m256i outside = _mm256_set1_epi32(-1), acrossEdge = _mm256_set1_epi32(kAcrossEdge);
    const __m256i p0f = _mm256_setr_epi32(0, 0, 0, 1, 0, 0, 2, 0), p0x = _mm256_setr_epi32(0, 0, 0, 0, 1, 0, 0, 2),
                  p0i = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 0, 0);
    const __m256i p1f = _mm256_setr_epi32(0, 3, 0, 0, 4, 0, 0, 5), p1x = _mm256_setr_epi32(0, 0, 3, 0, 0, 4, 0, 0),
                  p1i = _mm256_setr_epi32(2, 0, 0, 3, 0, 0, 4, 0);
    const __m256i p2f = _mm256_setr_epi32(0, 0, 6, 0, 0, 7, 0, 0), p2x = _mm256_setr_epi32(5, 0, 0, 6, 0, 0, 7, 0),
                  p2i = _mm256_setr_epi32(0, 5, 0, 0, 6, 0, 0, 7);
    __m256i p = _mm256_add_epi32(_mm256_set1_epi32(w.p), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.dp)));
    __m256i q = _mm256_add_epi32(_mm256_set1_epi32(w.q), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.dq)));
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i sy = _mm256_srai_epi32(p, kViewFractionBits), sx = _mm256_srai_epi32(q, kViewFractionBits);
        const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(p, kFractionShift), fraction);
        const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(q, kFractionShift), fraction);
        const __m256i inside = _mm256_and_si256(BelowUnsigned(sy, rows), BelowUnsigned(sx, columns));
        const __m256i inBox = _mm256_and_si256(BelowUnsigned(_mm256_sub_epi32(sy, boxRow), boxRows),
                                               BelowUnsigned(_mm256_sub_epi32(sx, boxCol), boxColumns));
        const __m256i at = _mm256_add_epi32(_mm256_add_epi32(origin, _mm256_mullo_epi32(sy, width)), sx);
        const __m256i index = _mm256_blendv_epi8(_mm256_blendv_epi8(outside, acrossEdge, inBox), at, inside);
        int32_t* out = reinterpret_cast<int32_t*>(row + x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Interleave<0x49, 0x92>(fy, fx, index, p0f, p0x, p0i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), Interleave<0x92, 0x24>(fy, fx, index, p1f, p1x, p1i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), Interleave<0x24, 0x49>(fy, fx, index, p2f, p2x, p2i));
        p = _mm256_add_epi32(p, stepP);
        q = _mm256_add_epi32(q, stepQ);
    }
    return x;
}

#endif

void RowEntries(SamplePath path, const Reach& reach, int srcWidth, const RowLine& line, std::size_t count,
                MapEntry* row) {
    std::size_t made = 0;
#if ZUB_ROTATE_X86
    LaneRow lane;
    if (path == SamplePath::Avx2 && FitsLanes(reach, srcWidth, line, count, &lane)) {
        made = RowEntriesAvx2(lane, srcWidth, count, row);
    }
#else
    static_cast<void>(path);
#endif
    RowEntriesPlain(reach, srcWidth, line, made, count, row);
}

}  // namespace

// Each output row is worked out as entries into the frame first and then
// sampled; the few neighbourhoods that cross the frame edge are blended
// afterwards.
void SampleViewWindowOnPath(SamplePath path, uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight,
                            const ViewWindow& window, int outWidth, int firstRow, int rowCount) {
    const Reach reach = ReachOf(window, srcWidth, srcHeight);
    const std::size_t stride = static_cast<std::size_t>(srcWidth) * 3;
    const SampleBounds bounds{WideEnd(stride * srcHeight, stride),
                              static_cast<uint32_t>(srcWidth) * static_cast<uint32_t>(srcHeight)};
    const std::size_t count = static_cast<std::size_t>(outWidth);
    std::vector<MapEntry> entries(count);
    for (int r = firstRow; r < firstRow + rowCount; ++r) {
        const RowLine line = LineOf(window, r);
        RowEntries(path, reach, srcWidth, line, count, entries.data());
        uint8_t* out = dst + static_cast<std::size_t>(r) * count * 3;
        SampleEntries(path, src, srcWidth * 3, entries.data(), count, bounds, out);
        for (std::size_t c = 0; reach.crossesFrame && c < count; ++c) {
            const MapEntry& e = entries[c];
            if (e.index != kAcrossEdge) continue;
            const int64_t k = static_cast<int64_t>(c);
            BlendAcrossEdge(src, srcWidth, srcHeight, (line.row + k * line.dRow) >> kViewFractionBits,
                            (line.col + k * line.dCol) >> kViewFractionBits, e.rowFraction, e.colFraction, out + c * 3);
        }
    }
}

void SampleViewWindow(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, const ViewWindow& window,
                      int outWidth, int firstRow, int rowCount) {
    SampleViewWindowOnPath(BestSamplePath(), dst, src, srcWidth, srcHeight, window, outWidth, firstRow, rowCount);
}

// The whole source is the block.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    SampleViewWindow(dst, src, n, n, ViewWindowForBlock(n, 0, 0, angle, radial), outWidth, 0, outHeight);
}

}  // namespace zub
