/*
 * Turns the synthetic camera's RGB frames into GStreamer buffers, pushes them through one
 * zubfisheye element and reads what comes out back as packed RGB. UseInput fixes the camera, the
 * layout and the source caps together, so that each frame PushFrame builds fits the caps already
 * announced. Output returns through PictureOf, which first has GStreamer convert formats other
 * than RGB and BGR. Bus messages take a second path: Drain collects them, each Take method removes
 * its own kind and puts the rest back in m_waiting, and TearDown releases what is left.
 */
#include "element_fixture.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zub::test {

namespace {

// BT.601 studio-range 4:2:0 with GStreamer's plane layout: luma rows on
// 4-byte boundaries, then the chroma planes (I420) or their pairs (NV12);
// each chroma sample the mean of the 2 x 2 pixels it covers.
GstBuffer* Yuv420Buffer(const std::vector<uint8_t>& rgb, int width, int height, bool nv12) {
    GstVideoInfo info;
    gst_video_info_set_format(&info, nv12 ? GST_VIDEO_FORMAT_NV12 : GST_VIDEO_FORMAT_I420, width, height);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
    GstVideoFrame frame;
    gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE);
    const auto plane = [&](int k) { return static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, k)); };
    const auto stride = [&](int k) { return GST_VIDEO_FRAME_PLANE_STRIDE(&frame, k); };
    // Coordinates are held to the last column and row, so at odd sizes the outer chroma samples
    // count the edge pixels twice: at width 1277 the last pair asks for columns 1276 and 1277, and
    // both read 1276.
    const auto at = [&](int x, int y) {
        return &rgb[(static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 3];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = at(x, y);
            // The weights sum to 220, so white gives 16 + (220 * 255 + 128) / 256 = 235 and black
            // gives 16; the 128 rounds to nearest.
            plane(0)[y * stride(0) + x] = static_cast<uint8_t>(16 + (66 * p[0] + 129 * p[1] + 25 * p[2] + 128) / 256);
        }
    for (int j = 0; j < (height + 1) / 2; ++j)
        for (int i = 0; i < (width + 1) / 2; ++i) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                // k runs over the 2 x 2 block as (0,0), (1,0), (0,1), (1,1).
                const uint8_t* p = at(2 * i + k % 2, 2 * j + k / 2);
                r += p[0];
                g += p[1];
                b += p[2];
            }
            // r, g and b are sums of four pixels, hence the divisor 4 * 256 = 1024. Each row of
            // weights sums to zero, so any grey gives 128; pure blue has b = 1020 and gives u =
            // 128 + 114752 / 1024 = 240.
            const auto u = static_cast<uint8_t>(128 + (-38 * r - 74 * g + 112 * b + 512) / 1024);
            const auto v = static_cast<uint8_t>(128 + (112 * r - 94 * g - 18 * b + 512) / 1024);
            if (nv12) {
                plane(1)[j * stride(1) + 2 * i] = u;
                plane(1)[j * stride(1) + 2 * i + 1] = v;
            } else {
                plane(1)[j * stride(1) + i] = u;
                plane(2)[j * stride(2) + i] = v;
            }
        }
    gst_video_frame_unmap(&frame);
    return buffer;
}

}  // namespace

// Any raw video picture converted into another format by GStreamer's own converter.
GstBuffer* Converted(GstBuffer* buffer, const GstVideoInfo& from, GstVideoFormat format) {
    // Takes over the caller's reference to the input and hands back a new buffer that the caller
    // owns. The pts and duration are not carried over.
    GstVideoInfo to;
    gst_video_info_set_format(&to, format, GST_VIDEO_INFO_WIDTH(&from), GST_VIDEO_INFO_HEIGHT(&from));
    // The converter does no rate conversion and needs both infos to have the same frame rate.
    to.fps_n = from.fps_n;
    to.fps_d = from.fps_d;
    GstBuffer* converted = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&to), nullptr);
    GstVideoFrame in, out;
    gst_video_frame_map(&in, &from, buffer, GST_MAP_READ);
    gst_video_frame_map(&out, &to, converted, GST_MAP_WRITE);
    GstVideoConverter* converter = gst_video_converter_new(const_cast<GstVideoInfo*>(&from), &to, nullptr);
    gst_video_converter_frame(converter, &in, &out);
    gst_video_converter_free(converter);
    gst_video_frame_unmap(&out);
    gst_video_frame_unmap(&in);
    gst_buffer_unref(buffer);
    return converted;
}

