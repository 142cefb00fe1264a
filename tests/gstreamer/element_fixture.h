// One zubfisheye element in a test harness, fed with the synthetic camera's
// frames at 30 frames a second; its output read back as a picture.
#ifndef ZUB_TESTS_GST_ELEMENT_FIXTURE_H
#define ZUB_TESTS_GST_ELEMENT_FIXTURE_H

#include <gst/check/gstharness.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>
#include <synthcam/synthetic_camera.h>

#include <string>
#include <vector>

#include "component/pixels.h"

namespace zub::test {

// The synthetic camera's true circle as the circle property takes it.
inline std::string CircleText(const synth::CameraParams& p) {
    return std::to_string(p.centreRow) + "," + std::to_string(p.centreCol) + "," + std::to_string(p.radius);
}

// A camera frame in one of the input formats (RGB, BGR, BGRx, RGBA, I420,
// NV12, YUY2), rows top-down on 4-byte boundaries, stamped with its time at 30
// frames a second.
GstBuffer* CameraBuffer(const synth::SyntheticCamera& camera, int32_t index, const char* format, GstClockTime pts);

// The picture of a buffer of raw video of those caps, as red, green, blue.
Pixels PictureOf(GstBuffer* buffer, GstCaps* caps);

class ElementTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The camera and the layout frames are given to the element in.
    void UseInput(const synth::CameraParams& params, const char* format = "RGB");
    // Pushes the camera's next frame (or the given one) at its time and
    // returns the element's output as a picture.
    Pixels Push();
    Pixels PushFrame(int32_t index, GstClockTime pts);
    Pixels PushTimes(int frames);
    void Set(const char* property, const char* value);
    void SendUpstream(GstEvent* event);
    // The element messages of that name posted so far and not yet taken.
    std::vector<GstStructure*> TakeElementMessages(const char* name);
    // The number of warnings posted so far and not yet taken.
    int TakeWarnings();
    GstCaps* OutputCaps() const;

    GstHarness* m_harness = nullptr;
    GstBus* m_bus = nullptr;
    GstElement* m_element = nullptr;
    synth::SyntheticCamera m_camera;
    std::string m_format = "RGB";
    int32_t m_next = 0;
    std::vector<GstMessage*> Drain();
    std::vector<GstMessage*> m_waiting;
    std::vector<GstStructure*> m_taken;
};

}  // namespace zub::test

#endif
