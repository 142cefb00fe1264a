// host::CoreViewer, the viewer the command-line host and the element drive:
// the window messages it takes give the picture the component's viewer window
// gives for the same messages, and viewers on threads of their own, all at
// once, give the pictures each gives alone.
#include <ZubFisheye.h>
#include <display_mode.h>
#include <gtest/gtest.h>
#include <host_viewer/core_viewer.h>
#include <inherited_state.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <test_access.h>
#include <zubfisheye/headless.h>
#include <zubfisheye/render.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace zub::host {
namespace {

constexpr unsigned kWmMouseMove = 0x0200, kWmLButtonDown = 0x0201, kWmLButtonUp = 0x0202, kWmMouseWheel = 0x020A,
                   kWmCommand = 0x0111;
constexpr uintptr_t kMkLButton = 0x0001;

intptr_t Point(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
uintptr_t Wheel(int delta) { return static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16; }

struct Camera {
    Camera(int width, int height) : params{width, height, height / 2, width / 2, std::min(width, height) * 15 / 32} {
        const synth::SyntheticCamera camera(params);
        frames[0] = camera.HostFrame(0);
        frames[1] = camera.HostFrame(1);
    }
    Circle CircleOf() const { return {params.centreRow, params.centreCol, params.radius, params.radius}; }
    const std::vector<uint8_t>& Frame(int i) const { return frames[i % 2]; }
    synth::CameraParams params;
    std::vector<uint8_t> frames[2];
};

// The component's viewer in a headless host window, driven as the hosts drove
// it before they drove the core.
class WindowViewer {
public:
    WindowViewer(Size size, Mode mode, Renderer renderer) : m_size(size) {
        ZubFisheyeTest_ResetInheritedState();
        m_host = ZubHeadless_CreateWindow(size.width, size.height);
        m_fisheye = IFishEye_Create();
        ZubFisheye_SetRenderer(m_fisheye,
                               renderer == Renderer::kExact ? ZUBFISHEYE_RENDER_EXACT : ZUBFISHEYE_RENDER_ONE_PASS);
        m_viewer = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(m_host));
        const ZF_RECT fill = {0, 0, size.width, size.height};
        m_fisheye->MoveWnd(0, &fill);
        Send(kWmCommand, static_cast<uintptr_t>(DisplayModeEntryOf(mode)->command), 0);
    }
    ~WindowViewer() {
        m_fisheye->DestroyWnd(0);
        IFishEye_Release(m_fisheye);
        ZubHeadless_DestroyWindow(m_host);
    }
    WindowViewer(const WindowViewer&) = delete;
    WindowViewer& operator=(const WindowViewer&) = delete;

    void InputFrame(const uint8_t* frame, int width, int height) {
        m_fisheye->InputFrame(0, frame, width, height, FISHEYE_FORMAT_BGR24);
    }
    void SetAlignInfo(const Circle& c) {
        const FisheyeAlignInfo info = {0, c.centreRow, c.centreCol, c.radius, c.radiusV, {}};
        m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof info, &info);
    }
    void Send(unsigned message, uintptr_t wParam, intptr_t lParam) {
        ZubHeadless_SendMessage(m_viewer, message, wParam, lParam);
    }
    void Tick() { ZubHeadless_Advance(kFramePeriodMs); }
    std::vector<uint8_t> Picture() const {
        std::vector<uint8_t> rgb(static_cast<std::size_t>(m_size.width) * m_size.height * 3);
        EXPECT_TRUE(ZubHeadless_ReadPixels(m_viewer, 0, 0, m_size.width, m_size.height, rgb.data()));
        return rgb;
    }

private:
    Size m_size;
    void* m_host = nullptr;
    IFishEye* m_fisheye = nullptr;
    ZF_HWND m_viewer = nullptr;
};

std::vector<uint8_t> PictureOf(const CoreViewer& viewer) {
    const Size size = viewer.PictureSize();
    std::vector<uint8_t> rgb(static_cast<std::size_t>(size.width) * size.height * 3);
    viewer.ReadPixels(rgb.data());
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.end(), viewer.Pixels()));
    return rgb;
}

// The first frames build the maps and show the views.
template <class Viewer>
void WarmUp(Viewer& viewer, const Camera& camera) {
    for (int i = 0; i < 3; ++i) {
        viewer.InputFrame(camera.Frame(i).data(), camera.params.width, camera.params.height);
        if (i == 0) viewer.SetAlignInfo(camera.CircleOf());
        viewer.Tick();
    }
}

struct Message {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
};

struct MessageCase {
    const char* name;
    Mode mode;
    Renderer renderer;
    std::vector<Message> messages;
};

std::ostream& operator<<(std::ostream& out, const MessageCase& c) { return out << c.name; }

class CoreViewerMessages : public testing::TestWithParam<MessageCase> {};

