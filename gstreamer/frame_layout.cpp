/*
 * Repacks pictures between GStreamer's layouts and packed three-byte rows. The rows are handed to
 * ParallelBands as ranges from first up to, but not including, last; a packed input row fills one
 * output row of its own, so bands of such rows do not write to the same place. 4:2:0 pictures take
 * a separate path, in which PlanesOf describes the planes to the engine's conversion.
 */
#include "frame_layout.h"

#include <cstddef>
#include <cstring>

namespace zub::gst {

Yuv420Planes PlanesOf(const ImageView& image, PixelLayout layout) {
    const bool nv12 = layout == PixelLayout::kNv12;
    // NV12 keeps both chroma samples in one plane, blue first: blue at bytes 0, 2, 4 and red at 1,
    // 3, 5, hence the start one byte on and the step of 2.
    const uint8_t* blue = image.chroma[0];
    return {image.data,         image.stride, blue,        nv12 ? blue + 1 : image.chroma[1],
            image.chromaStride, nv12 ? 2 : 1, image.width, image.height};
}

namespace {

// The rows of four-byte pixels, blue at byte Blue and red at 2 - Blue: the
// steps known to the compiler make vector code of the loop.
template <int Blue>
void FourByteRow(const uint8_t* __restrict in, uint8_t* __restrict out, int width) {
    for (int c = 0; c < width; ++c, in += 4, out += 3) {
        out[0] = in[Blue];
        out[1] = in[1];
        out[2] = in[2 - Blue];
    }
}

}  // namespace

void ToHostFrame(const ImageView& image, PixelLayout layout, YuvColours colours, uint8_t* hostFrame) {
    if (IsYuv420(layout)) {
        const Yuv420Planes planes = PlanesOf(image, layout);
        ParallelBands(image.height, static_cast<std::size_t>(image.width),
                      [&](int first, int last) { Yuv420ToHostFrame(planes, colours, first, last, hostFrame); });
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    ParallelBands(image.height, static_cast<std::size_t>(image.width), [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const uint8_t* in = image.data + static_cast<std::ptrdiff_t>(r) * image.stride;
            // The host frame runs bottom-up: in a picture of 530 rows, input row 0 lands in output
            // row 529.
            uint8_t* out = hostFrame + static_cast<std::size_t>(image.height - 1 - r) * rowBytes;
            switch (layout) {
                case PixelLayout::kBgr: std::memcpy(out, in, rowBytes); break;
                // FlipFrame of one row exchanges blue and red.
                case PixelLayout::kRgb: FlipFrame(in, out, image.width, 1, false); break;
                case PixelLayout::kBgrx: FourByteRow<0>(in, out, image.width); break;
                default: FourByteRow<2>(in, out, image.width); break;  // RGBA
            }
        }
    });
}

void RgbToBgr(const uint8_t* rgb, int width, int height, uint8_t* bgr, int stride) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    ParallelBands(height, static_cast<std::size_t>(width), [&](int first, int last) {
        // One row per call keeps the rows in top-down order and lets each start at the output's
        // own stride, past any padding.
        for (int r = first; r < last; ++r)
            FlipFrame(rgb + static_cast<std::size_t>(r) * rowBytes, bgr + static_cast<std::ptrdiff_t>(r) * stride,
                      width, 1, false);
    });
}

}  // namespace zub::gst
