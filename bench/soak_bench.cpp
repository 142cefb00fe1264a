// A long run of the viewer as a host drives it: 100 000 camera frames with
// mode switches, drags, alignment dialogs and viewer re-creation. Every
// 10 000 frames it prints the frame rate of that stretch, the resident memory
// and the window system's live windows, timers and DrawDib handles; flat
// figures after the first stretch mean nothing piles up.
#include <ZubFisheye.h>
#include <benchmark/benchmark.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/headless.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kWmCommand = 0x0111;
constexpr unsigned kWmMouseMove = 0x0200;
constexpr unsigned kWmLButtonDown = 0x0201;
constexpr unsigned kWmLButtonUp = 0x0202;
constexpr int kIdOk = 1;

constexpr int kFrames = 100000;
constexpr int kReportEvery = 10000;
constexpr int kModeEvery = 700;
constexpr int kDragEvery = 150;
constexpr int kAlignEvery = 2500;
constexpr int kRecreateEvery = 5000;
constexpr unsigned kModes[] = {ID_MODE_M1, ID_MODE_M2, ID_MODE_M3};

// Packs a position as mouse messages carry it, x in the low 16 bits and y in the high 16.
// Point(223, 181) gives 0x00B500DF. The masks keep a negative x from spilling into y.
intptr_t Point(int x, int y) { return static_cast<intptr_t>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

// The second field of statm is the resident set in pages, so 25,600 pages of 4096 bytes read as
// 100 MB. If the file can't be read the result is 0.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The user in the alignment dialog: grab the circle's middle, move it a
// little, then OK.
void Align(void*, void* dialog) {
    ZubHeadless_SendMessage(dialog, kWmMouseMove, 0, Point(223, 181));
    ZubHeadless_SendMessage(dialog, kWmLButtonDown, 1, Point(223, 181));
    // The 1 marks the left button as held, which makes this move a drag: 3 pixels right and 2 up.
    ZubHeadless_SendMessage(dialog, kWmMouseMove, 1, Point(226, 179));
    ZubHeadless_SendMessage(dialog, kWmLButtonUp, 0, Point(226, 179));
    ZubHeadless_SendMessage(dialog, kWmCommand, kIdOk, 0);
}

// A host with no menu to offer and no interest in notifications. The target is set to null so that
// the caller does not read an unset pointer.
class Host : public IFishEyeHost {
public:
    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool, ZF_HWND* phTarget) override {
        *phTarget = nullptr;
        return nullptr;
    }
    int32_t FISHEYE_HOSTCALL Notify(int32_t, int32_t, int32_t, const FisheyeAlignInfo*) override { return 0; }
};

// Owns one IFishEye and its window, and gives both up in the destructor, window first. Copying is
// deleted because a second owner would release the same object again. The host is borrowed and has
// to outlive the viewer.
class Viewer {
public:
    Viewer(void* parent, Host* host, const zub::synth::CameraParams& p) : m_fisheye(IFishEye_Create()) {
        m_window = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(parent));
        m_fisheye->SetHost(host);
        const ZF_RECT rect = {0, 0, 720, 540};
        m_fisheye->MoveWnd(0, &rect);
        m_circle = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
    }
    ~Viewer() {
        m_fisheye->DestroyWnd(0);
        IFishEye_Release(m_fisheye);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    void Frame(const std::vector<uint8_t>& frame, int width, int height) {
        m_fisheye->InputFrame(0, frame.data(), width, height, FISHEYE_FORMAT_BGR24);
        // The circle is sent once per viewer, after its first frame has gone in. A re-created
        // viewer starts with m_fed false and so sends it again.
        if (!m_fed) m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof m_circle, &m_circle);
        m_fed = true;
        ZubHeadless_Advance(33);
    }
    void Command(unsigned id) { ZubHeadless_SendMessage(m_window, kWmCommand, id, 0); }
    // Presses, moves in six steps of 40 right and 3 down, and releases where the last move ended.
    // For step 150 the drag runs from (250, 100) to (490, 118).
    void Drag(int step) {
        const int x = 100 + step % 200, y = 100;
        ZubHeadless_SendMessage(m_window, kWmLButtonDown, 1, Point(x, y));
        for (int i = 1; i <= 6; ++i) ZubHeadless_SendMessage(m_window, kWmMouseMove, 1, Point(x + 40 * i, y + 3 * i));
        ZubHeadless_SendMessage(m_window, kWmLButtonUp, 0, Point(x + 240, y + 18));
    }

private:
    IFishEye* m_fisheye;
    ZF_HWND m_window = nullptr;
    FisheyeAlignInfo m_circle{};
    bool m_fed = false;
};

void Soak(benchmark::State& state) {
    const zub::synth::CameraParams params{640, 480, 240, 320, 232};
    const zub::synth::SyntheticCamera camera(params);
    std::vector<uint8_t> frame(camera.FrameBytes());
    void* parent = ZubHeadless_CreateWindow(1280, 1024);
    Host host;
    // Installed before the loop, so the script is in place by the time a command opens the
    // alignment dialog.
    ZubHeadless_SetModalScript(&Align, nullptr);

    for (auto _ : state) {
        auto viewer = std::make_unique<Viewer>(parent, &host, params);
        auto stretchStart = std::chrono::steady_clock::now();
        std::printf("%8s %10s %10s %8s %7s %9s\n", "frames", "fps", "rss MB", "windows", "timers", "drawdibs");
        for (int i = 1; i <= kFrames; ++i) {
            camera.RenderHostFrame(i, frame.data());
            viewer->Frame(frame, params.width, params.height);
            // One action a frame at most, the rarest first. Frame 5000 is also due for an
            // alignment but re-creates the viewer instead, so alignments fall on 2500, 7500 and so
            // on; at 2100 the mode switch displaces a drag.
            if (i % kRecreateEvery == 0) {
                // Destroys the old viewer before the new one is made. Assigning directly would
                // build the new one first and have two alive at once.
                viewer.reset();
                viewer = std::make_unique<Viewer>(parent, &host, params);
            } else if (i % kAlignEvery == 0) {
                viewer->Command(ID_IMAGE_ALIGNMENT);
            } else if (i % kModeEvery == 0) {
                viewer->Command(kModes[(i / kModeEvery) % 3]);
            } else if (i % kDragEvery == 0) {
                viewer->Drag(i);
            }
            // Report frames are multiples of kRecreateEvery too, so the counts are taken with a
            // viewer just re-created each time and compare like with like. The frame rate includes
            // rendering the synthetic frames.
            if (i % kReportEvery == 0) {
                const auto now = std::chrono::steady_clock::now();
                const double seconds = std::chrono::duration<double>(now - stretchStart).count();
                const double fps = kReportEvery / seconds, rss = ResidentMegabytes();
                std::printf("%8d %10.1f %10.1f %8d %7d %9d\n", i, fps, rss, ZubHeadless_CountWindows(),
                            ZubHeadless_CountTimers(), ZubHeadless_CountOpenDrawDibs());
                std::fflush(stdout);
                const std::string stretch = std::to_string(i / 1000) + "k";
                state.counters["fps_" + stretch] = fps;
                state.counters["rss_MB_" + stretch] = rss;
                // Restarted after the printing, which therefore doesn't count towards the next
                // stretch.
                stretchStart = std::chrono::steady_clock::now();
            }
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    ZubHeadless_SetModalScript(nullptr, nullptr);
    ZubHeadless_DestroyWindow(parent);
}

// One iteration is already the full 100,000 frames, so the library must not choose a repeat count.
// Real time makes the overall fps a wall-clock rate.
BENCHMARK(Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
