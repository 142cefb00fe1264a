// The element's parts that need no pipeline: the circle property's text, the
// clock the timestamps drive, the pointer's messages and the frame layouts.
#include <gtest/gtest.h>

#include <vector>

#include "frame_clock.h"
#include "frame_layout.h"
#include "pointer.h"
#include "settings.h"

namespace zub::gst {
namespace {

// The text must match exactly: "Auto" and a space after a comma are refused. The centre may lie
// outside the picture, so -20 is accepted, but the radius must be above zero. 99999999999 does not
// fit a 32-bit int and yields no value rather than a wrapped one.
TEST(CircleText, ParsesAutoDefaultAndThreeNumbers) {
    struct Case {
        const char* text;
        std::optional<CircleChoice> parsed;
    };
    const Case cases[] = {
        {"auto", CircleChoice{CircleChoice::kAuto}},
        {"default", CircleChoice{CircleChoice::kComponent}},
        {"485,597,500", CircleChoice{CircleChoice::kGiven, 485, 597, 500}},
        {"-20,1300,9", CircleChoice{CircleChoice::kGiven, -20, 1300, 9}},
        {"", std::nullopt},
        {"Auto", std::nullopt},
        {"485,597", std::nullopt},
        {"485,597,500,1", std::nullopt},
        {"485,597,0", std::nullopt},
        {"485,597,-5", std::nullopt},
        {"485, 597, 500", std::nullopt},
        {"a,b,c", std::nullopt},
        {"485,,500", std::nullopt},
        {"99999999999,1,1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCircle(c.text), c.parsed) << c.text;
        // Formatting starts from the expected value, not from the parse result, so the two
        // directions are checked independently. Refused texts have nothing to format.
        if (c.parsed) {
            EXPECT_EQ(FormatCircle(*c.parsed), c.text);
        }
    }
}

TEST(FrameClockSteps, FollowTheTimestamps) {
    constexpr uint64_t ms = 1000000;
    // Timestamp and duration are in nanoseconds, either may be missing, and the expected step is
    // in whole milliseconds.
    struct Buffer {
        std::optional<uint64_t> timestamp, duration;
        int step;
    };
    struct Case {
        const char* name;
        std::vector<Buffer> buffers;
    };
    // At 30 frames a second the time since the first buffer is 33.3, 66.7 and 100 ms. Its whole
    // parts 33, 66 and 100 give steps of 33, 33 and 34, so rounding never adds up to drift. A
    // buffer without a time leaves the last timestamp alone: after 0 and an untimed 50 ms buffer,
    // 10 ms still counts 10. After a jump the clock goes on from the new time, so the part above
    // one second is dropped and not paid out later.
    const Case cases[] = {
        {"30 frames a second carry their thirds of a millisecond",
         {{0, {}, 33}, {33333333, {}, 33}, {66666666, {}, 33}, {100000000, {}, 34}}},
        {"the first buffer counts one period wherever it starts", {{5000 * ms, {}, 33}, {5040 * ms, {}, 40}}},
        {"a buffer without a time counts its duration or one period",
         {{{}, 20 * ms, 20}, {{}, {}, 33}, {0, {}, 33}, {{}, 50 * ms, 50}, {10 * ms, {}, 10}}},
        {"time going back counts nothing and starts from there",
         {{100 * ms, {}, 33}, {40 * ms, {}, 0}, {80 * ms, {}, 40}}},
        {"a jump counts one second at most", {{0, {}, 33}, {3600000 * ms, {}, 1000}, {3600001 * ms, {}, 1}}},
        {"equal times count nothing", {{0, {}, 33}, {0, {}, 0}}},
    };
    for (const Case& c : cases) {
        // Each case needs a clock of its own, because a step depends on the buffers before it.
        FrameClock clock;
        for (std::size_t i = 0; i < c.buffers.size(); ++i)
            EXPECT_EQ(clock.Step(c.buffers[i].timestamp, c.buffers[i].duration), c.buffers[i].step)
                << c.name << ", buffer " << i;
    }
}

TEST(FrameClockSteps, RestartCountsTheNextBufferAsTheFirst) {
    FrameClock clock;
    clock.Step(0, {});
    clock.Step(16666666, {});
    clock.Restart();
    // Without the restart this step would be the gap from 16.7 to 900 ms, about 883.
    EXPECT_EQ(clock.Step(900000000, {}), FrameClock::kFramePeriodMs);
    EXPECT_EQ(clock.Step(940000000, {}), 40);
}

// These helpers build the expected messages. The button flag tells the state after the event, so a
// press carries it and a release does not.
MouseMessage Move(int x, int y, bool left) { return {kWmMouseMove, left ? kMkLButton : 0, PackPoint(x, y)}; }
MouseMessage Down(int x, int y) { return {kWmLButtonDown, kMkLButton, PackPoint(x, y)}; }
MouseMessage Up(int x, int y) { return {kWmLButtonUp, 0, PackPoint(x, y)}; }
// The point is left at 0 here; the test fills in lParam itself.
MouseMessage Wheel(int delta, bool left) { return {kWmMouseWheel, PackWheel(delta, left ? kMkLButton : 0), 0}; }

// The button comes after the point here, unlike in PointerEvent's own order, so that moves can
// leave it out.
PointerEvent Pointer(PointerEvent::Kind kind, double x, double y, int button = 0, double scroll = 0) {
    return {kind, button, x, y, scroll};
}

TEST(PointerMessages, LeftButtonAndWheelOnly) {
    using K = PointerEvent;
    struct Step {
        PointerEvent event;
        std::vector<MouseMessage> messages;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // One wheel notch is 120, positive for up. The second message expects the left button held,
    // since its step follows a press.
    MouseMessage wheelUpAt = Wheel(120, false), wheelDownAt = Wheel(-120, true);
    wheelUpAt.lParam = PackPoint(10, 20);
    wheelDownAt.lParam = PackPoint(30, 20);
    // Fractions are cut off: 30.7, 20.2 becomes 30, 20, so the release at 30, 20 needs no extra
    // move. The wheel sends no move first, even as the very first event, so the press at 30, 20
    // after it still does. A release of button 5 and a scroll of 0.001 send nothing, so a notch
    // from X11 counts once. Points are held to 0..649 and 0..529, the last pixels of a 650 x 530
    // picture.
    const Case cases[] = {
        {"a drag: moves with the button held between press and release",
         {{Pointer(K::kMove, 10, 20), {Move(10, 20, false)}},
          {Pointer(K::kPress, 10, 20, 1), {Down(10, 20)}},
          {Pointer(K::kMove, 30.7, 20.2), {Move(30, 20, true)}},
          {Pointer(K::kRelease, 30, 20, 1), {Up(30, 20)}},
          {Pointer(K::kMove, 31, 20), {Move(31, 20, false)}}}},
        {"a press or release away from the last move moves there first",
         {{Pointer(K::kPress, 5, 6, 1), {Move(5, 6, false), Down(5, 6)}},
          {Pointer(K::kRelease, 50, 6, 1), {Move(50, 6, true), Up(50, 6)}}}},
        {"the wheel: scrolls and X11's buttons 4 and 5, with the button state",
         {{Pointer(K::kScroll, 10, 20, 0, 1.0), {wheelUpAt}},
          {Pointer(K::kPress, 30, 20, 1), {Move(30, 20, false), Down(30, 20)}},
          {Pointer(K::kPress, 30, 20, 5), {wheelDownAt}},
          {Pointer(K::kRelease, 30, 20, 5), {}},
          {Pointer(K::kScroll, 30, 20, 0, 0.001), {}}}},
        {"the right and middle buttons reach nothing",
         {{Pointer(K::kPress, 10, 20, 3), {}},
          {Pointer(K::kRelease, 10, 20, 3), {}},
          {Pointer(K::kPress, 10, 20, 2), {}},
          {Pointer(K::kMove, 10, 20), {Move(10, 20, false)}}}},
        {"points are held to the picture",
         {{Pointer(K::kMove, -4, 700), {Move(0, 529, false)}}, {Pointer(K::kMove, 1e9, -1e9), {Move(649, 0, false)}}}},
    };
    for (const Case& c : cases) {
        // The held button and the last point carry over from step to step, so the steps run in
        // order on one translator and each case starts with a new one.
        PointerTranslator translator;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(translator.Translate(c.steps[i].event, {650, 530}), c.steps[i].messages)
                << c.name << ", step " << i;
    }
}

TEST(PointerMessages, ResetForgetsTheButtonAndThePoint) {
    PointerTranslator translator;
    translator.Translate(Pointer(PointerEvent::kPress, 10, 20, 1), {650, 530});
    translator.Reset();
    const std::vector<MouseMessage> expected = {Move(10, 20, false), Down(10, 20)};
    // The press before the reset was never released, yet this move must not carry the button flag.
    EXPECT_EQ(translator.Translate(Pointer(PointerEvent::kMove, 10, 20), {650, 530}),
              std::vector<MouseMessage>{Move(10, 20, false)});
    // The move above left the point at 10, 20. Only a second reset makes the press there send its
    // move again.
    translator.Reset();
    EXPECT_EQ(translator.Translate(Pointer(PointerEvent::kPress, 10, 20, 1), {650, 530}), expected);
}

TEST(FrameLayouts, HostFrameIsBottomUpBgrFromEveryLayout) {
    // A 2 x 2 picture: red, green / blue, white, rows padded to 8 or 12 bytes.
    const uint8_t xx = 0xEE;
    struct Case {
        PixelLayout layout;
        int stride;
        std::vector<uint8_t> image;
    };
    const Case cases[] = {
        {PixelLayout::kRgb, 8, {255, 0, 0, 0, 255, 0, xx, xx, 0, 0, 255, 255, 255, 255, xx, xx}},
        {PixelLayout::kBgr, 8, {0, 0, 255, 0, 255, 0, xx, xx, 255, 0, 0, 255, 255, 255, xx, xx}},
        {PixelLayout::kBgrx, 12, {0,   0, 255, xx, 0,   255, 0,   xx, xx, xx, xx, xx,
                                  255, 0, 0,   xx, 255, 255, 255, xx, xx, xx, xx, xx}},
        {PixelLayout::kRgba, 12, {255, 0, 0,   xx, 0,   255, 0,   xx, xx, xx, xx, xx,
                                  0,   0, 255, xx, 255, 255, 255, xx, xx, xx, xx, xx}},
    };
    // The bottom row comes first: blue, white, then red, green, each pixel as blue, green, red.
    // Rows are 6 bytes with no padding, whatever the stride of the input.
    const std::vector<uint8_t> host = {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0};
    for (const Case& c : cases) {
        std::vector<uint8_t> out(12, 0);
        ToHostFrame({c.image.data(), 2, 2, c.stride}, c.layout, {}, out.data());
        EXPECT_EQ(out, host) << static_cast<int>(c.layout);
    }
}

// 4:2:0 in two chroma planes or one interleaved: a 2 x 2 picture of full-range
// greys 0, 64 / 128, 255 with a blue-difference of +64 and red-difference -32.
TEST(FrameLayouts, HostFrameOfBothChromaLayoutsIsTheEnginesConversion) {
    const uint8_t xx = 0xEE;
    const std::vector<uint8_t> luma = {0, 64, xx, xx, 128, 255, xx, xx};
    // Chroma is centred on 128, so 192 is +64 and 96 is -32. One sample of each covers the whole 2
    // x 2 picture; the interleaved form stores blue first.
    const uint8_t blue[] = {192, xx}, red[] = {96, xx}, both[] = {192, 96, xx, xx};
    const YuvColours colours = {false, true, false};
    std::vector<uint8_t> expected(12);
    // The expected bytes come from the engine's own conversion, so the loop checks that both
    // layouts hand it the same samples, not the colour arithmetic.
    Yuv420ToHostFrame({luma.data(), 4, blue, red, 2, 1, 2, 2}, colours, 0, 2, expected.data());
    // The interleaved layout has one chroma plane, so its second pointer is null and its chroma
    // stride covers both samples of a pair.
    for (const auto& [layout, view] :
         {std::pair{PixelLayout::kI420, ImageView{luma.data(), 2, 2, 4, {blue, red}, 2}},
          std::pair{PixelLayout::kNv12, ImageView{luma.data(), 2, 2, 4, {both, nullptr}, 4}}}) {
        std::vector<uint8_t> out(12, 0);
        ToHostFrame(view, layout, colours, out.data());
        EXPECT_EQ(out, expected) << static_cast<int>(layout);
    }
    // Blue above grey: the bottom-left pixel of the host frame is the top-left one.
    EXPECT_GT(expected[6], expected[8]);
}

// Unlike the host frame, the output keeps its rows in top-down order. The input rows are packed at
// 6 bytes and the output rows start every 8.
TEST(FrameLayouts, OutputRowsAreBgrAtTheirStride) {
    const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<uint8_t> bgr(16, 0xEE);
    RgbToBgr(rgb.data(), 2, 2, bgr.data(), 8);
    // The two bytes after each row keep their 0xEE, so the conversion must not write into the
    // padding.
    const std::vector<uint8_t> expected = {3, 2, 1, 6, 5, 4, 0xEE, 0xEE, 9, 8, 7, 12, 11, 10, 0xEE, 0xEE};
    EXPECT_EQ(bgr, expected);
}

}  // namespace
}  // namespace zub::gst
