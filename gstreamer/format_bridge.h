// The element's formats beyond those the viewer takes and gives itself,
// through GStreamer's own video converter: YUY2 in becomes I420, which the
// viewer samples as it is; the viewer's picture (red, green, blue) goes out as
// BGRx, RGBx or I420. BGR out and the other inputs need no converter.
#ifndef ZUB_GST_FORMAT_BRIDGE_H
#define ZUB_GST_FORMAT_BRIDGE_H

#include <gst/video/video.h>

#include <cstdint>
#include <memory>

#include "frame_layout.h"

namespace zub::gst {

class FormatBridge {
public:
    FormatBridge() = default;
    ~FormatBridge();
    FormatBridge(const FormatBridge&) = delete;
    FormatBridge& operator=(const FormatBridge&) = delete;

    // Converters for these caps' infos; false for a format the element does
    // not take or give.
    bool Configure(const GstVideoInfo& in, const GstVideoInfo& out);
    // The layout Input gives.
    PixelLayout Layout() const { return m_layout; }
    // The input frame as the viewer takes it, valid until the next call.
    ImageView Input(GstVideoFrame* in);
    // Writes the viewer's picture into the output frame.
    void Output(const uint8_t* rgb, GstVideoFrame* out);

private:
    struct ConverterFree {
        void operator()(GstVideoConverter* c) const { gst_video_converter_free(c); }
    };
    struct BufferUnref {
        void operator()(GstBuffer* b) const { gst_buffer_unref(b); }
    };
    using Converter = std::unique_ptr<GstVideoConverter, ConverterFree>;

    PixelLayout m_layout = PixelLayout::kBgr;
    Converter m_in;  // YUY2 to I420
    GstVideoInfo m_i420{};
    std::unique_ptr<GstBuffer, BufferUnref> m_i420Buffer;
    GstVideoFrame m_i420Frame{};
    bool m_i420Mapped = false;
    Converter m_out;  // the picture to the output format
    GstVideoInfo m_rgb{};
};

}  // namespace zub::gst

#endif
