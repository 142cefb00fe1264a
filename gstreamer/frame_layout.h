// Between GStreamer's frames (rows top-down, any stride) and the component's
// host frame layout (rows bottom-up, blue, green, red, rows packed).
#ifndef ZUB_GST_FRAME_LAYOUT_H
#define ZUB_GST_FRAME_LAYOUT_H

#include <cstdint>

namespace zub::gst {

// The packed input layouts the element takes.
enum class PixelLayout { kBgr, kRgb, kBgrx };

struct ImageView {
    const uint8_t* data;
    int width;
    int height;
    int stride;  // bytes from one row to the next
};

// Writes the top-down image as a host frame of width * height * 3 bytes.
void ToHostFrame(const ImageView& image, PixelLayout layout, uint8_t* hostFrame);

// Writes a top-down red, green, blue picture of width x height, rows packed,
// as top-down blue, green, red rows stride bytes apart.
void RgbToBgr(const uint8_t* rgb, int width, int height, uint8_t* bgr, int stride);

}  // namespace zub::gst

#endif
