// The zubfisheye element in a harness: its caps, its properties, each mode's
// picture of the synthetic camera's room, the engine's thread count, pointer
// events, and circle=auto.
#include <gst/video/navigation.h>
#include <zubfisheye/engine.h>

#include <cmath>
#include <functional>

#include "element_fixture.h"
#include "room_pictures.h"

namespace zub::test {
namespace {

// Pairs a mode's property value with the check its picture must pass.
struct ModeCase {
    const char* mode;
    std::function<void(const Pixels&)> expect;
};
const ModeCase kModes[] = {{"m1", ExpectM1}, {"m2", ExpectM2}, {"m3", ExpectM3}};

// The harness is given no sink caps, so the element picks the output format itself; the whole caps
// are compared, frame rate and pixel shape included.
TEST_F(ElementTest, OutputIsBgrAt650x530UnlessDownstreamAsks) {
    Push();
    GstCaps* caps = OutputCaps();
    ASSERT_NE(caps, nullptr);
    GstCaps* expected =
        gst_caps_from_string("video/x-raw,format=BGR,width=650,height=530,framerate=30/1,pixel-aspect-ratio=1/1");
    EXPECT_TRUE(gst_caps_is_equal(caps, expected)) << gst_caps_to_string(caps);
    gst_caps_unref(expected);
    gst_caps_unref(caps);
}

TEST_F(ElementTest, TheViewerFillsTheSizeDownstreamAsks) {
    gst_harness_set_sink_caps_str(m_harness, "video/x-raw,format=BGR,width=1300,height=1060");
    Set("circle", CircleText(m_camera.Params()).c_str());
    const Pixels p = PushTimes(2);
    ASSERT_EQ(p.width, 1300);
    ASSERT_EQ(p.height, 1060);
    // M1's grid at the width's factor, 1300 / 645, centred between black
    // bands above and below: the lower right view reaches (1293, 1019).
    EXPECT_GT(p.LitShare(1200, 900, 80, 60), 0.9);
    EXPECT_EQ(p.LitShare(1294, 0, 6, 1060), 0.0);
    EXPECT_EQ(p.LitShare(0, 0, 1300, 41), 0.0);
    EXPECT_EQ(p.LitShare(0, 1020, 1300, 40), 0.0);
}

TEST_F(ElementTest, FillStretchesTheLayoutToThePicture) {
    gst_harness_set_sink_caps_str(m_harness, "video/x-raw,format=BGR,width=1300,height=1060");
    Set("circle", CircleText(m_camera.Params()).c_str());
    g_object_set(m_element, "fill", TRUE, nullptr);
    const Pixels p = PushTimes(2);
    // Twice the layouts' 650 x 530 reference: the lower right view reaches (1290, 970).
    EXPECT_GT(p.LitShare(0, 0, 1300, 41), 0.5);
    EXPECT_EQ(p.LitShare(1292, 0, 8, 1060), 0.0);
}

TEST_F(ElementTest, SinkTakesItsSevenFormatsAndFramesTheComponentTakes) {
    struct CapsCase {
        const char* caps;
        bool accepted;
    };
    const CapsCase cases[] = {
        {"video/x-raw,format=BGR,width=1280,height=1024,framerate=30/1", true},
        {"video/x-raw,format=RGB,width=9,height=8,framerate=0/1", true},
        {"video/x-raw,format=BGRx,width=640,height=480,framerate=25/1", true},
        {"video/x-raw,format=I420,width=640,height=480,framerate=25/1", true},
        {"video/x-raw,format=NV12,width=1281,height=1023,framerate=25/1", true},
        {"video/x-raw,format=YUY2,width=640,height=480,framerate=25/1", true},
        {"video/x-raw,format=RGBA,width=640,height=480,framerate=25/1", true},
        {"video/x-raw,format=GRAY8,width=640,height=480,framerate=25/1", false},
        {"video/x-raw,format=RGBx,width=640,height=480,framerate=25/1", false},
        {"video/x-raw,format=RGB,width=7,height=480,framerate=25/1", false},
    };
    GstPad* sink = gst_element_get_static_pad(m_element, "sink");
    for (const CapsCase& c : cases) {
        GstCaps* caps = gst_caps_from_string(c.caps);
        EXPECT_EQ(gst_pad_query_accept_caps(sink, caps), c.accepted) << c.caps;
        gst_caps_unref(caps);
    }
    gst_object_unref(sink);
}

TEST_F(ElementTest, EveryInputLayoutAndOddSizeGivesThePictureOfTheRoom) {
    struct LayoutCase {
        const char* format;
        synth::CameraParams camera;
    };
    synth::CameraParams odd;
    odd.width = 1277;
    odd.height = 1019;
    const LayoutCase cases[] = {{"RGB", {}},  {"BGR", {}},  {"BGRx", {}}, {"RGBA", {}},  {"I420", {}}, {"NV12", {}},
                                {"YUY2", {}}, {"RGB", odd}, {"BGR", odd}, {"I420", odd}, {"YUY2", odd}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.camera.width));
        TearDown();
        SetUp();
        UseInput(c.camera, c.format);
        Set("circle", CircleText(c.camera).c_str());
        Set("mode", "m3");
        ExpectM3(PushTimes(2));
    }
}

