// zubfisheye before a real video window: ximagesink on an X display, the
// pointer driven by xdotool. Run on a virtual display (xvfb-run).
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/video/navigation.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "element_fixture.h"
#include "room_pictures.h"

namespace zub::test {
namespace {

constexpr const char* kTitle = "zubfisheye-window-test";
// However long the window system takes, a missing event fails the test only
// after this.
constexpr auto kPatience = std::chrono::seconds(30);

// What a command prints, empty when it fails.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        if (pclose(pipe) != 0) out.clear();
    }
    return out;
}

// The navigation events that reach the element, in order.
class EventLog {
public:
    static GstPadProbeReturn Probe(GstPad*, GstPadProbeInfo* info, gpointer self) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_NAVIGATION) static_cast<EventLog*>(self)->Add(event);
        return GST_PAD_PROBE_OK;
    }
    // Waits for the next event of that type, dropping others; false when none comes.
    bool WaitFor(GstNavigationEventType type) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            while (!m_events.empty()) {
                const GstNavigationEventType next = m_events.front();
                m_events.pop_front();
                if (next == type) return true;
            }
            if (m_arrived.wait_until(lock, deadline) == std::cv_status::timeout && m_events.empty()) return false;
        }
    }

private:
    void Add(GstEvent* event) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(gst_navigation_event_get_type(event));
        m_arrived.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<GstNavigationEventType> m_events;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_set_application_name(kTitle);
        const synth::CameraParams& p = m_camera.Params();
        // The window shows the element's 650 x 530 picture at twice its size:
        // the sink and the scaler between hand the element points of its own
        // picture.
        const std::string description =
            "appsrc name=src format=time caps=video/x-raw,format=RGB,width=" + std::to_string(p.width) +
            ",height=" + std::to_string(p.height) +
            ",framerate=30/1 ! zubfisheye name=fisheye circle=" + CircleText(p) +
            " ! video/x-raw,width=650,height=530 ! tee name=t ! queue ! videoconvert ! videoscale ! "
            "video/x-raw,width=1300,height=1060 ! "
            "ximagesink sync=false t. ! queue ! appsink name=out sync=false";
        GError* error = nullptr;
        m_pipeline = gst_parse_launch(description.c_str(), &error);
        ASSERT_NE(m_pipeline, nullptr) << (error ? error->message : "");
        m_src = gst_bin_get_by_name(GST_BIN(m_pipeline), "src");
        m_out = gst_bin_get_by_name(GST_BIN(m_pipeline), "out");
        GstElement* fisheye = gst_bin_get_by_name(GST_BIN(m_pipeline), "fisheye");
        GstPad* pad = gst_element_get_static_pad(fisheye, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, EventLog::Probe, &m_events, nullptr);
        gst_object_unref(pad);
        gst_object_unref(fisheye);
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }
    void TearDown() override {
        if (!m_pipeline) return;
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_src);
        gst_object_unref(m_out);
        gst_object_unref(m_pipeline);
    }
    Pixels Push() {
        const GstClockTime pts = gst_util_uint64_scale(m_next, GST_SECOND, 30);
        EXPECT_EQ(gst_app_src_push_buffer(GST_APP_SRC(m_src), CameraBuffer(m_camera, m_next++, "RGB", pts)),
                  GST_FLOW_OK);
        GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(m_out));
        if (!sample) throw std::runtime_error("no picture");
        Pixels p = PictureOf(gst_sample_get_buffer(sample), gst_sample_get_caps(sample));
        gst_sample_unref(sample);
        return p;
    }

    synth::SyntheticCamera m_camera;
    int32_t m_next = 0;
    GstElement* m_pipeline = nullptr;
    GstElement* m_src = nullptr;
    GstElement* m_out = nullptr;
    EventLog m_events;
};

TEST_F(WindowTest, ADragInTheWindowTurnsAView) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    const double start = HueIn(Push(), kView1Ray);
    Push();
    const std::string window = Output("timeout 30 xdotool search --sync --name '^" + std::string(kTitle) + "$'");
    ASSERT_FALSE(window.empty()) << "no video window";
    const std::string id = window.substr(0, window.find('\n'));

    // One step at a time, each seen at the element before the next: the
    // sink reports the pointer's moves before the buttons it read with them.
    struct Step {
        std::string xdotool;
        GstNavigationEventType seen;
    };
    // View 1 from window (800, 200) to (960, 200): 80 pixels of the picture.
    const Step steps[] = {{"mousemove --window " + id + " 800 200", GST_NAVIGATION_EVENT_MOUSE_MOVE},
                          {"mousedown 1", GST_NAVIGATION_EVENT_MOUSE_BUTTON_PRESS},
                          {"mousemove --window " + id + " 960 200", GST_NAVIGATION_EVENT_MOUSE_MOVE},
                          {"mouseup 1", GST_NAVIGATION_EVENT_MOUSE_BUTTON_RELEASE}};
    for (const Step& step : steps) {
        ASSERT_EQ(std::system(("xdotool " + step.xdotool).c_str()), 0) << step.xdotool;
        ASSERT_TRUE(m_events.WaitFor(step.seen)) << step.xdotool;
    }
    EXPECT_LT(HueDistance(HueIn(Push(), kView1Ray), start + 80 * 360.0 / 640), 3);
}

}  // namespace
}  // namespace zub::test
