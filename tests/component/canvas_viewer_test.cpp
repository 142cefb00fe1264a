// A viewer core drawing into a picture in memory shows, pixel for pixel, what
// the component's viewer window shows for the same frames, in every mode, with
// either renderer and on either drawing path, at any frame rate: its timers
// tick as the window's do, so AutoPan has turned as far.
#include <canvas_viewer.h>
#include <inherited_state.h>
#include <zubfisheye/render.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "component_fixture.h"
#include "pixels.h"

namespace zub::test {
namespace {

// Runs the same synthetic frames through two hosts of the viewer core, a headless window and a
// picture in memory, and compares the resulting bytes. Both runs reset the inherited state, choose
// the mode, feed a frame, hand in the circle with the first one and advance the clock by the
// case's period. These steps must stay in the same order and number on both sides, since a tick
// more or less would move AutoPan and change the picture.
struct CanvasCase {
    const char* name;
    int cameraWidth, cameraHeight;
    int width, height;
    unsigned mode;
    Renderer renderer;
    bool surface;
    // Milliseconds between frames: the viewer takes a frame at each tick of
    // its two 33 ms timers, one restarted by every processed frame.
    int period;
};

// GoogleTest finds this operator when it prints a parameter, so a failure shows the case's name
// instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const CanvasCase& c) { return out << c.name; }

// The circle is centred and its radius is 15/32 of the shorter side, so it stays inside the frame:
// 480 for 1280 x 1024, 225 for 640 x 480.
synth::CameraParams CameraOf(const CanvasCase& c) {
    const int radius = std::min(c.cameraWidth, c.cameraHeight) * 15 / 32;
    return {c.cameraWidth, c.cameraHeight, c.cameraHeight / 2, c.cameraWidth / 2, radius};
}

// Shared by both runs, which therefore cover the same time: 12 frames at 33 ms are 396 ms, at 17
// ms 204 ms.
constexpr int kFrames = 12;

std::vector<uint8_t> ThroughTheWindow(const CanvasCase& c) {
    // The state outlives a viewer, so without the reset a case would start from what the previous
    // one left.
    ZubFisheyeTest_ResetInheritedState();
    void* host = ZubHeadless_CreateWindow(c.width, c.height);
    IFishEye* fisheye = IFishEye_Create();
    ZubFisheye_SetRenderer(fisheye, c.renderer == Renderer::kExact ? ZUBFISHEYE_RENDER_EXACT
                                                                   : ZUBFISHEYE_RENDER_ONE_PASS);
    const ZF_HWND viewer = fisheye->CreateWnd(0, static_cast<ZF_HWND>(host));
    const ZF_RECT fill = {0, 0, c.width, c.height};
    fisheye->MoveWnd(0, &fill);
    fisheye->SetDDrawMode(0, c.surface);
    ZubHeadless_SendMessage(viewer, platform::kWmCommand, c.mode, 0);
    const synth::SyntheticCamera camera(CameraOf(c));
    const synth::CameraParams& p = camera.Params();
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::vector<uint8_t> pixels = camera.HostFrame(frame);
        fisheye->InputFrame(0, pixels.data(), p.width, p.height, FISHEYE_FORMAT_BGR24);
        // The circle follows the first frame but comes before the clock moves, so the first tick
        // already works with it. OnTheCanvas keeps the same order.
        if (frame == 0) {
            const FisheyeAlignInfo info = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
            fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
        }
        ZubHeadless_Advance(c.period);
    }
    // The pixels have to be read before DestroyWnd takes the window away.
    const std::vector<uint8_t> shown = ReadWindow(viewer).rgb;
    fisheye->DestroyWnd(0);
    IFishEye_Release(fisheye);
    ZubHeadless_DestroyWindow(host);
    return shown;
}

// Counterpart of ThroughTheWindow without a window: size, renderer and drawing path go to the
// constructor, and Advance stands in for the headless clock. A change to the feeding loop there
// has to be repeated here.
std::vector<uint8_t> OnTheCanvas(const CanvasCase& c) {
    ResetInheritedState();
    CanvasViewer viewer({c.width, c.height}, c.renderer, c.surface);
    EXPECT_TRUE(viewer.Command(static_cast<int32_t>(c.mode)));
    const synth::SyntheticCamera camera(CameraOf(c));
    const synth::CameraParams& p = camera.Params();
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::vector<uint8_t> pixels = camera.HostFrame(frame);
        viewer.Core().InputFrame(pixels.data(), p.width, p.height, FISHEYE_FORMAT_BGR24);
        if (frame == 0) {
            const FisheyeAlignInfo info = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
            viewer.Core().SetAlignInfo(FISHEYE_KIND_ALIGNINFO, &info);
        }
        viewer.Advance(c.period);
    }
    return viewer.Picture().Rgb();
}

class CanvasCases : public testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasCases, ShowsWhatTheViewerWindowShows) {
    const CanvasCase& c = GetParam();
    const std::vector<uint8_t> window = ThroughTheWindow(c), canvas = OnTheCanvas(c);
    ASSERT_EQ(window.size(), canvas.size());
    // Two black pictures would also be equal, so more than 1000 nonzero bytes are required first.
    EXPECT_GT(std::count_if(canvas.begin(), canvas.end(), [](uint8_t b) { return b != 0; }), 1000);
    EXPECT_TRUE(window == canvas);
}

// Each mode runs with both renderers, and both drawing paths occur. Periods of 17 and 20 ms bring
// frames faster than a 33 ms timer ticks, 50 ms slower. The names become part of the test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ModesRenderersPaths, CanvasCases,
    testing::Values(CanvasCase{"M1Exact", 1280, 1024, 650, 530, ID_MODE_M1, Renderer::kExact, false, 33},
                    CanvasCase{"M1OnePassFast", 1280, 1024, 650, 530, ID_MODE_M1, Renderer::kOnePass, false, 20},
                    CanvasCase{"M2ExactStretched", 640, 480, 1000, 700, ID_MODE_M2, Renderer::kExact, false, 33},
                    CanvasCase{"M2OnePassSurfaceSlow", 640, 480, 1000, 700, ID_MODE_M2, Renderer::kOnePass, true, 50},
                    CanvasCase{"M3ExactSurface", 1280, 1024, 500, 400, ID_MODE_M3, Renderer::kExact, true, 33},
                    CanvasCase{"M3OnePass", 1280, 1024, 500, 400, ID_MODE_M3, Renderer::kOnePass, false, 17}),
    [](const testing::TestParamInfo<CanvasCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zub::test
