// 4:2:0 frames laid out for the sampling, and 4:2:0 pictures into host frames.
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstring>

#include "kernels.h"
#include "yuv_rows.h"

namespace zub {

namespace {

// The luma and the chroma are each followed by a few bytes that the wide
// sampling may read past the last row's neighbourhoods.
constexpr std::size_t kTail = 16;

// Sizes and offsets of one packed frame: tight luma rows, a tail, then blue and red interleaved in
// rows with a one-pair border on every side, and a second tail. Both chroma dimensions round up,
// so an odd last column or row still has its own sample. For 5 x 3 pixels, luma takes 15 bytes,
// chroma is 3 x 2 pairs with a stride of 10 and starts at 31, and the total is 31 + 10 * 4 + 16 =
// 87.
struct Layout {
    explicit Layout(int width, int height)
        : lumaBytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
          chromaWidth((width + 1) / 2),
          chromaHeight((height + 1) / 2),
          chromaStride(2 * (static_cast<std::size_t>(chromaWidth) + 2)) {}
    std::size_t ChromaOffset() const { return lumaBytes + kTail; }
    std::size_t Bytes() const {
        return ChromaOffset() + chromaStride * (static_cast<std::size_t>(chromaHeight) + 2) + kTail;
    }

    std::size_t lumaBytes;
    int chromaWidth, chromaHeight;
    std::size_t chromaStride;
};

// The pairs of a chroma row; a step the compiler knows makes vector code.
template <int Step>
void Interleave(const uint8_t* __restrict blue, const uint8_t* __restrict red, std::size_t pairs,
                uint8_t* __restrict out) {
    for (std::size_t i = 0; i < pairs; ++i) {
        out[2 * i] = blue[i * Step];
        out[2 * i + 1] = red[i * Step];
    }
}

}  // namespace

std::size_t Yuv420FrameBytes(int width, int height) { return Layout(width, height).Bytes(); }

Yuv420Planes Yuv420FramePlanes(const uint8_t* frame, int width, int height) {
    const Layout layout(width, height);
    // Skips the top border row and the left border pair, so the planes start at the first real
    // sample; red is the byte after each blue, hence the step of 2.
    const uint8_t* blue = frame + layout.ChromaOffset() + layout.chromaStride + 2;
    return {frame, width, blue, blue + 1, static_cast<int>(layout.chromaStride), 2, width, height};
}

// With withLuma false, neither in.luma nor the frame's luma bytes and their tail are touched; only
// the chroma is rewritten.
void PackYuv420Frame(const Yuv420Planes& in, uint8_t* frame, bool withLuma) {
    const Layout layout(in.width, in.height);
    const auto w = static_cast<std::size_t>(in.width);
    uint8_t* chroma = frame + layout.ChromaOffset();
    const std::size_t stride = layout.chromaStride, pairs = static_cast<std::size_t>(layout.chromaWidth);
    // Bands of chroma rows, each with the two luma rows it covers.
    ParallelBands(layout.chromaHeight, 3 * w, [&](int first, int last) {
        // The clamp matters for odd heights: at height 3 the second chroma row covers luma row 2
        // alone.
        for (int y = 2 * first; withLuma && y < std::min(2 * last, in.height); ++y)
            std::memcpy(frame + y * w, in.luma + static_cast<std::ptrdiff_t>(y) * in.lumaStride, w);
        for (int j = first; j < last; ++j) {
            const uint8_t* blue = in.blue + static_cast<std::ptrdiff_t>(j) * in.chromaStride;
            const uint8_t* red = in.red + static_cast<std::ptrdiff_t>(j) * in.chromaStride;
            // Row 0 is the top border, so sample row j lands in row j + 1, and bands write
            // disjoint rows.
            uint8_t* row = chroma + (j + 1) * stride;
            if (in.chromaStep == 1) {
                Interleave<1>(blue, red, pairs, row + 2);
            } else {
                Interleave<2>(blue, red, pairs, row + 2);
            }
            // The border repeats the edge.
            row[0] = row[2];
            row[1] = row[3];
            // With 3 pairs, the last one at bytes 6 and 7 is repeated at 8 and 9, the end of the
            // stride.
            row[2 * pairs + 2] = row[2 * pairs];
            row[2 * pairs + 3] = row[2 * pairs + 1];
        }
    });
    if (withLuma) std::memset(frame + layout.lumaBytes, 0, kTail);
    // The border rows copy whole finished rows, side borders included, which also fills the
    // corners; this has to follow the bands.
    std::memcpy(chroma, chroma + stride, stride);
    std::memcpy(chroma + (layout.chromaHeight + 1) * stride, chroma + layout.chromaHeight * stride, stride);
    std::memset(chroma + (layout.chromaHeight + 2) * stride, 0, kTail);
}

void Yuv420ToHostFrameRows(const Yuv420Planes& in, YuvColours colours, int first, int end, uint8_t* hostFrame) {
    if (in.chromaStep == 2) {
        ToHostFrame<2>(in, colours, first, end, hostFrame);
    } else {
        ToHostFrame<1>(in, colours, first, end, hostFrame);
    }
}

// Goes through the active kernel table, so the instruction set is chosen at run time; rows first
// up to but not including end are converted, and picture row y lands in host row height - 1 - y.
void Yuv420ToHostFrame(const Yuv420Planes& in, YuvColours colours, int first, int end, uint8_t* hostFrame) {
    ActiveKernels().yuv420ToHostFrame(in, colours, first, end, hostFrame);
}

}  // namespace zub