TEST_F(ElementTest, EveryOutputFormatShowsTheRoom) {
    for (const char* format : {"BGR", "BGRx", "RGBx", "I420"}) {
        SCOPED_TRACE(format);
        TearDown();
        SetUp();
        gst_harness_set_sink_caps_str(m_harness,
                                      (std::string("video/x-raw,format=") + format + ",width=650,height=530").c_str());
        Set("circle", CircleText(m_camera.Params()).c_str());
        Set("mode", "m3");
        ExpectM3(PushTimes(2));
        GstCaps* caps = OutputCaps();
        EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(caps, 0), "format"), format);
        gst_caps_unref(caps);
    }
}

TEST_F(ElementTest, PropertiesReadBackWhatWasSet) {
    struct PropertyCase {
        const char* name;
        const char* set;
        const char* readBack;
    };
    // A circle or renderer the property cannot take leaves the one before.
    const PropertyCase cases[] = {{"render", "exact", "exact"},
                                  {"render", "fast", "exact"},
                                  {"render", "onepass", "onepass"},
                                  {"mode", "m2", "m2"},
                                  {"mode", "m3", "m3"},
                                  {"circle", "485,597,500", "485,597,500"},
                                  {"circle", "12,34", "485,597,500"},
                                  {"circle", "default", "default"},
                                  {"circle", "1,2,0", "default"},
                                  {"circle", "auto", "auto"},
                                  {"surface", "true", "true"},
                                  {"threads", "3", "3"},
                                  {"mode", "view", "view"},
                                  {"views", "2:pan=30,tilt=50;3:zoom=4", "2:pan=30,tilt=50;3:zoom=4"},
                                  {"views", "2:roll=1", "2:pan=30,tilt=50;3:zoom=4"},
                                  {"views", "", ""}};
    for (const PropertyCase& c : cases) {
        Set(c.name, c.set);
        GValue value = G_VALUE_INIT;
        g_object_get_property(G_OBJECT(m_element), c.name, &value);
        gchar* text = G_VALUE_HOLDS_STRING(&value) ? g_value_dup_string(&value) : gst_value_serialize(&value);
        EXPECT_STREQ(text, c.readBack) << c.name << "=" << c.set;
        g_free(text);
        g_value_unset(&value);
    }
}

// A circle the property cannot take is said on the bus, or on the console
// before the element is in a pipeline, not only in the debug log; the
// threads property goes as far as the engine does.
TEST_F(ElementTest, ABadCircleIsSaidAndTheThreadsStopAtTheEnginesMost) {
    for (const char* bad : {"bogus", "1,2", "0,0,-5"}) Set("circle", bad);
    EXPECT_EQ(TakeWarnings(), 3);
    GstElement* alone = gst_element_factory_make("zubfisheye", nullptr);
    std::vector<std::string> warnings;
    const guint handler = g_log_set_handler(
        nullptr, G_LOG_LEVEL_WARNING,
        [](const gchar*, GLogLevelFlags, const gchar* message, gpointer list) {
            static_cast<std::vector<std::string>*>(list)->push_back(message);
        },
        &warnings);
    for (const char* bad : {"bogus", "0,0,-5"}) gst_util_set_object_arg(G_OBJECT(alone), "circle", bad);
    g_log_remove_handler(nullptr, handler);
    gst_object_unref(alone);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'bogus'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("stays auto"), std::string::npos) << warnings[1];
    const GParamSpecUInt* threads =
        G_PARAM_SPEC_UINT(g_object_class_find_property(G_OBJECT_GET_CLASS(m_element), "threads"));
    EXPECT_EQ(threads->maximum, 64u);
}

