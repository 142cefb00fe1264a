// What the window shows does not depend on the engine's thread count: every
// mode, camera frames of several sizes, the viewer at its opening size and
// enlarged, and a count changed while the viewer works.
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/threads.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

#include "component_fixture.h"
#include "pixels.h"

namespace zub::test {
namespace {

struct ThreadCase {
    int frameWidth, frameHeight;
    unsigned mode;
    int windowWidth, windowHeight;
};

std::ostream& operator<<(std::ostream& out, const ThreadCase& c) {
    return out << c.frameWidth << "x" << c.frameHeight << " mode " << c.mode << " in " << c.windowWidth << "x"
               << c.windowHeight;
}

class ThreadCountPixels : public ComponentTest, public testing::WithParamInterface<ThreadCase> {
protected:
    void TearDown() override {
        ZubFisheye_SetEngineThreads(0);
        ComponentTest::TearDown();
    }

    // The window after a few frames, the first with the camera's circle.
    Pixels Shown(const ThreadCase& c, int threads) {
        ZubFisheye_SetEngineThreads(threads);
        // Each run starts from the state at load, not from the last viewer's.
        IFishEye_Release(m_fisheye);
        ZubFisheyeTest_ResetInheritedState();
        m_fisheye = IFishEye_Create();
        ZF_HWND window = Open();
        State().initCx = 720;
        State().initCy = 540;
        const ZF_RECT rect = {0, 0, c.windowWidth, c.windowHeight};
        m_fisheye->MoveWnd(0, &rect);
        Command(c.mode);
        const synth::CameraParams& p = Camera(c).Params();
        for (int i = 0; i < 4; ++i) {
            Feed(Frame(c, i % 2), p.width, p.height);
            if (i == 0) {
                const FisheyeAlignInfo info = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
                m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
            }
            Tick();
        }
        return ReadWindow(window);
    }

    const synth::SyntheticCamera& Camera(const ThreadCase& c) {
        const std::pair size{c.frameWidth, c.frameHeight};
        auto it = m_cameras.find(size);
        if (it == m_cameras.end()) {
            const int radius = std::min(c.frameWidth, c.frameHeight) * 15 / 32;
            it = m_cameras.emplace(size, synth::SyntheticCamera({c.frameWidth, c.frameHeight, c.frameHeight / 2,
                                                                 c.frameWidth / 2 - 7, radius}))
                     .first;
        }
        return it->second;
    }
    const std::vector<uint8_t>& Frame(const ThreadCase& c, int index) {
        auto& frames = m_frames[{c.frameWidth, c.frameHeight}];
        while (static_cast<int>(frames.size()) <= index) frames.push_back(Camera(c).HostFrame(frames.size()));
        return frames[index];
    }

    std::map<std::pair<int, int>, synth::SyntheticCamera> m_cameras;
    std::map<std::pair<int, int>, std::vector<std::vector<uint8_t>>> m_frames;
};

TEST_P(ThreadCountPixels, OneThreadAndTheDefaultShowTheSame) {
    const ThreadCase c = GetParam();
    const Pixels single = Shown(c, 1);
    ASSERT_GT(single.LitShare(0, 0, single.width, single.height), 0.3);
    for (const int threads : {0, 5}) {
        const Pixels many = Shown(c, threads);
        EXPECT_TRUE(many.rgb == single.rgb) << threads << " threads";
    }
}

// A host thread sets counts while the viewer works through its frames: the
// kernels running meanwhile end correctly and the picture is that of one
// thread.
class ThreadCountTest : public ThreadCountPixels {};

TEST_F(ThreadCountTest, CountsSetFromAnotherThreadMeanwhileChangeNothingShown) {
    const ThreadCase c{1280, 1024, ID_MODE_M1, 720, 540};
    const Pixels single = Shown(c, 1);
    std::atomic<bool> stop{false};
    std::atomic<int> sets{0};
    std::thread host([&] {
        const int counts[] = {3, 1, 8, 0, 2};
        for (int i = 0; !stop.load(); ++i) {
            ZubFisheye_SetEngineThreads(counts[i % 5]);
            ++sets;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    const Pixels churned = Shown(c, 4);
    stop.store(true);
    host.join();
    EXPECT_GT(sets.load(), 1);
    EXPECT_TRUE(churned.rgb == single.rgb);
}

std::vector<ThreadCase> Cases() {
    std::vector<ThreadCase> cases;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 1024}, std::pair{2000, 1500}})
        for (const unsigned mode : {ID_MODE_M1, ID_MODE_M2, ID_MODE_M3})
            for (const auto& [ww, wh] : {std::pair{720, 540}, std::pair{1080, 810}}) cases.push_back({w, h, mode, ww, wh});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Everywhere, ThreadCountPixels, testing::ValuesIn(Cases()));

}  // namespace
}  // namespace zub::test
