// How many viewers one process holds at 30 frames a second. N viewers run at
// once, each on a thread of its own with its own component and host window,
// M1 at 650 x 530, each handed a camera frame (2048 x 2048 unless told) in
// every 33 ms slot and ticked once for it. A viewer is held when at least 95%
// of its frames are processed before their slot ends; a frame whose slot has
// passed before the viewer is free again is superseded, as a live camera's
// would be, and counts as missed. The cameras' slots are spread evenly over
// the period. N grows through the list until some viewer is not held.
//
// The headless window system keeps its windows, device contexts, timers and
// clock in process-wide tables with no lock of their own, and a tick draws
// through them; so every call into it, the tick included, is made under one
// lock for the process, as the GStreamer element does. Only the hand-in runs
// outside it. The figure is what that lock lets the viewers do together.
//
//   zub_bench_viewers_held [--seconds S] [--camera WxH] [N ...]
#include <ZubFisheye.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <unistd.h>
#include <zubfisheye/headless.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kWmTimer = 0x0113;
constexpr unsigned kWmCommand = 0x0111;
constexpr uintptr_t kFrameTimer = 100;
constexpr int kViewerWidth = 650, kViewerHeight = 530;
constexpr auto kPeriod = std::chrono::milliseconds(33);
constexpr double kHeldShare = 0.95;
constexpr int kWarmUpFrames = 3;

std::mutex g_windowSystem;

struct Camera {
    int width, height, radius;
    std::vector<uint8_t> frames[2];
};

Camera MakeCamera(int width, int height) {
    const int radius = std::min(width, height) * 15 / 32;
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, radius});
    return {width, height, radius, {camera.HostFrame(0), camera.HostFrame(1)}};
}

// One viewer in its own host window, made, warmed up and destroyed under the
// window system's lock.
class Viewer {
public:
    explicit Viewer(const Camera& camera) : m_camera(camera) {
        const std::lock_guard<std::mutex> hold(g_windowSystem);
        m_host = ZubHeadless_CreateWindow(kViewerWidth, kViewerHeight);
        m_fisheye = IFishEye_Create();
        m_window = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(m_host));
        const ZF_RECT rect = {0, 0, kViewerWidth, kViewerHeight};
        m_fisheye->MoveWnd(0, &rect);
        ZubHeadless_SendMessage(m_window, kWmCommand, ID_MODE_M1, 0);
        const FisheyeAlignInfo circle = {0, camera.height / 2, camera.width / 2, camera.radius, camera.radius, {}};
        // The first frames build the maps and settle the layout.
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Feed();
            if (i == 0) m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &circle);
            ZubHeadless_SendMessage(m_window, kWmTimer, kFrameTimer, 0);
        }
    }
    ~Viewer() {
        const std::lock_guard<std::mutex> hold(g_windowSystem);
        m_fisheye->DestroyWnd(0);
        IFishEye_Release(m_fisheye);
        ZubHeadless_DestroyWindow(m_host);
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    bool Open() const { return m_window != nullptr; }

    void Process() {
        Feed();
        const std::lock_guard<std::mutex> hold(g_windowSystem);
        ZubHeadless_SendMessage(m_window, kWmTimer, kFrameTimer, 0);
    }

private:
    void Feed() {
        const std::vector<uint8_t>& frame = m_camera.frames[++m_index % 2];
        m_fisheye->InputFrame(0, frame.data(), m_camera.width, m_camera.height, FISHEYE_FORMAT_BGR24);
    }

    const Camera& m_camera;
    void* m_host = nullptr;
    IFishEye* m_fisheye = nullptr;
    ZF_HWND m_window = nullptr;
    int m_index = 0;
};

struct Tally {
    int onTime = 0, processed = 0;
    bool open = true;
    Clock::duration busy{};  // hand-in, wait for the lock and tick, of the frames processed
};

// The slots of one camera from its first one on: each frame waits for its
// slot, unless the viewer is already past it.
Tally RunSlots(Viewer& viewer, Clock::time_point first, int frames) {
    Tally tally;
    for (int k = 0; k < frames; ++k) {
        const Clock::time_point slot = first + k * kPeriod;
        if (Clock::now() >= slot + kPeriod) continue;
        std::this_thread::sleep_until(slot);
        const Clock::time_point begin = Clock::now();
        viewer.Process();
        const Clock::time_point end = Clock::now();
        tally.busy += end - begin;
        ++tally.processed;
        tally.onTime += end <= slot + kPeriod;
    }
    return tally;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// N viewers for that many frames each; true when every one is held.
bool Round(const Camera& camera, int viewers, int frames) {
    std::vector<Tally> tallies(static_cast<std::size_t>(viewers));
    std::latch ready(viewers), go(1), done(viewers), leave(1);
    Clock::time_point start;
    std::vector<std::thread> threads;
    for (int i = 0; i < viewers; ++i) {
        threads.emplace_back([&, i] {
            Viewer viewer(camera);
            ready.count_down();
            go.wait();
            Tally& tally = tallies[static_cast<std::size_t>(i)];
            if (viewer.Open()) tally = RunSlots(viewer, start + kPeriod * i / viewers, frames);
            else tally.open = false;
            // Every viewer stays until the last one has run its slots.
            done.count_down();
            leave.wait();
        });
    }
    ready.wait();
    start = Clock::now() + std::chrono::milliseconds(50);
    go.count_down();
    done.wait();
    const double resident = ResidentMegabytes();
    leave.count_down();
    for (std::thread& t : threads) t.join();

    int held = 0, open = 0, processed = 0;
    double worst = 1;
    Clock::duration busy{};
    for (const Tally& t : tallies) {
        const double share = static_cast<double>(t.onTime) / frames;
        worst = std::min(worst, share);
        held += share >= kHeldShare;
        open += t.open;
        processed += t.processed;
        busy += t.busy;
    }
    const double busyMs = std::chrono::duration<double, std::milli>(busy).count() / std::max(processed, 1);
    std::printf("viewers %3d: %3d held, %3d opened, worst on time %5.1f%%, %5.2f ms a processed frame, resident %.0f MB\n",
                viewers, held, open, 100 * worst, busyMs, resident);
    std::fflush(stdout);
    return held == viewers;
}

bool ParseSize(const char* text, int* width, int* height) {
    return std::sscanf(text, "%dx%d", width, height) == 2 && *width >= 64 && *height >= 64;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    int width = 2048, height = 2048;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--camera") && i + 1 < argc && ParseSize(argv[i + 1], &width, &height)) {
            ++i;
        } else if (const int n = std::atoi(argv[i]); n > 0) {
            counts.push_back(n);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--camera WxH] [N ...]\n", argv[0]);
            return 2;
        }
    }
    if (counts.empty()) counts = {1, 2, 4, 8, 12, 16, 24, 32, 48, 64};
    const int frames = std::max(1, static_cast<int>(seconds * 1000 / 33));
    const Camera camera = MakeCamera(width, height);
    std::printf("%dx%d camera, M1 at %dx%d, %d frames a viewer, held: %.0f%% within the 33 ms slot\n", width, height,
                kViewerWidth, kViewerHeight, frames, 100 * kHeldShare);
    int largest = 0;
    for (const int n : counts) {
        if (!Round(camera, n, frames)) break;
        largest = n;
    }
    std::printf("largest held: %d\n", largest);
    return 0;
}