// The rows of a rectangle of a picture.
std::vector<uint8_t> Rectangle(const Pixels& p, int x, int y, int width, int height) {
    std::vector<uint8_t> area;
    for (int row = y; row < y + height; ++row) area.insert(area.end(), p.At(x, row), p.At(x + width, row));
    return area;
}

// Aimed where M1's bottom-left view stands at its home (pan 225 degrees,
// tilt 51.375), the top-right view shows what it shows; the aim holds
// through a mode change and back, and a view the mode has not is said.
TEST_F(ElementTest, ViewsAreAimedWheneverPlaced) {
    gst_harness_set_sink_caps_str(m_harness, "video/x-raw,format=BGR,width=646,height=486");
    Set("circle", CircleText(m_camera.Params()).c_str());
    Set("views", "2:pan=225,tilt=51.375");
    const auto aimed = [](const Pixels& p) { return Rectangle(p, 325, 0, 320, 240) == Rectangle(p, 0, 245, 320, 240); };
    EXPECT_TRUE(aimed(Push()));
    Set("mode", "m3");
    Push();
    Set("mode", "m1");
    EXPECT_TRUE(aimed(Push()));
    EXPECT_EQ(TakeWarnings(), 0);
    Set("views", "4:zoom=2 5:pan=1");
    Push();
    EXPECT_EQ(TakeWarnings(), 1);
}

// Sets the mode before any frame has been pushed, unlike the test below, which changes it on a
// running element.
TEST_F(ElementTest, EachModeShowsTheRoomAtItsAzimuths) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        Set("circle", CircleText(m_camera.Params()).c_str());
        Set("mode", c.mode);
        // The first output frame already shows the mode.
        c.expect(Push());
    }
}

TEST_F(ElementTest, AModeChangeWhilePlayingShowsAtTheNextFrame) {
    Set("circle", CircleText(m_camera.Params()).c_str());
    ExpectM1(PushTimes(3));
    // Starting from m1, the order m3, m2, m1 makes each step a real change and ends with a return
    // to a mode shown before.
    for (const ModeCase& c : {kModes[2], kModes[1], kModes[0]}) {
        SCOPED_TRACE(c.mode);
        Set("mode", c.mode);
        c.expect(Push());
    }
}

TEST_F(ElementTest, ACircleChangeWhilePlayingShowsAtTheNextFrame) {
    Set("mode", "m3");
    // A circle a quarter radius off to the side puts other walls in the halves.
    synth::CameraParams wrong = m_camera.Params();
    wrong.centreCol += wrong.radius / 4;
    Set("circle", CircleText(wrong).c_str());
    const Pixels before = PushTimes(3);
    int off = 0;
    for (int band = 0; band < 4; ++band)
        off += HueDistance(MeanHue(before.Hues(band * 160 + 40, 0, 80, 240)), band * 45 + 22.5) > 20;
    ASSERT_GT(off, 0);
    Set("circle", CircleText(m_camera.Params()).c_str());
    ExpectM3(Push());
}

TEST_F(ElementTest, SurfaceDrawingShowsTheSamePicture) {
    Set("circle", CircleText(m_camera.Params()).c_str());
    Set("mode", "m3");
    // M3 has no AutoPan: the same frame gives the same picture.
    PushFrame(0, 0);
    // Each push is one period later than the last, as a frame at an unchanged time would not be
    // taken by the viewer. This is the picture to match, drawn before surface is turned on.
    const Pixels bitmap = PushFrame(0, GST_SECOND / 30);
    Set("surface", "true");
    const Pixels surface = PushFrame(0, 2 * GST_SECOND / 30);
    ExpectM3(surface);
    // Byte for byte, as both ways of drawing are given the same frame; ExpectM3 alone would let
    // small differences through.
    EXPECT_EQ(surface.rgb, bitmap.rgb);
}

TEST_F(ElementTest, RenderIsOnePassUntilSet) {
    GValue value = G_VALUE_INIT;
    g_object_get_property(G_OBJECT(m_element), "render", &value);
    gchar* text = gst_value_serialize(&value);
    EXPECT_STREQ(text, "onepass");
    g_free(text);
    g_value_unset(&value);
}