// Each message is followed by a frame and a tick, and the pictures are
// compared after each.
TEST_P(CoreViewerMessages, ShowWhatTheViewerWindowShows) {
    const MessageCase& c = GetParam();
    const Size size = {650, 530};
    const Camera camera(1280, 1024);
    ResetInheritedState();
    CoreViewer core(size, c.mode, false, c.renderer);
    WindowViewer window(size, c.mode, c.renderer);
    WarmUp(core, camera);
    WarmUp(window, camera);
    ASSERT_TRUE(PictureOf(core) == window.Picture());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        const Message& m = c.messages[i];
        core.Send(m.message, m.wParam, m.lParam);
        window.Send(m.message, m.wParam, m.lParam);
        const std::vector<uint8_t>& frame = camera.Frame(static_cast<int>(i));
        core.InputFrame(frame.data(), camera.params.width, camera.params.height);
        window.InputFrame(frame.data(), camera.params.width, camera.params.height);
        core.Tick();
        window.Tick();
        EXPECT_TRUE(PictureOf(core) == window.Picture());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CoreViewerMessages,
    testing::Values(
        // Points beyond the left and top edges travel as negative 16-bit values.
        MessageCase{"M1DragPastTheEdges",
                    Mode::kM1,
                    Renderer::kOnePass,
                    {{kWmLButtonDown, kMkLButton, Point(480, 120)},
                     {kWmMouseMove, kMkLButton, Point(420, 140)},
                     {kWmMouseMove, kMkLButton, Point(-40, 150)},
                     {kWmMouseMove, kMkLButton, Point(200, -25)},
                     {kWmLButtonUp, 0, Point(200, -25)}}},
        MessageCase{"M1WheelBothWays",
                    Mode::kM1,
                    Renderer::kExact,
                    {{kWmLButtonDown, kMkLButton, Point(100, 380)},
                     {kWmLButtonUp, 0, Point(100, 380)},
                     {kWmMouseWheel, Wheel(120), Point(100, 380)},
                     {kWmMouseWheel, Wheel(240), Point(100, 380)},
                     {kWmMouseWheel, Wheel(-120), Point(100, 380)}}},
        MessageCase{"M2DragTheStrip",
                    Mode::kM2,
                    Renderer::kOnePass,
                    {{kWmLButtonDown, kMkLButton, Point(300, 450)},
                     {kWmMouseMove, kMkLButton, Point(120, 455)},
                     {kWmLButtonUp, 0, Point(120, 455)},
                     {kWmLButtonDown, kMkLButton, Point(160, 150)},
                     {kWmMouseMove, kMkLButton, Point(260, 90)},
                     {kWmLButtonUp, 0, Point(260, 90)}}},
        // The command is the low word, whatever the high word holds. (Reset
        // View gives a window its standard size, which the picture does not
        // take: it is no case here.)
        MessageCase{"CommandsWhateverTheHighWord",
                    Mode::kM1,
                    Renderer::kOnePass,
                    {{kWmCommand, ID_MODE_M3, 0},
                     {kWmCommand, (uintptr_t{1} << 16) | ID_MODE_M2, 0},
                     {kWmCommand, ID_MODE_M1, 0},
                     {kWmCommand, ID_AUTOPAN_OFF, 0},
                     {kWmCommand, ID_AUTOPAN_ON, 0}}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

struct ViewerRun {
    Mode mode;
    Renderer renderer;
    int cameraWidth, cameraHeight;
    Size picture;
};

constexpr int kFrames = 10;

void Drive(CoreViewer& viewer, const Camera& camera) {
    for (int i = 0; i < kFrames; ++i) {
        viewer.InputFrame(camera.Frame(i).data(), camera.params.width, camera.params.height);
        if (i == 0) viewer.SetAlignInfo(camera.CircleOf());
        viewer.Tick();
    }
}

// No viewer waits for another: each thread drives its own, with the engine's
// default threads shared by all.
TEST(ParallelCoreViewers, ShowWhatEachShowsAlone) {
    const ViewerRun runs[] = {{Mode::kM1, Renderer::kOnePass, 1280, 1024, {650, 530}},
                        {Mode::kM2, Renderer::kExact, 800, 600, {500, 400}},
                        {Mode::kM3, Renderer::kOnePass, 1024, 768, {720, 480}},
                        {Mode::kM1, Renderer::kExact, 1280, 1024, {330, 250}}};
    std::vector<std::unique_ptr<Camera>> cameras;
    std::vector<std::vector<uint8_t>> alone;
    for (const ViewerRun& r : runs) {
        cameras.push_back(std::make_unique<Camera>(r.cameraWidth, r.cameraHeight));
        ResetInheritedState();
        CoreViewer viewer(r.picture, r.mode, false, r.renderer);
        Drive(viewer, *cameras.back());
        alone.push_back(PictureOf(viewer));
    }

    ResetInheritedState();
    std::vector<std::unique_ptr<CoreViewer>> viewers;
    for (const ViewerRun& r : runs) viewers.push_back(std::make_unique<CoreViewer>(r.picture, r.mode, false, r.renderer));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < viewers.size(); ++i) threads.emplace_back([&, i] { Drive(*viewers[i], *cameras[i]); });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < viewers.size(); ++i) {
        SCOPED_TRACE("viewer " + std::to_string(i));
        EXPECT_TRUE(PictureOf(*viewers[i]) == alone[i]);
    }
}

// A frame the host writes in the viewer's own buffer shows as the same frame
// copied in; a size the viewer does not take is never asked to be written.
TEST(CoreViewerFrames, AFrameMadeInPlaceShowsAsOneCopiedIn) {
    const Camera camera(800, 600);
    ResetInheritedState();
    CoreViewer copied({500, 400}, Mode::kM1, false);
    Drive(copied, camera);
    ResetInheritedState();
    CoreViewer made({500, 400}, Mode::kM1, false);
    for (int i = 0; i < kFrames; ++i) {
        const std::vector<uint8_t>& frame = camera.Frame(i);
        made.InputFrame(camera.params.width, camera.params.height,
                        [&](uint8_t* hostFrame) { std::copy(frame.begin(), frame.end(), hostFrame); });
        if (i == 0) made.SetAlignInfo(camera.CircleOf());
        made.Tick();
    }
    EXPECT_TRUE(PictureOf(made) == PictureOf(copied));
    bool asked = false;
    made.InputFrame(2, 2, [&](uint8_t*) { asked = true; });
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace zub::host
