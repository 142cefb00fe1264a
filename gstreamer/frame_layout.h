// Between GStreamer's frames (rows top-down, any stride) and the component's
// host frame layout (rows bottom-up, blue, green, red, rows packed) or the
// engine's 4:2:0 planes.
#ifndef ZUB_GST_FRAME_LAYOUT_H
#define ZUB_GST_FRAME_LAYOUT_H

#include <zubfisheye/engine.h>

#include <cstdint>

namespace zub::gst {

// The input layouts the viewer takes from the element: packed, and 4:2:0
// with the chroma in two planes (I420) or interleaved in one (NV12).
enum class PixelLayout { kBgr, kRgb, kBgrx, kRgba, kI420, kNv12 };

inline bool IsYuv420(PixelLayout layout) { return layout == PixelLayout::kI420 || layout == PixelLayout::kNv12; }

struct ImageView {
    const uint8_t* data;  // the pixels, or the luma of a 4:2:0 picture
    int width;
    int height;
    int stride;  // bytes from one row to the next
    // The chroma planes of a 4:2:0 picture (one for NV12) and their stride.
    const uint8_t* chroma[2] = {nullptr, nullptr};
    int chromaStride = 0;
};

// The planes of a 4:2:0 image.
Yuv420Planes PlanesOf(const ImageView& image, PixelLayout layout);

// Writes the top-down image as a host frame of width * height * 3 bytes; a
// 4:2:0 one in the colours given.
void ToHostFrame(const ImageView& image, PixelLayout layout, YuvColours colours, uint8_t* hostFrame);

// Writes a top-down red, green, blue picture of width x height, rows packed,
// as top-down blue, green, red rows stride bytes apart.
void RgbToBgr(const uint8_t* rgb, int width, int height, uint8_t* bgr, int stride);

}  // namespace zub::gst

#endif