TEST_F(ElementTest, ARendererChangeWhilePlayingShowsTheRoomAtTheNextFrame) {
    Set("circle", CircleText(m_camera.Params()).c_str());
    Set("mode", "m3");
    ExpectM3(PushTimes(2));
    for (const char* renderer : {"exact", "onepass"}) {
        SCOPED_TRACE(renderer);
        Set("render", renderer);
        ExpectM3(Push());
    }
}

// Pushes four different camera frames but only three different times, so a change in the picture
// can be put down to the clock and not to the arrival of a buffer.
TEST_F(ElementTest, TheBuffersTimestampsRunTheViewersClock) {
    Set("circle", CircleText(m_camera.Params()).c_str());
    const GstClockTime period = GST_SECOND / 30;
    PushFrame(0, 0);
    const Pixels shown = PushFrame(1, period);
    // No time passes: the viewer does not take the new frame, whose ball has moved on.
    EXPECT_EQ(PushFrame(2, period).rgb, shown.rgb);
    // One period later than the buffer before, so the viewer moves on and the ball shows
    // elsewhere.
    EXPECT_NE(PushFrame(3, 2 * period).rgb, shown.rgb);
}

// Gives the two elements different modes and pushes to them in turn, so that a mode shared between
// them would show in one of the pictures.
TEST_F(ElementTest, TwoElementsInOneProcessShowTheirOwnModes) {
    // A second element beside the harness's own, each with its viewer.
    GstHarness* second = gst_harness_new("zubfisheye");
    GstElement* element = gst_harness_find_element(second, "zubfisheye");
    gst_util_set_object_arg(G_OBJECT(element), "mode", "m3");
    gst_util_set_object_arg(G_OBJECT(element), "circle", CircleText(m_camera.Params()).c_str());
    // Finding the element returned a reference of its own; the harness keeps the element alive
    // from here.
    gst_object_unref(element);
    // These caps have to match what CameraBuffer makes from m_camera below, which is used for both
    // elements.
    gst_harness_set_src_caps_str(second, "video/x-raw,format=RGB,width=1280,height=1024,framerate=30/1");
    Set("circle", CircleText(m_camera.Params()).c_str());
    Set("mode", "m2");
    // The fixture's own counter starts at 0 too, so both elements get the same frame at the same
    // time in each round.
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectM2(Push());
        ASSERT_EQ(gst_harness_push(second, CameraBuffer(m_camera, i, "RGB", gst_util_uint64_scale(i, GST_SECOND, 30))),
                  GST_FLOW_OK);
        GstBuffer* out = gst_harness_pull(second);
        ASSERT_NE(out, nullptr);
        GstCaps* caps = gst_pad_get_current_caps(second->sinkpad);
        ExpectM3(PictureOf(out, caps));
        gst_caps_unref(caps);
        gst_buffer_unref(out);
    }
    gst_harness_teardown(second);
}

// ---- The engine's thread count ------------------------------------------------

// The engine's count is one for the process: each case gives the default
// back.
class ThreadsTest : public ElementTest {
protected:
    void TearDown() override {
        ElementTest::TearDown();
        SetEngineThreads(0);
    }
};

TEST_F(ThreadsTest, AChangeWhilePlayingRunsTheEngineAtItFromTheNextFrame) {
    SetEngineThreads(0);
    const int defaultCount = EngineThreads();
    Set("circle", CircleText(m_camera.Params()).c_str());
    // M3 has no AutoPan: a frame gives the same picture whenever it comes.
    Set("mode", "m3");
    Set("threads", "1");
    std::vector<Pixels> single;
    for (int32_t i = 0; i < 4; ++i) single.push_back(Push());
    ExpectM3(single.back());
    EXPECT_EQ(EngineThreads(), 1);
    int before = 1;
    for (int32_t i = 0; i < 4; ++i) {
        const int count = i % 2 ? 1 : 4;
        SCOPED_TRACE("frame " + std::to_string(i) + " on " + std::to_string(count) + " threads");
        Set("threads", std::to_string(count).c_str());
        EXPECT_EQ(EngineThreads(), before);
        const Pixels shown = PushFrame(i, gst_util_uint64_scale(m_next++, GST_SECOND, 30));
        EXPECT_EQ(EngineThreads(), count);
        EXPECT_TRUE(shown.rgb == single[i].rgb);
        before = count;
    }
    Set("threads", "0");
    Push();
    EXPECT_EQ(EngineThreads(), defaultCount);
}