// Writes into the buffer it is given and returns that same buffer, so that it can wrap the call
// that makes one.
GstBuffer* Stamped(GstBuffer* buffer, GstClockTime pts) {
    GST_BUFFER_PTS(buffer) = pts;
    GST_BUFFER_DURATION(buffer) = GST_SECOND / 30;
    return buffer;
}

GstBuffer* CameraBuffer(const synth::SyntheticCamera& camera, int32_t index, const char* format, GstClockTime pts) {
    const int width = camera.Params().width, height = camera.Params().height;
    const std::vector<uint8_t> rgb = camera.RgbFrame(index);
    const bool nv12 = std::strcmp(format, "NV12") == 0;
    if (nv12 || std::strcmp(format, "I420") == 0) return Stamped(Yuv420Buffer(rgb, width, height, nv12), pts);
    if (std::strcmp(format, "YUY2") == 0) {
        GstVideoInfo info;
        gst_video_info_set_format(&info, GST_VIDEO_FORMAT_RGB, width, height);
        // The inner call's RGB buffer is used up by Converted, and its stamp goes with it, so the
        // YUY2 buffer is stamped anew.
        return Stamped(Converted(CameraBuffer(camera, index, "RGB", pts), info, GST_VIDEO_FORMAT_YUY2), pts);
    }
    const bool padded = std::strcmp(format, "BGRx") == 0 || std::strcmp(format, "RGBA") == 0;
    const bool swap = std::strcmp(format, "RGB") != 0 && std::strcmp(format, "RGBA") != 0;
    const int step = padded ? 4 : 3;
    // Rounds the row up to a multiple of 4 bytes: 1277 RGB pixels are 3831 bytes, and the stride
    // becomes 3832.
    const std::size_t stride = (static_cast<std::size_t>(width) * step + 3) / 4 * 4;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, stride * height, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    // The loop below writes three bytes a pixel, so row padding and the fourth byte of BGRx and
    // RGBA keep 0xEE; a reader that took them for colour would show it.
    std::memset(map.data, 0xEE, map.size);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const uint8_t* in = rgb.data() + (static_cast<std::size_t>(r) * width + c) * 3;
            uint8_t* out = map.data + r * stride + c * step;
            out[0] = in[swap ? 2 : 0];
            out[1] = in[1];
            out[2] = in[swap ? 0 : 2];
        }
    gst_buffer_unmap(buffer, &map);
    GST_BUFFER_PTS(buffer) = pts;
    GST_BUFFER_DURATION(buffer) = GST_SECOND / 30;
    return buffer;
}

Pixels PictureOf(GstBuffer* buffer, GstCaps* caps) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, caps)) throw std::runtime_error("not raw video caps");
    if (GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR && GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_RGB) {
        // Converted drops a reference, so one is added first and the caller's buffer stays alive.
        // The recursion ends after one step, since the new caps say RGB.
        GstBuffer* rgb = Converted(gst_buffer_ref(buffer), info, GST_VIDEO_FORMAT_RGB);
        GstCaps* rgbCaps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", "width", G_TYPE_INT,
                                               GST_VIDEO_INFO_WIDTH(&info), "height", G_TYPE_INT,
                                               GST_VIDEO_INFO_HEIGHT(&info), nullptr);
        Pixels p = PictureOf(rgb, rgbCaps);
        gst_caps_unref(rgbCaps);
        gst_buffer_unref(rgb);
        return p;
    }
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) throw std::runtime_error("not a raw video buffer");
    const bool swap = GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR;
    Pixels p{GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame), {}};
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    const auto* data = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c) {
            // Input rows are stepped by the plane's stride and output rows by the width alone, so
            // the picture has no padding between its rows.
            const uint8_t* in = data + r * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0) + c * 3;
            uint8_t* out = p.rgb.data() + (static_cast<std::size_t>(r) * p.width + c) * 3;
            out[0] = in[swap ? 2 : 0];
            out[1] = in[1];
            out[2] = in[swap ? 0 : 2];
        }
    gst_video_frame_unmap(&frame);
    return p;
}

void ElementTest::SetUp() {
    m_harness = gst_harness_new("zubfisheye");
    ASSERT_NE(m_harness, nullptr);
    m_element = gst_harness_find_element(m_harness, "zubfisheye");
    m_bus = gst_bus_new();
    // The harness puts the element in no pipeline, so it has no bus until given one; without it
    // the Take methods would find no messages.
    gst_element_set_bus(m_element, m_bus);
    UseInput(synth::CameraParams{});
}

