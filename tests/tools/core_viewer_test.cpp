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

// A camera frame as a decoder gives it: BT.601 studio-range 4:2:0, each
// chroma sample the mean of the 2 x 2 pixels about its site.
struct Yuv420Frame {
    Yuv420Frame(const std::vector<uint8_t>& host, int width, int height)
        : width(width), height(height), chromaWidth((width + 1) / 2), luma(static_cast<std::size_t>(width) * height) {
        const int chromaHeight = (height + 1) / 2;
        blue.resize(static_cast<std::size_t>(chromaWidth) * chromaHeight);
        red.resize(blue.size());
        // Host rows are bottom-up, blue first.
        const auto pixel = [&](int x, int y) {
            return &host[(static_cast<std::size_t>(height - 1 - std::min(y, height - 1)) * width +
                          std::min(x, width - 1)) *
                         3];
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = pixel(x, y);
                luma[static_cast<std::size_t>(y) * width + x] =
                    static_cast<uint8_t>(16 + (66 * p[2] + 129 * p[1] + 25 * p[0] + 128) / 256);
            }
        for (int j = 0; j < chromaHeight; ++j)
            for (int i = 0; i < chromaWidth; ++i) {
                int r = 0, g = 0, b = 0;
                for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                    const uint8_t* p = pixel(2 * i + dx, 2 * j + dy);
                    b += p[0];
                    g += p[1];
                    r += p[2];
                }
                const std::size_t at = static_cast<std::size_t>(j) * chromaWidth + i;
                blue[at] = static_cast<uint8_t>(128 + (-38 * r - 74 * g + 112 * b + 512) / 1024);
                red[at] = static_cast<uint8_t>(128 + (112 * r - 94 * g - 18 * b + 512) / 1024);
            }
    }
    Yuv420Planes Planes() const { return {luma.data(), width, blue.data(), red.data(), chromaWidth, 1, width, height}; }
    // The host frame the engine makes of it.
    std::vector<uint8_t> HostColours() const {
        std::vector<uint8_t> host(static_cast<std::size_t>(width) * height * 3);
        Yuv420ToHostFrame(Planes(), kColours, 0, height, host.data());
        return host;
    }
    static constexpr YuvColours kColours = {false, false, false};

    int width, height, chromaWidth;
    std::vector<uint8_t> luma, blue, red;
};

// A viewer given 4:2:0 frames shows what it shows given their host colours:
// the chain of whole frames byte for byte, the one-pass pictures to within
// the roundings of blending before or after the colours. Frames of either
// kind may follow each other.
TEST(CoreViewerFrames, A420FrameShowsAsItsHostColours) {
    const Camera camera(800, 600);
    std::vector<Yuv420Frame> yuv;
    std::vector<std::vector<uint8_t>> host;
    for (int i = 0; i < 2; ++i) {
        yuv.emplace_back(camera.Frame(i), camera.params.width, camera.params.height);
        host.push_back(yuv.back().HostColours());
    }
    for (const Renderer renderer : {Renderer::kExact, Renderer::kOnePass}) {
        for (const Mode mode : {Mode::kM1, Mode::kM3}) {
            SCOPED_TRACE(std::string(renderer == Renderer::kExact ? "exact " : "onepass ") +
                         (mode == Mode::kM1 ? "M1" : "M3"));
            // asYuv(i): whether frame i goes in as 4:2:0.
            const auto run = [&](const auto& asYuv) {
                ResetInheritedState();
                CoreViewer viewer({500, 400}, mode, false, renderer);
                for (int i = 0; i < kFrames; ++i) {
                    if (asYuv(i)) {
                        viewer.InputFrame(yuv[i % 2].Planes(), Yuv420Frame::kColours);
                    } else {
                        viewer.InputFrame(host[i % 2].data(), camera.params.width, camera.params.height);
                    }
                    if (i == 0) viewer.SetAlignInfo(camera.CircleOf());
                    viewer.Tick();
                }
                return PictureOf(viewer);
            };
            const std::vector<uint8_t> fromHost = run([](int) { return false; });
            const std::vector<uint8_t> fromYuv = run([](int) { return true; });
            // The last frames in host colours after 4:2:0 ones, and the other way round.
            EXPECT_TRUE(run([](int i) { return i < kFrames / 2; }) == fromHost);
            EXPECT_TRUE(run([](int i) { return i >= kFrames / 2; }) == fromYuv);
            if (renderer == Renderer::kExact) {
                EXPECT_TRUE(fromYuv == fromHost);
                continue;
            }
            // Where a blend of two colours leaves the gamut (the camera's
            // saturated hues beside its dark lines), its colour held to
            // 0..255 differs from the blend of two held colours: about one
            // sample in a hundred.
            long sum = 0;
            std::size_t far = 0;
            for (std::size_t i = 0; i < fromHost.size(); ++i) {
                const int d = std::abs(fromHost[i] - fromYuv[i]);
                sum += d;
                if (d > 6) ++far;
            }
            const double mean = static_cast<double>(sum) / static_cast<double>(fromHost.size());
            EXPECT_LT(mean, 0.5);
            EXPECT_LT(far, fromHost.size() / 50) << "mean " << mean;
            EXPECT_FALSE(fromYuv == fromHost);  // sampled from the planes, not from host colours
        }
    }
}

// A 4:2:0 frame whose luma the viewer reads where it lies, in rows further
// apart than its width as decoders leave them, shows what the same frame
// copied in shows, in either renderer; the viewer lets go of each luma once
// a later frame replaces it.
TEST(CoreViewerFrames, A420LumaReadInPlaceShowsAsOneCopiedIn) {
    const Camera camera(800, 600);
    const Yuv420Frame frames[2] = {{camera.Frame(0), 800, 600}, {camera.Frame(1), 800, 600}};
    constexpr int kStride = 832;
    for (const Renderer renderer : {Renderer::kExact, Renderer::kOnePass}) {
        SCOPED_TRACE(renderer == Renderer::kExact ? "exact" : "onepass");
        std::vector<std::weak_ptr<const void>> lent;
        const auto run = [&](bool inPlace) {
            ResetInheritedState();
            CoreViewer viewer({500, 400}, Mode::kM1, false, renderer);
            for (int i = 0; i < kFrames; ++i) {
                const Yuv420Frame& f = frames[i % 2];
                Yuv420Planes planes = f.Planes();
                if (inPlace) {
                    // Its own copy of the luma, 16 bytes readable past the last row.
                    auto rows = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(kStride) * 600 + 16);
                    for (int y = 0; y < 600; ++y)
                        std::copy_n(f.luma.data() + y * 800, 800,
                                    rows->data() + static_cast<std::ptrdiff_t>(y) * kStride);
                    planes.luma = rows->data();
                    planes.lumaStride = kStride;
                    lent.push_back(rows);
                    viewer.InputFrame(planes, Yuv420Frame::kColours, std::move(rows));
                } else {
                    viewer.InputFrame(planes, Yuv420Frame::kColours);
                }
                if (i == 0) viewer.SetAlignInfo(camera.CircleOf());
                viewer.Tick();
                if (inPlace && i > 0) {
                    EXPECT_TRUE(lent[i - 1].expired()) << "frame " << i - 1;
                }
            }
            return PictureOf(viewer);
        };
        const std::vector<uint8_t> copied = run(false);
        EXPECT_TRUE(run(true) == copied);
        ASSERT_EQ(lent.size(), static_cast<std::size_t>(kFrames));
        for (const std::weak_ptr<const void>& luma : lent) EXPECT_TRUE(luma.expired());
    }
}

}  // namespace
}  // namespace zub::host