// Only a count set on an element reaches the engine, at that element's next
// frame, even when it is the one it was given before.
TEST_F(ThreadsTest, TheLastCountSetOnAnyElementWins) {
    GstHarness* second = gst_harness_new("zubfisheye");
    gst_harness_set_src_caps_str(second, "video/x-raw,format=RGB,width=1280,height=1024,framerate=30/1");
    GstElement* element = gst_harness_find_element(second, "zubfisheye");
    gst_util_set_object_arg(G_OBJECT(element), "circle", CircleText(m_camera.Params()).c_str());
    const auto pushSecond = [&] {
        ASSERT_EQ(gst_harness_push(second, CameraBuffer(m_camera, 0, "RGB", 0)), GST_FLOW_OK);
        gst_buffer_unref(gst_harness_pull(second));
    };
    Set("circle", CircleText(m_camera.Params()).c_str());
    SetEngineThreads(5);
    Push();
    EXPECT_EQ(EngineThreads(), 5) << "threads never set";
    Set("threads", "2");
    gst_util_set_object_arg(G_OBJECT(element), "threads", "3");
    Push();
    EXPECT_EQ(EngineThreads(), 2);
    pushSecond();
    EXPECT_EQ(EngineThreads(), 3);
    Push();
    EXPECT_EQ(EngineThreads(), 3) << "nothing set since";
    Set("threads", "2");
    Push();
    EXPECT_EQ(EngineThreads(), 2) << "the same count set again";
    gst_object_unref(element);
    gst_harness_teardown(second);
}

// ---- Pointer events from the video window ------------------------------------

class PointerTest : public ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        Set("circle", CircleText(m_camera.Params()).c_str());
        PushTimes(2);
        // The views' drag offsets outlive a viewer in this process, and the
        // first drag of a new one takes them up: a drag there and back puts
        // view 1 where they say before anything is measured.
        Drag(400, 100, 1, 0);
        Drag(400, 100, -1, 0);
    }
    void Move(double x, double y) {
        SendUpstream(gst_navigation_event_new_mouse_move(x, y, GST_NAVIGATION_MODIFIER_NONE));
    }
    // Buttons count as in X11: 1 is the left, 3 the right, 4 and 5 the wheel.
    void Button(bool press, int button, double x, double y) {
        SendUpstream(press ? gst_navigation_event_new_mouse_button_press(button, x, y, GST_NAVIGATION_MODIFIER_NONE)
                           : gst_navigation_event_new_mouse_button_release(button, x, y, GST_NAVIGATION_MODIFIER_NONE));
    }
    // Moves to the start before pressing, so the press has no distance to cover, and moves to the
    // end before releasing, so the whole way is covered with the button held.
    void Drag(double x, double y, double dx, double dy) {
        Move(x, y);
        Button(true, 1, x, y);
        Move(x + dx, y + dy);
        Button(false, 1, x + dx, y + dy);
    }
    // The spread of azimuths across view 1, left edge to right edge.
    double View1Spread(const Pixels& p) {
        // Compares two strips 10 columns wide, 335 to 344 and 625 to 634. The hue follows the
        // azimuth, so zooming in brings the two closer.
        return HueDistance(HueIn(p, {325 + 10, 20, 10, 100}), HueIn(p, {325 + 300, 20, 10, 100}));
    }
};

// A pixel of drag is one of the 640 steps of a turn; turns are measured from
// where view 1 starts.
constexpr double kDegreesPerPixel = 360.0 / 640;

// The drags add up, so an error in one carries into the next check: 80 pixels turn the view by 45
// degrees, -200 by -112.5 and 30 by 16.875. The angle expected is not wrapped to one turn here.
TEST_F(PointerTest, ADragAcrossViewOneTurnsIt) {
    double expected = HueIn(Push(), kView1Ray);
    for (const int dx : {80, -200, 30}) {
        Drag(400, 100, dx, 0);
        expected += dx * kDegreesPerPixel;
        EXPECT_LT(HueDistance(HueIn(Push(), kView1Ray), expected), 3) << dx;
    }
}

TEST_F(PointerTest, PointsBeyondThePictureAreHeldToItsEdge) {
    const double start = HueIn(Push(), kView1Ray);
    // A drag to far beyond the right edge ends at column 649.
    Drag(400, 100, 5000, 0);
    // From column 400 to 649 are 249 pixels, about 140 degrees; the 3 degrees allow for measuring
    // a hue.
    EXPECT_LT(HueDistance(HueIn(Push(), kView1Ray), start + (649 - 400) * kDegreesPerPixel), 3);
}

