#include "frame_layout.h"

#include <cstddef>

namespace zub::gst {

Yuv420Planes PlanesOf(const ImageView& image, PixelLayout layout) {
    const bool nv12 = layout == PixelLayout::kNv12;
    const uint8_t* blue = image.chroma[0];
    return {image.data,         image.stride, blue,        nv12 ? blue + 1 : image.chroma[1],
            image.chromaStride, nv12 ? 2 : 1, image.width, image.height};
}

void ToHostFrame(const ImageView& image, PixelLayout layout, YuvColours colours, uint8_t* hostFrame) {
    if (IsYuv420(layout)) {
        const Yuv420Planes planes = PlanesOf(image, layout);
        ParallelBands(image.height, static_cast<std::size_t>(image.width),
                      [&](int first, int last) { Yuv420ToHostFrame(planes, colours, first, last, hostFrame); });
        return;
    }
    const int step = layout == PixelLayout::kBgrx || layout == PixelLayout::kRgba ? 4 : 3;
    // Byte offsets of blue and red in an input pixel.
    const int blue = layout == PixelLayout::kRgb || layout == PixelLayout::kRgba ? 2 : 0, red = 2 - blue;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    for (int r = 0; r < image.height; ++r) {
        const uint8_t* in = image.data + static_cast<std::ptrdiff_t>(r) * image.stride;
        uint8_t* out = hostFrame + static_cast<std::size_t>(image.height - 1 - r) * rowBytes;
        for (int c = 0; c < image.width; ++c, in += step, out += 3) {
            out[0] = in[blue];
            out[1] = in[1];
            out[2] = in[red];
        }
    }
}

void RgbToBgr(const uint8_t* rgb, int width, int height, uint8_t* bgr, int stride) {
    for (int r = 0; r < height; ++r) {
        const uint8_t* in = rgb + static_cast<std::size_t>(r) * width * 3;
        uint8_t* out = bgr + static_cast<std::ptrdiff_t>(r) * stride;
        for (int c = 0; c < width; ++c, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

}  // namespace zub::gst
