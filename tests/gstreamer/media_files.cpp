/*
 * Writes camera frames to a file and reads a file back by running pipelines described as text.
 * Pipeline owns the running graph and turns a failure to build or run it into an exception.
 * Writing feeds buffers into an appsrc, ends the stream and waits; reading pulls samples until
 * none is left and then waits in the same way, which is where an error comes out.
 */
#include "media_files.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <stdexcept>

#include "element_fixture.h"

namespace zub::test {
namespace {

// Runs a pipeline to its end; throws on an error.
class Pipeline {
public:
    explicit Pipeline(const std::string& description) {
        GError* error = nullptr;
        m_pipeline = gst_parse_launch(description.c_str(), &error);
        if (!m_pipeline) {
            const std::string message = error ? error->message : "unknown";
            g_clear_error(&error);
            throw std::runtime_error("pipeline '" + description + "': " + message);
        }
    }
    ~Pipeline() {
        // An element must be brought to the NULL state before its last reference goes; this also
        // covers leaving by an exception.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // The pointer is borrowed: it is good for as long as this Pipeline lives and must not be
    // released by the caller.
    GstElement* Get(const char* name) const {
        GstElement* element = gst_bin_get_by_name(GST_BIN(m_pipeline), name);
        gst_object_unref(element);  // the pipeline keeps it
        return element;
    }
    void Play() { gst_element_set_state(m_pipeline, GST_STATE_PLAYING); }
    // Blocks with no time limit, so the pipeline must be playing and its stream must come to an
    // end or fail.
    void WaitForEnd() {
        GstBus* bus = gst_element_get_bus(m_pipeline);
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        const bool failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        std::string text;
        if (failed) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            text = error->message;
            g_clear_error(&error);
        }
        gst_message_unref(message);
        // Thrown last, when the message has been released and the text copied.
        if (failed) throw std::runtime_error(text);
    }

private:
    GstElement* m_pipeline;
};

}  // namespace

void WriteCameraVideo(const synth::SyntheticCamera& camera, int frames, const std::string& path) {
    const synth::CameraParams& p = camera.Params();
    Pipeline pipeline("appsrc name=src format=time caps=video/x-raw,format=RGB,width=" + std::to_string(p.width) +
                      ",height=" + std::to_string(p.height) +
                      ",framerate=30/1 ! videoconvert ! avenc_ffv1 ! matroskamux ! filesink location=" + path);
    GstAppSrc* src = GST_APP_SRC(pipeline.Get("src"));
    pipeline.Play();
    // Each push hands the buffer over to the appsrc, whether it is taken or not.
    for (int i = 0; i < frames; ++i)
        if (gst_app_src_push_buffer(src, CameraBuffer(camera, i, "RGB", gst_util_uint64_scale(i, GST_SECOND, 30))) !=
            GST_FLOW_OK)
            throw std::runtime_error("cannot push a frame");
    // Without this the pipeline would wait for more frames and WaitForEnd would not return; it
    // also lets the muxer complete the file.
    gst_app_src_end_of_stream(src);
    pipeline.WaitForEnd();
}

std::vector<Pixels> ReadVideo(const std::string& path) {
    // With sync=false frames come as fast as they are decoded, not at their playing times.
    Pipeline pipeline("filesrc location=" + path +
                      " ! decodebin ! videoconvert ! video/x-raw,format=RGB ! appsink name=out sync=false");
    GstAppSink* sink = GST_APP_SINK(pipeline.Get("out"));
    pipeline.Play();
    std::vector<Pixels> pictures;
    // Null comes at the end of the stream but also after an error, so the loop alone cannot tell a
    // whole file from a broken one.
    while (GstSample* sample = gst_app_sink_pull_sample(sink)) {
        // Buffer and caps belong to the sample, so the picture is copied out before the sample is
        // released.
        pictures.push_back(PictureOf(gst_sample_get_buffer(sample), gst_sample_get_caps(sample)));
        gst_sample_unref(sample);
    }
    // The end was posted on the bus and is still there to be taken; an error throws here and no
    // short list is returned.
    pipeline.WaitForEnd();
    return pictures;
}

}  // namespace zub::test
