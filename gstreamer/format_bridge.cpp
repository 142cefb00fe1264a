/*
 * Carries frames between GStreamer's mapped video frames and the viewer, running a converter only
 * where the viewer cannot take or give the format itself. Configure fixes the path for one pair of
 * caps and must succeed before the first frame; a set m_in or m_out then tells Input and Output
 * that a conversion is due. Input yields a view of memory, not a copy, so for YUY2 the view lies
 * in one I420 frame that the next call overwrites.
 */
#include "format_bridge.h"

namespace zub::gst {

namespace {

GstVideoConverter* NewConverter(const GstVideoInfo& from, const GstVideoInfo& to) {
    // One thread: the element's streaming thread, as the rest of its work.
    GstStructure* config = gst_structure_new("config", GST_VIDEO_CONVERTER_OPT_THREADS, G_TYPE_UINT, 1u, nullptr);
    return gst_video_converter_new(const_cast<GstVideoInfo*>(&from), const_cast<GstVideoInfo*>(&to), config);
}

}  // namespace

FormatBridge::~FormatBridge() {
    // The body runs before the members are destroyed, so the frame is unmapped while its buffer is
    // still held.
    if (m_i420Mapped) gst_video_frame_unmap(&m_i420Frame);
}

bool FormatBridge::Configure(const GstVideoInfo& in, const GstVideoInfo& out) {
    // A second call has to undo the first one's set-up. The flag is cleared at once, so if a step
    // below fails, neither the destructor nor the next call unmaps a second time.
    if (m_i420Mapped) gst_video_frame_unmap(&m_i420Frame);
    m_i420Mapped = false;
    m_in.reset();
    m_i420Buffer.reset();
    m_out.reset();
    switch (GST_VIDEO_INFO_FORMAT(&in)) {
        case GST_VIDEO_FORMAT_BGR: m_layout = PixelLayout::kBgr; break;
        case GST_VIDEO_FORMAT_RGB: m_layout = PixelLayout::kRgb; break;
        case GST_VIDEO_FORMAT_BGRx: m_layout = PixelLayout::kBgrx; break;
        case GST_VIDEO_FORMAT_RGBA: m_layout = PixelLayout::kRgba; break;
        case GST_VIDEO_FORMAT_I420: m_layout = PixelLayout::kI420; break;
        case GST_VIDEO_FORMAT_NV12: m_layout = PixelLayout::kNv12; break;
        case GST_VIDEO_FORMAT_YUY2: {
            m_layout = PixelLayout::kI420;
            // Its chroma keeps the input's colours and siting.
            gst_video_info_set_format(&m_i420, GST_VIDEO_FORMAT_I420, GST_VIDEO_INFO_WIDTH(&in),
                                      GST_VIDEO_INFO_HEIGHT(&in));
            // Setting the format fills in default colours and rates, so the input's values can be
            // copied only after it.
            m_i420.colorimetry = in.colorimetry;
            m_i420.chroma_site = in.chroma_site;
            m_i420.fps_n = in.fps_n;
            m_i420.fps_d = in.fps_d;
            m_in.reset(NewConverter(in, m_i420));
            m_i420Buffer.reset(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&m_i420), nullptr));
            // The frame stays mapped until the next Configure, which spares a map for each frame.
            if (!m_in || !m_i420Buffer ||
                !gst_video_frame_map(&m_i420Frame, &m_i420, m_i420Buffer.get(), GST_MAP_READWRITE))
                return false;
            m_i420Mapped = true;
            break;
        }
        default: return false;
    }
    if (GST_VIDEO_INFO_FORMAT(&out) == GST_VIDEO_FORMAT_BGR) return true;
    // The viewer's picture: red, green, blue, rows packed.
    gst_video_info_set_format(&m_rgb, GST_VIDEO_FORMAT_RGB, GST_VIDEO_INFO_WIDTH(&out), GST_VIDEO_INFO_HEIGHT(&out));
    // GStreamer rounds RGB rows up to four bytes, but the viewer's are packed: 650 pixels take
    // 1950 bytes, not 1952. The size has to follow the stride, as Output wraps exactly that many
    // bytes.
    GST_VIDEO_INFO_PLANE_STRIDE(&m_rgb, 0) = GST_VIDEO_INFO_WIDTH(&out) * 3;
    GST_VIDEO_INFO_SIZE(&m_rgb) = static_cast<gsize>(GST_VIDEO_INFO_WIDTH(&out)) * 3 * GST_VIDEO_INFO_HEIGHT(&out);
    m_rgb.fps_n = out.fps_n;
    m_rgb.fps_d = out.fps_d;
    m_out.reset(NewConverter(m_rgb, out));
    return m_out != nullptr;
}

ImageView FormatBridge::Input(GstVideoFrame* in) {
    GstVideoFrame* frame = in;
    if (m_in) {
        gst_video_converter_frame(m_in.get(), in, &m_i420Frame);
        frame = &m_i420Frame;
    }
    ImageView view = {static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0)), GST_VIDEO_FRAME_WIDTH(frame),
                      GST_VIDEO_FRAME_HEIGHT(frame), GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0)};
    // I420 has three planes and fills both chroma pointers; NV12 has two and leaves the second
    // null.
    if (GST_VIDEO_FRAME_N_PLANES(frame) > 1) {
        view.chroma[0] = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 1));
        if (GST_VIDEO_FRAME_N_PLANES(frame) > 2)
            view.chroma[1] = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 2));
        view.chromaStride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 1);
    }
    return view;
}

void FormatBridge::Output(const uint8_t* rgb, GstVideoFrame* out) {
    if (!m_out) {
        RgbToBgr(rgb, GST_VIDEO_FRAME_WIDTH(out), GST_VIDEO_FRAME_HEIGHT(out),
                 static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(out, 0)), GST_VIDEO_FRAME_PLANE_STRIDE(out, 0));
        return;
    }
    // The picture is read in place: a buffer over it for the converter.
    GstBuffer* wrapped =
        gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<uint8_t*>(rgb), GST_VIDEO_INFO_SIZE(&m_rgb), 0,
                                    GST_VIDEO_INFO_SIZE(&m_rgb), nullptr, nullptr);
    GstVideoFrame picture;
    if (gst_video_frame_map(&picture, &m_rgb, wrapped, GST_MAP_READ)) {
        gst_video_converter_frame(m_out.get(), &picture, out);
        gst_video_frame_unmap(&picture);
    }
    // No free function was given with the memory, so this releases the wrapper and leaves the
    // picture to its owner.
    gst_buffer_unref(wrapped);
}

}  // namespace zub::gst
