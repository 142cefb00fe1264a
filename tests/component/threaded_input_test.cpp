// Frames handed in from a thread of the host's own while the viewer's timers
// run on the window's thread.
#include <atomic>
#include <cstring>
#include <thread>

#include "component_fixture.h"

namespace zub::test {
namespace {

struct FrameSize {
    int width, height;
};

using ThreadedInputTest = ComponentTest;

TEST_F(ThreadedInputTest, FramesOfTwoSizesFromAnotherThread) {
    Open();
    constexpr FrameSize kSizes[2] = {{640, 480}, {320, 256}};
    const std::vector<uint8_t> frames[2] = {NoiseFrame(640, 480, 1), NoiseFrame(320, 256, 2)};
    // The window's thread chooses the size the feeder sends; the feeder counts
    // the frames it delivered of each choice.
    std::atomic<int> phase{0};
    std::atomic<int> delivered[2] = {0, 0};
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop.load()) {
            const int k = phase.load() % 2;
            m_fisheye->InputFrame(0, frames[k].data(), kSizes[k].width, kSizes[k].height, FISHEYE_FORMAT_BGR24);
            delivered[k].fetch_add(1);
        }
    });
    for (int tick = 0; tick < 12; ++tick) {
        const int k = tick % 2;
        const int already = delivered[k].load();
        phase.store(tick);
        // Two frames chosen after the switch have arrived: every later one is
        // of that size too, and the feeder goes on during the tick.
        while (delivered[k].load() < already + 2) std::this_thread::yield();
        Tick();
        const ViewerCore& v = Core();
        const std::size_t pixels = static_cast<std::size_t>(kSizes[k].width) * kSizes[k].height;
        ASSERT_EQ(v.m_nFrameWidth, kSizes[k].width) << "tick " << tick;
        ASSERT_EQ(v.m_nFrameHeight, kSizes[k].height);
        ASSERT_EQ(v.m_pFrame.size(), pixels * 3);
        EXPECT_EQ(std::memcmp(v.m_pFrame.get(), frames[k].data(), pixels * 3), 0);
        EXPECT_EQ(v.m_pCorrected.size(), pixels * 3);
        // The maps of the renderer the viewer draws with follow the frame.
        EXPECT_EQ(v.OnePass() ? v.m_direct.law.Width() : v.m_pipeline.Width(), kSizes[k].width);
        EXPECT_EQ(v.OnePass() ? v.m_direct.law.Height() : v.m_pipeline.Height(), kSizes[k].height);
        EXPECT_EQ(v.m_nRadius, kSizes[k].width / 2);
        EXPECT_FALSE(v.m_bNewFrame);
    }
    stop.store(true);
    feeder.join();
    // A viewer destroyed while the host's thread may still feed it: the frames
    // after DestroyWnd find no viewer.
    std::thread late([&] {
        for (int i = 0; i < 50; ++i)
            m_fisheye->InputFrame(0, frames[0].data(), kSizes[0].width, kSizes[0].height, FISHEYE_FORMAT_BGR24);
    });
    Tick();
    m_fisheye->DestroyWnd(0);
    late.join();
    EXPECT_EQ(ZubFisheyeTest_Viewer(m_fisheye), nullptr);
}

}  // namespace
}  // namespace zub::test