TEST_F(PointerTest, TheWheelZoomsTheViewPressedLast) {
    // A scroll event, or the button X11 gives the wheel.
    for (const bool asButton : {false, true}) {
        SCOPED_TRACE(asButton ? "button 4" : "scroll");
        // Starts afresh for the second way of turning the wheel, which would otherwise begin with
        // the view already zoomed in.
        TearDown();
        SetUp();
        // A press and release without a move chooses the view that the wheel is to act on and does
        // not turn it.
        Button(true, 1, 400, 100);
        Button(false, 1, 400, 100);
        const double wide = View1Spread(Push());
        for (int step = 0; step < 10; ++step) {
            if (asButton) {
                // The press alone is one wheel step, so no release is sent.
                Button(true, 4, 400, 100);
            } else {
                SendUpstream(gst_navigation_event_new_mouse_scroll(400, 100, 0, 1, GST_NAVIGATION_MODIFIER_NONE));
            }
        }
        // Ten steps must narrow the view by more than a fifth.
        EXPECT_LT(View1Spread(Push()), wide * 0.8);
    }
}

TEST_F(PointerTest, TheRightButtonLeavesTheViewsAlone) {
    Set("mode", "m3");
    // Camera frame 0 both times, at times well after the frames of SetUp, so the clock moves while
    // the room stays the same; a difference could then come just from the button.
    const Pixels before = PushFrame(0, 10 * GST_SECOND);
    Button(true, 3, 300, 100);
    Button(false, 3, 300, 100);
    EXPECT_EQ(PushFrame(0, 11 * GST_SECOND).rgb, before.rgb);
}

// ---- circle=auto ---------------------------------------------------------------

TEST_F(ElementTest, AutoFindsTheCircleInTheFirstFrameAndPostsIt) {
    struct AutoCase {
        int width, height, row, col, radius;
    };
    const AutoCase cases[] = {{1280, 1024, 485, 597, 500}, {960, 720, 350, 470, 330}};
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.width);
        TearDown();
        SetUp();
        synth::CameraParams params;
        params.width = c.width;
        params.height = c.height;
        params.centreRow = c.row;
        params.centreCol = c.col;
        params.radius = c.radius;
        UseInput(params);
        Set("mode", "m3");
        ExpectM3(Push());
        const std::vector<GstStructure*> messages = TakeElementMessages("zubfisheye-circle");
        ASSERT_EQ(messages.size(), 1u);
        const GstStructure* found = messages[0];
        int row = 0, col = 0, radius = 0;
        ASSERT_TRUE(gst_structure_get(found, "row", G_TYPE_INT, &row, "col", G_TYPE_INT, &col, "radius", G_TYPE_INT,
                                      &radius, nullptr));
        EXPECT_NEAR(row, c.row, 2);
        EXPECT_NEAR(col, c.col, 2);
        EXPECT_NEAR(radius, c.radius, 2);
        EXPECT_EQ(gst_structure_get_string(found, "circle"),
                  std::to_string(row) + "," + std::to_string(col) + "," + std::to_string(radius));
        // Found once: later frames post nothing.
        Push();
        EXPECT_TRUE(TakeElementMessages("zubfisheye-circle").empty());
        EXPECT_EQ(TakeWarnings(), 0);
    }
}

TEST_F(ElementTest, AutoWithoutACircleWarnsAndShowsTheComponentsOwn) {
    // Set on the harness directly, since the frame below does not come from m_camera.
    gst_harness_set_src_caps_str(m_harness, "video/x-raw,format=RGB,width=320,height=240,framerate=30/1");
    // A flat grey frame has no circle.
    std::vector<uint8_t> grey(320 * 240 * 3, 128);
    // Rows of 320 RGB pixels are 960 bytes, a multiple of 4, so the packed bytes need no padding.
    GstBuffer* in = gst_buffer_new_memdup(grey.data(), grey.size());
    GST_BUFFER_PTS(in) = 0;
    ASSERT_EQ(gst_harness_push(m_harness, in), GST_FLOW_OK);
    GstBuffer* out = gst_harness_pull(m_harness);
    ASSERT_NE(out, nullptr);
    gst_buffer_unref(out);
    // Taking element messages puts the warning back for the count that follows.
    EXPECT_TRUE(TakeElementMessages("zubfisheye-circle").empty());
    EXPECT_EQ(TakeWarnings(), 1);
}

}  // namespace
}  // namespace zub::test