void ElementTest::TearDown() {
    // Tests may call TearDown and SetUp again within one case, so the list is emptied as it is
    // freed, and no structure is freed twice. m_next is not reset: the frame numbers run on.
    for (GstStructure* s : std::exchange(m_taken, {})) gst_structure_free(s);
    for (GstMessage* message : Drain()) gst_message_unref(message);
    gst_harness_teardown(m_harness);
    // This is the reference gst_harness_find_element gave, apart from the harness's own.
    gst_object_unref(m_element);
    gst_object_unref(m_bus);
}

void ElementTest::UseInput(const synth::CameraParams& params, const char* format) {
    m_camera = synth::SyntheticCamera(params);
    m_format = format;
    const std::string caps = "video/x-raw,format=" + m_format + ",width=" + std::to_string(params.width) +
                             ",height=" + std::to_string(params.height) + ",framerate=30/1";
    // Frames pushed from here on must have this size and format, which is why m_camera and
    // m_format change along with the caps.
    gst_harness_set_src_caps_str(m_harness, caps.c_str());
}

Pixels ElementTest::PushFrame(int32_t index, GstClockTime pts) {
    // The harness takes ownership of the pushed buffer.
    EXPECT_EQ(gst_harness_push(m_harness, CameraBuffer(m_camera, index, m_format.c_str(), pts)), GST_FLOW_OK);
    GstBuffer* out = gst_harness_pull(m_harness);
    // ASSERT macros need a void function, so a missing output is thrown, which GoogleTest reports
    // as a failure.
    if (!out) throw std::runtime_error("no output buffer");
    GstCaps* caps = OutputCaps();
    Pixels picture = PictureOf(out, caps);
    gst_caps_unref(caps);
    gst_buffer_unref(out);
    return picture;
}

Pixels ElementTest::Push() {
    const int32_t index = m_next++;
    // Scaled from the index rather than added up, so rounding does not gather: frame 3 is at
    // 100000000 ns, where three periods of 33333333 would give 99999999.
    return PushFrame(index, gst_util_uint64_scale(index, GST_SECOND, 30));
}

Pixels ElementTest::PushTimes(int frames) {
    // Each frame's output is pulled, but just the last picture is returned; with no frames it is a
    // default Pixels.
    Pixels last;
    for (int i = 0; i < frames; ++i) last = Push();
    return last;
}

void ElementTest::Set(const char* property, const char* value) {
    gst_util_set_object_arg(G_OBJECT(m_element), property, value);
}

void ElementTest::SendUpstream(GstEvent* event) { ASSERT_TRUE(gst_harness_push_upstream_event(m_harness, event)); }

std::vector<GstMessage*> ElementTest::Drain() {
    while (GstMessage* message = gst_bus_pop(m_bus)) m_waiting.push_back(message);
    // Messages set aside earlier come before the newly popped ones, so the posting order holds.
    // m_waiting is left empty, which lets callers put messages back into it while they loop over
    // the returned list. The caller owns the references.
    return std::exchange(m_waiting, {});
}

std::vector<GstStructure*> ElementTest::TakeElementMessages(const char* name) {
    std::vector<GstStructure*> found;
    for (GstMessage* message : Drain()) {
        const GstStructure* s = gst_message_get_structure(message);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT && s && gst_structure_has_name(s, name)) {
            // The structure belongs to its message, which is released just below, so a copy is
            // kept. m_taken owns the copies: callers may read them until TearDown and must not
            // free them.
            found.push_back(gst_structure_copy(s));
            m_taken.push_back(found.back());
            gst_message_unref(message);
        } else {
            // Kept for a later call, so that looking for element messages does not lose a warning
            // TakeWarnings should count.
            m_waiting.push_back(message);
        }
    }
    return found;
}

int ElementTest::TakeWarnings() {
    int warnings = 0;
    for (GstMessage* message : Drain()) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING) {
            ++warnings;
            // A counted warning is gone: a second call with nothing newly posted returns 0.
            gst_message_unref(message);
        } else {
            m_waiting.push_back(message);
        }
    }
    return warnings;
}

// Returns a new reference for the caller to release, or null while the pad has no caps yet.
GstCaps* ElementTest::OutputCaps() const { return gst_pad_get_current_caps(m_harness->sinkpad); }

}  // namespace zub::test
