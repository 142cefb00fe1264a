#include "kernels_plain.h"

#include <cstring>
#include <utility>

#include "bilinear.h"

namespace zub {

namespace plain {

template <bool Swap>
void Sample(const uint8_t* src, int stride, const MapEntry* entries, std::size_t first, std::size_t last,
            uint32_t insideEnd, uint8_t* dst) {
    for (std::size_t i = first; i < last; ++i) {
        const MapEntry& e = entries[i];
        uint8_t* out = dst + i * 3;
        // As unsigned, a negative index such as -1 becomes 4294967295, so one comparison catches
        // both ends. Grey is the same in every channel and needs no swap.
        if (static_cast<uint32_t>(e.index) >= insideEnd) {
            std::memset(out, 128, 3);
            continue;
        }
        BlendPixel(src + static_cast<std::size_t>(e.index) * 3, stride, e.rowFraction, e.colFraction, out);
        if (Swap) std::swap(out[0], out[2]);
    }
}
// The header only declares the template, so the other kernel sources link against these two
// instantiations.
template void Sample<false>(const uint8_t*, int, const MapEntry*, std::size_t, std::size_t, uint32_t, uint8_t*);
template void Sample<true>(const uint8_t*, int, const MapEntry*, std::size_t, std::size_t, uint32_t, uint8_t*);

void SampleYuv420(const Yuv420Source& f, const Yuv420Entry* entries, std::size_t first, std::size_t last,
                  uint8_t* dst) {
    const YuvMatrix& m = f.matrix;
    const int32_t cs = f.chromaStride;
    for (std::size_t i = first; i < last; ++i) {
        const Yuv420Entry& e = entries[i];
        uint8_t* out = dst + i * 3;
        if (e.chroma < 0) {
            std::memset(out, 128, 3);
            continue;
        }
        const uint8_t* y = f.luma + e.luma;
        const auto fraction = [&e](int at, int bits) {
            return static_cast<int32_t>((e.fractions >> at) & ((1u << bits) - 1));
        };
        const int32_t luma =
            BlendSum(y[0], y[1], y[f.lumaStride], y[f.lumaStride + 1], fraction(10, 10), fraction(0, 10));
        const uint8_t* c = f.chroma + e.chroma;
        // The chroma's fractions in 1/1024 too.
        const int32_t fy = fraction(26, 6) << 4, fx = fraction(20, 6) << 4;
        const int32_t blue = BlendSum(c[0], c[2], c[cs], c[cs + 2], fy, fx);
        const int32_t red = BlendSum(c[1], c[3], c[cs + 1], c[cs + 3], fy, fx);
        // Each in sixteenths of a level, chroma less 128.
        const int32_t y16 = (luma + (1 << 15)) >> 16;
        const int32_t u16 = ((blue + (1 << 15)) >> 16) - 2048, v16 = ((red + (1 << 15)) >> 16) - 2048;
        const int32_t base = m.y / 16 * (y16 - 16 * m.lumaOffset) + kYuvRound;
        out[f.redFirst ? 2 : 0] = YuvLevel(base + m.ub * u16);
        out[1] = YuvLevel(base + m.ug * u16 + m.vg * v16);
        out[f.redFirst ? 0 : 2] = YuvLevel(base + m.vr * v16);
    }
}

// Source and destination must not be the same row: d[i] is written before s[i] is read. Both
// bounds must fall on whole pixels.
void FlipRow(const uint8_t* s, uint8_t* d, std::size_t first, std::size_t bytes) {
    for (std::size_t i = first; i < bytes; i += 3) {
        d[i] = s[i + 2];
        d[i + 1] = s[i + 1];
        d[i + 2] = s[i];
    }
}

void BlendRows(const uint8_t* upper, const uint8_t* lower, std::size_t first, std::size_t count, int32_t fy,
               uint8_t* dst) {
    // With fy 256, bytes 100 and 200 give (76800 + 51200) >> 10 = 125.
    for (std::size_t i = first; i < count; ++i) dst[i] = ClampByte(((1024 - fy) * upper[i] + fy * lower[i]) >> 10);
}

void ColumnSums(const uint8_t* row, const ColumnSample* columns, std::size_t first, std::size_t count,
                int32_t* sums) {
    for (std::size_t x = first; x < count; ++x) {
        const uint8_t* p = row + columns[x].offset;
        const int32_t fx = columns[x].fraction;
        // Sums stay scaled by 1024, unrounded, so precision is lost only once, in SumsBlend.
        for (int c = 0; c < 3; ++c) sums[x * 4 + c] = p[c] * (1024 - fx) + p[c + 3] * fx;
        sums[x * 4 + 3] = 0;
    }
}

void SumsBlend(const int32_t* upper, const int32_t* lower, std::size_t first, std::size_t count, int32_t fy,
               uint8_t* dst) {
    for (std::size_t x = first; x < count; ++x) {
        for (int c = 0; c < 3; ++c) {
            // Two weightings by 1024 make the shift 20: 255 peaks at 267386880, which fits an
            // int32 and returns to 255.
            dst[x * 3 + c] = ClampByte(((1024 - fy) * upper[x * 4 + c] + fy * lower[x * 4 + c]) >> 20);
        }
    }
}

}  // namespace plain

namespace {

template <bool Swap>
void SampleAll(const uint8_t* src, int stride, const MapEntry* entries, std::size_t count, SampleBounds bounds,
               uint8_t* dst) {
    plain::Sample<Swap>(src, stride, entries, 0, count, bounds.insideEnd, dst);
}

void FlipRowAll(const uint8_t* src, uint8_t* dst, std::size_t bytes) { plain::FlipRow(src, dst, 0, bytes); }

void SampleYuv420All(const Yuv420Source& frame, const Yuv420Entry* entries, std::size_t count, uint8_t* dst) {
    plain::SampleYuv420(frame, entries, 0, count, dst);
}

void BlendRowsAll(const uint8_t* upper, const uint8_t* lower, std::size_t count, int32_t fy, uint8_t* dst) {
    plain::BlendRows(upper, lower, 0, count, fy, dst);
}

// The weights and the wide limit go unused, since this loop reads just six bytes per column.
void ColumnSumsAll(const uint8_t* row, const ColumnSample* columns, const int32_t*, std::size_t, std::size_t count,
                   int32_t* sums) {
    plain::ColumnSums(row, columns, 0, count, sums);
}

void SumsBlendAll(const int32_t* upper, const int32_t* lower, std::size_t count, int32_t fy, uint8_t* dst) {
    plain::SumsBlend(upper, lower, 0, count, fy, dst);
}

// The plain loop of the view window makes every entry itself.
std::size_t NoViewRowEntries(const LaneRow&, int, std::size_t, MapEntry*) { return 0; }

// And so do the plain loops of the lens map's axes and the panorama's rings.
std::size_t NoLensAxes(const LensRatios*, std::size_t, const AxisLine&, LensAxis*) { return 0; }
std::size_t NoPanoRing(const double*, const double*, std::size_t, const PanoRing&, MapEntry*) { return 0; }
std::size_t NoDirectViewRow(const DirectViewRow&, std::size_t, MapEntry*) { return 0; }
std::size_t NoYuv420Entries(const MapEntry*, std::size_t, const Yuv420Geometry&, Yuv420Entry*) { return 0; }

}  // namespace

const Kernels& PlainKernels() {
    static const Kernels table{CpuLevel::Plain, SampleAll<false>,      SampleAll<true>,
                               FlipRowAll,      BlendRowsAll,          ColumnSumsAll,
                               SumsBlendAll,    NoViewRowEntries,      NoLensAxes,
                               NoPanoRing,      NoDirectViewRow,       NoYuv420Entries,
                               SampleYuv420All, Yuv420ToHostFrameRows, false};
    return table;
}

}  // namespace zub
