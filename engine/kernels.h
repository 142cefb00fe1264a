// The inner loops of the engine's kernels, one table per instruction set:
// kernels_plain.cpp, kernels_sse41.cpp, kernels_avx2.cpp. Each table is
// filled once; a level without its own loop for a kernel takes the one of the
// level below, so every table is complete.
#ifndef ZUBFISHEYE_ENGINE_KERNELS_H
#define ZUBFISHEYE_ENGINE_KERNELS_H

#include <zubfisheye/engine.h>

#include <cstddef>
#include <cstdint>

#include "cpu.h"
#include "lens_law.h"
#include "yuv_colours.h"

namespace zub {

// Entries whose index, taken as unsigned, is below `wideEnd` may be read 16
// bytes at a time at both rows of their neighbourhood; those at or above
// `insideEnd` (negative ones included) are not sampled but mid-grey.
struct SampleBounds {
    uint32_t wideEnd;
    uint32_t insideEnd;
};

// wideEnd for a source of `bytes` bytes whose neighbourhoods reach `stride`
// bytes on from their top-left (0 where the lower row lies before it).
inline uint32_t WideEnd(std::size_t bytes, std::size_t stride) {
    return bytes < stride + 16 ? 0 : static_cast<uint32_t>((bytes - stride - 16) / 3 + 1);
}

// Output column x of a two-pass resize reads source bytes offset..offset + 5
// of a row with the word pair (1024 - fx, fx).
struct ColumnSample {
    int32_t offset;
    int32_t fraction;
};

// The entries of a turned view window (see SampleViewWindow): the upper 10
// bits of a position's fraction weigh the blend; a sample inside the box whose
// neighbourhood crosses the frame edge gets index kAcrossEdge, one outside
// the box -1 (plain grey).
inline constexpr int kViewBlendShift = kViewFractionBits - 10;
inline constexpr int32_t kAcrossEdge = -2;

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

// One axis of a run of lens map pairs: pair k lies `offset + k * step` from
// `centre` on a frame side of `size` pixels, and takes the ratio of the
// columns or of the rows.
struct AxisLine {
    int centre, offset, step, size;
    bool columns;
};

// Pair k of an axis line: LensAxisAt(LensSource(...)) of its ratio.
inline LensAxis LensAxisOf(const LensRatios& ratios, const AxisLine& line, int k) {
    return LensAxisAt(LensSource(line.centre, line.columns ? ratios.col : ratios.row, line.offset + k * line.step),
                      line.size);
}

// Ring `ring` of a panorama map for a circle centred at (centreRow,
// centreCol) in a width x height frame.
struct PanoRing {
    int centreRow, centreCol, ring, width, height;
};

// A row of a view's composed map (DirectMap): drawn pixel x lies at the
// corrected-frame point (row0 + columns[x] sin, col0 + columns[x] cos), shows
// the frame where that point lies in [firstRow, endRow) x [firstCol, endCol)
// and is mid-grey elsewhere, and reads the host frame where the lens law puts
// it (the wide loops take no identity law).
struct DirectViewRow {
    const double* columns;
    double row0, col0, sin, cos;
    double firstRow, firstCol, endRow, endCol;
    LensLaw::Numbers lens;
    int32_t frameWidth, lastHostRow;
};

// The composed-map entry of corrected-frame point (row, col): where the lens
// law puts it in the host frame, rounded to 1/1024 pixel (never negative, the
// law holds the position inside the frame), its rows counted bottom-up.
inline MapEntry HostEntry(const LensLaw::Numbers& lens, double row, double col, int32_t frameWidth,
                          int32_t lastHostRow) {
    double sourceRow, sourceCol;
    lens.Source(row, col, &sourceRow, &sourceCol);
    const auto fixedRow = static_cast<int32_t>(sourceRow * 1024 + 0.5);
    const auto fixedCol = static_cast<int32_t>(sourceCol * 1024 + 0.5);
    return {fixedRow & 1023, fixedCol & 1023, (lastHostRow - (fixedRow >> 10)) * frameWidth + (fixedCol >> 10)};
}

// Entry x of a view's composed map.
inline MapEntry DirectViewEntry(const DirectViewRow& r, std::size_t x) {
    const double row = r.row0 + r.columns[x] * r.sin, col = r.col0 + r.columns[x] * r.cos;
    if (!(row >= r.firstRow && row < r.endRow && col >= r.firstCol && col < r.endCol)) return {0, 0, -1};
    return HostEntry(r.lens, row, col, r.frameWidth, r.lastHostRow);
}

// Where a map's entries lie in a width x height 4:2:0 frame as
// PackYuv420Frame lays it out: luma rows lumaStride bytes apart (the width in
// the frame's own rows), top-down, and chroma
// pairs whose rows of chromaStride bytes have a border of one pair all round.
// A point (row, column) of the luma, both in 1/1024, reads the chroma pair of
// row (row + 1536) >> 11 and column (column + chromaBias) >> 11 of the
// border's rows and columns, and the one after each, at the remainders' upper
// 6 bits: chromaBias is 2048 for chroma beside even columns, 1536 for chroma
// centred between two. Entries at or above insideEnd (negative ones too) are
// mid-grey.
struct Yuv420Geometry {
    int32_t width, height;
    int32_t chromaStride;
    int32_t chromaBias;
    uint32_t insideEnd;
    int32_t lumaStride;  // the luma's rows are this far apart
};

// A Yuv420Entry (engine.h) of a mid-grey pixel has the chroma offset -1 (the
// byte before the chroma, which the sampling may read) and luma offset 0.
inline constexpr Yuv420Entry kGreyYuv420 = {0, -1, 0};

// The 4:2:0 entry of a map entry.
inline Yuv420Entry Yuv420EntryOf(const MapEntry& e, const Yuv420Geometry& g) {
    if (static_cast<uint32_t>(e.index) >= g.insideEnd) return kGreyYuv420;
    // The entry's host row counts from the bottom; the planes' from the top.
    const int32_t hostRow = e.index / g.width, col = e.index % g.width;
    const int32_t row = g.height - 1 - hostRow;
    const int32_t a = row * 1024 + e.rowFraction + 1536, b = col * 1024 + e.colFraction + g.chromaBias;
    const auto fractions = static_cast<uint32_t>(e.colFraction | (e.rowFraction << 10) | (((b & 2047) >> 5) << 20) |
                                                 (((a & 2047) >> 5) << 26));
    return {row * g.lumaStride + col, (a >> 11) * g.chromaStride + 2 * (b >> 11), fractions};
}

// A 4:2:0 frame for the sampling: its luma, the start of its chroma block
// (border included), and how its colours are made.
struct Yuv420Source {
    const uint8_t* luma;
    const uint8_t* chroma;
    int32_t lumaStride;
    int32_t chromaStride;
    YuvMatrix matrix;
    bool redFirst = false;  // pixels red, green, blue instead of blue first
};

struct Kernels {
    CpuLevel level;
    // Writes `count` pixels to dst: pixel k blends the 2 x 2 neighbourhood
    // whose top-left is src pixel entries[k].index (the lower row `stride`
    // bytes on, which may be negative) at the entry's fractions, held to
    // 0..255.
    void (*sample)(const uint8_t* src, int stride, const MapEntry* entries, std::size_t count, SampleBounds bounds,
                   uint8_t* dst);
    // The same with bytes 0 and 2 of every output pixel exchanged.
    void (*sampleSwapped)(const uint8_t* src, int stride, const MapEntry* entries, std::size_t count,
                          SampleBounds bounds, uint8_t* dst);
    // One row of FlipFrame: bytes 0 and 2 of every pixel exchanged.
    void (*flipRow)(const uint8_t* src, uint8_t* dst, std::size_t bytes);
    // dst[i] = ((1024 - fy) * upper[i] + fy * lower[i]) >> 10, held to 0..255,
    // for `count` bytes; fy from 1 to 32767, 1024 excepted.
    void (*blendRows)(const uint8_t* upper, const uint8_t* lower, std::size_t count, int32_t fy, uint8_t* dst);
    // The column blends of one source row for a two-pass resize: four int32
    // per output pixel, the sums q0 (1024 - fx) + q1 fx of its three bytes
    // and a spare lane. `weights` holds each column's word pair; the first
    // `wide` columns may be read 16 bytes at a time.
    void (*columnSums)(const uint8_t* row, const ColumnSample* columns, const int32_t* weights, std::size_t wide,
                       std::size_t count, int32_t* sums);
    // ((1024 - fy) upper + fy lower) >> 20 of two rows of column sums, held
    // to 0..255.
    void (*sumsBlend)(const int32_t* upper, const int32_t* lower, std::size_t count, int32_t fy, uint8_t* dst);
    // The entries of the first columns of a view window row whose lanes work
    // in 32 bits; returns how many it made (the plain loop makes the rest).
    std::size_t (*viewRowEntries)(const LaneRow& row, int srcWidth, std::size_t count, MapEntry* entries);
    // axes[k] = LensAxisOf(ratios[k], line, k) for the first pairs of a run of
    // `count`; returns how many it made (the plain loop makes the rest).
    std::size_t (*lensAxes)(const LensRatios* ratios, std::size_t count, const AxisLine& line, LensAxis* axes);
    // out[a] = PanoEntry of direction a of a ring for the first of `count`
    // directions; returns how many it made (the plain loop makes the rest).
    std::size_t (*panoRing)(const double* sinTheta, const double* cosTheta, std::size_t count, const PanoRing& ring,
                            MapEntry* out);
    // out[x] = DirectViewEntry(row, x) for the first of `count` pixels;
    // returns how many it made (the plain loop makes the rest).
    std::size_t (*directViewRow)(const DirectViewRow& row, std::size_t count, MapEntry* out);
    // out[k] = Yuv420EntryOf(entries[k], geometry) for the first of `count`
    // entries; returns how many it made (the plain loop makes the rest).
    std::size_t (*yuv420Entries)(const MapEntry* entries, std::size_t count, const Yuv420Geometry& geometry,
                                 Yuv420Entry* out);
    // Writes `count` pixels of blue, green and red (or red first, as the
    // frame says) to dst: pixel k takes the luma and chroma of the frame at
    // entries[k], each blended from its 2 x 2 neighbourhood to a sixteenth of
    // a level, and their colour.
    void (*sampleYuv420)(const Yuv420Source& frame, const Yuv420Entry* entries, std::size_t count, uint8_t* dst);
    // Yuv420ToHostFrame.
    void (*yuv420ToHostFrame)(const Yuv420Planes& in, YuvColours colours, int first, int end, uint8_t* hostFrame);
    // Whether images that gain rows are resized faster in two passes.
    bool twoPassResize;
};

const Kernels& PlainKernels();
// The AVX2 loop of directViewRow (direct_view_avx2.cpp).
std::size_t DirectViewRowAvx2(const DirectViewRow& row, std::size_t count, MapEntry* out);
// The baseline loop of yuv420ToHostFrame (yuv420_frame.cpp).
void Yuv420ToHostFrameRows(const Yuv420Planes& in, YuvColours colours, int first, int end, uint8_t* hostFrame);
// The AVX2 loops of the 4:2:0 kernels (yuv_avx2.cpp).
std::size_t Yuv420EntriesAvx2(const MapEntry* entries, std::size_t count, const Yuv420Geometry& geometry,
                              Yuv420Entry* out);
void SampleYuv420Avx2(const Yuv420Source& frame, const Yuv420Entry* entries, std::size_t count, uint8_t* dst);
void Yuv420ToHostFrameAvx2(const Yuv420Planes& in, YuvColours colours, int first, int end, uint8_t* hostFrame);
const Kernels& Sse41Kernels();
const Kernels& Avx2Kernels();

// The table of a level this processor has.
const Kernels& KernelsFor(CpuLevel level);
// The table of ActiveCpuLevel().
const Kernels& ActiveKernels();

}  // namespace zub

#endif
