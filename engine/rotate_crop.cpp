/*
 * Samples a turned window of a frame, row by row, with RotateCrop as the case where the source is
 * one square block. The box and the frame are first reduced to a Reach, which sorts sample
 * positions into readable, crossing the frame edge, or outside the box. For each output row the
 * positions become map entries, made by a vector kernel where 32-bit arithmetic is enough and by
 * the plain loop otherwise. The sampling kernel then writes the row, and the edge pixels are
 * written over it, so that order matters.
 */
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "bilinear.h"
#include "kernels.h"
#include "parallel_rows.h"
#include "view_window.h"

namespace zub {

namespace {

constexpr int32_t kMidGrey = 128;

// Where the samples of a window may read: the top-left corners, as frame
// rows and columns, of the neighbourhoods inside the box, and of those inside
// both the box and the frame (which are read without a test).
struct Reach {
    // All limits are inclusive, and a range whose last value is below its first is empty.
    int64_t boxRowFirst, boxRowLast, boxColFirst, boxColLast;
    int64_t rowFirst, rowLast, colFirst, colLast;
    bool crossesFrame;  // some neighbourhoods of the box are partly outside the frame
};

// For a box with top -3 and side 10 in a frame of height 100, the box corners run from row -3 to 5
// and the readable ones from 0 to 5, so crossesFrame is true. The last corner is two short of the
// box's end because each neighbourhood also takes in the next row and column.
Reach ReachOf(const ViewWindow& w, int srcWidth, int srcHeight) {
    Reach r{w.boxTop, w.boxTop + w.boxSide - 2, w.boxLeft, w.boxLeft + w.boxSide - 2, 0, 0, 0, 0, false};
    r.rowFirst = std::max<int64_t>(r.boxRowFirst, 0);
    r.rowLast = std::min<int64_t>(r.boxRowLast, srcHeight - 2);
    r.colFirst = std::max<int64_t>(r.boxColFirst, 0);
    r.colLast = std::min<int64_t>(r.boxColLast, srcWidth - 2);
    // A box too small to hold a neighbourhood has an empty range and does not count as crossing,
    // which spares the edge pass.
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
    // The test must come before the conversion to size_t, which would turn a negative row or
    // column into a huge offset.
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

// r is counted from the top of the whole output, not from the band, so a row gets the same
// positions however the work is split.
RowLine LineOf(const ViewWindow& w, int r) {
    return {w.row + r * w.stepCos, w.col - r * w.stepSin, w.stepSin, w.stepCos};
}

MapEntry EntryAt(const Reach& reach, int srcWidth, int64_t p, int64_t q) {
    const int64_t sy = p >> kViewFractionBits, sx = q >> kViewFractionBits;
    // The mask gives 0..1023 for negative positions as well, matching the downward rounding of the
    // shift in sy and sx.
    const auto fraction = [](int64_t v) { return static_cast<int32_t>((v >> kViewBlendShift) & 1023); };
    // An index of -1 marks a position outside the box. The readable range is tested first because
    // it lies inside the box range, so kAcrossEdge is left for what the frame cuts off.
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

// Tells whether the row can be worked out in 32-bit lanes and fills *lane if so; on false, *lane
// is left unset and must not be read.
bool FitsLanes(const Reach& reach, int srcWidth, const RowLine& line, std::size_t count, LaneRow* lane) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
    // Positions are taken relative to the first readable corner, so a window far into a large
    // frame can still fit 32 bits.
    const int64_t p = line.row - reach.rowFirst * (int64_t{1} << kViewFractionBits);
    const int64_t q = line.col - reach.colFirst * (int64_t{1} << kViewFractionBits);
    // The span goes 8 entries past the row's end, which leaves room for stepping beyond it.
    // Positions change linearly, so checking both ends covers everything between them.
    const int64_t span = static_cast<int64_t>(count) + 8;
    const auto fits = [&](int64_t start, int64_t step) {
        return Within(start, kLow, kHigh) && Within(start + span * step, kLow, kHigh) && Within(8 * step, kLow, kHigh);
    };
    if (reach.rowFirst > reach.rowLast || reach.colFirst > reach.colLast) return false;
    if (!fits(p, line.dRow) || !fits(q, line.dCol)) return false;
    // Box offsets are limited to 65536 either way so that they and their differences fit 32 bits.
    // Ranges are passed as a first value and a count: box rows -3 to 5 with rowFirst 0 become -3
    // and 9.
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

void RowEntries(const Kernels& kernels, const Reach& reach, int srcWidth, const RowLine& line, std::size_t count,
                MapEntry* row) {
    std::size_t made = 0;
    LaneRow lane;
    // The kernel returns how many entries it made, and the plain loop continues from there. If the
    // lanes do not fit, made stays 0 and the plain loop does the whole row.
    if (FitsLanes(reach, srcWidth, line, count, &lane)) made = kernels.viewRowEntries(lane, srcWidth, count, row);
    RowEntriesPlain(reach, srcWidth, line, made, count, row);
}

}  // namespace

// Each output row is worked out as entries into the frame first and then
// sampled; the few neighbourhoods that cross the frame edge are blended
// afterwards.
void SampleViewWindowOnPath(CpuLevel level, uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight,
                            const ViewWindow& window, int outWidth, int firstRow, int rowCount) {
    const Reach reach = ReachOf(window, srcWidth, srcHeight);
    const std::size_t stride = static_cast<std::size_t>(srcWidth) * 3;
    const SampleBounds bounds{WideEnd(stride * srcHeight, stride),
                              static_cast<uint32_t>(srcWidth) * static_cast<uint32_t>(srcHeight)};
    const Kernels& kernels = KernelsFor(level);
    const std::size_t count = static_cast<std::size_t>(outWidth);
    std::vector<MapEntry> entries(count);
    for (int r = firstRow; r < firstRow + rowCount; ++r) {
        const RowLine line = LineOf(window, r);
        RowEntries(kernels, reach, srcWidth, line, count, entries.data());
        // dst is the start of the whole output, so r is used without subtracting firstRow.
        uint8_t* out = dst + static_cast<std::size_t>(r) * count * 3;
        kernels.sample(src, srcWidth * 3, entries.data(), count, bounds, out);
        for (std::size_t c = 0; reach.crossesFrame && c < count; ++c) {
            const MapEntry& e = entries[c];
            if (e.index != kAcrossEdge) continue;
            const int64_t k = static_cast<int64_t>(c);
            // The entry holds only the marker in place of an index, so the corner is worked out
            // again from the line; its fractions are still valid.
            BlendAcrossEdge(src, srcWidth, srcHeight, (line.row + k * line.dRow) >> kViewFractionBits,
                            (line.col + k * line.dCol) >> kViewFractionBits, e.rowFraction, e.colFraction, out + c * 3);
        }
    }
}

// Bands of rows on the engine's threads.
void SampleViewWindow(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, const ViewWindow& window,
                      int outWidth, int firstRow, int rowCount) {
    // The level is read once, before the split, so that all bands use the same kernels.
    const CpuLevel level = ActiveCpuLevel();
    ParallelRows(rowCount, static_cast<std::size_t>(outWidth), [&](int first, int last) {
        SampleViewWindowOnPath(level, dst, src, srcWidth, srcHeight, window, outWidth, firstRow + first, last - first);
    });
}

// The whole source is the block.
void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    SampleViewWindow(dst, src, n, n, ViewWindowForBlock(n, 0, 0, angle, radial), outWidth, 0, outHeight);
}

}  // namespace zub
