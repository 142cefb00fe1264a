// How many viewers one process holds at 30 frames a second. N viewers run at
// once, each a viewer core drawing into a picture of its own on a thread of its
// own, as a host of the core runs them: M1 at 650 x 530, each handed a camera
// frame (2048 x 2048 unless told) in every 33 ms slot and ticked once for it.
// A viewer is held when at least 95% of its frames are processed before their
// slot ends; a frame whose slot has passed before the viewer is free again is
// superseded, as a live camera's would be, and counts as missed. The cameras'
// slots are spread evenly over the period. N grows through the list until some
// viewer is not held. The viewers share no lock; they share the engine's
// worker threads, and the renderer is the one ZUBFISHEYE_RENDER names.
//
//   zub_bench_viewers_held [--seconds S] [--camera WxH] [N ...]
#include <ZubFisheye.h>
#include <canvas_viewer.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kViewerWidth = 650, kViewerHeight = 530;
constexpr int kFramePeriodMs = 33;
constexpr auto kPeriod = std::chrono::milliseconds(kFramePeriodMs);
constexpr double kHeldShare = 0.95;
constexpr int kWarmUpFrames = 3;

struct Camera {
    int width, height, radius;
    std::vector<uint8_t> frames[2];
};

Camera MakeCamera(int width, int height) {
    const int radius = std::min(width, height) * 15 / 32;
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, radius});
    return {width, height, radius, {camera.HostFrame(0), camera.HostFrame(1)}};
}

// One viewer drawing into its own picture, warmed up.
class Viewer {
public:
    explicit Viewer(const Camera& camera)
        : m_camera(camera), m_viewer({kViewerWidth, kViewerHeight}, zub::DefaultRenderer(), false) {
        m_viewer.Command(ID_MODE_M1);
        const FisheyeAlignInfo circle = {0, camera.height / 2, camera.width / 2, camera.radius, camera.radius, {}};
        // The first frames build the maps and settle the layout.
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Feed();
            if (i == 0) m_viewer.Core().SetAlignInfo(FISHEYE_KIND_ALIGNINFO, &circle);
            m_viewer.Advance(kFramePeriodMs);
        }
    }

    void Process() {
        Feed();
        m_viewer.Advance(kFramePeriodMs);
    }

private:
    void Feed() {
        const std::vector<uint8_t>& frame = m_camera.frames[++m_index % 2];
        m_viewer.Core().InputFrame(frame.data(), m_camera.width, m_camera.height, FISHEYE_FORMAT_BGR24);
    }

    const Camera& m_camera;
    zub::CanvasViewer m_viewer;
    int m_index = 0;
};

struct Tally {
    int onTime = 0, processed = 0;
    Clock::duration busy{};  // hand-in and tick, of the frames processed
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
            tallies[static_cast<std::size_t>(i)] = RunSlots(viewer, start + kPeriod * i / viewers, frames);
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

    int held = 0, processed = 0;
    double worst = 1;
    Clock::duration busy{};
    for (const Tally& t : tallies) {
        const double share = static_cast<double>(t.onTime) / frames;
        worst = std::min(worst, share);
        held += share >= kHeldShare;
        processed += t.processed;
        busy += t.busy;
    }
    const double busyMs = std::chrono::duration<double, std::milli>(busy).count() / std::max(processed, 1);
    std::printf("viewers %3d: %3d held, worst on time %5.1f%%, %5.2f ms a processed frame, resident %.0f MB\n", viewers,
                held, 100 * worst, busyMs, resident);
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
    const int frames = std::max(1, static_cast<int>(seconds * 1000 / kFramePeriodMs));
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
