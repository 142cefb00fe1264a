// The kernels give the same bytes on any number of threads, and the bands
// they are split into cover every row once.
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine_test_util.h"
#include "parallel_rows.h"

namespace zub {
namespace {

class ThreadCountTest : public testing::Test {
protected:
    void TearDown() override { SetEngineThreads(0); }
};

struct Size2 {
    int width, height;
};

// A frame whose rows make fewer bands than threads, frames around the band
// size, and the large frame of an 8 megapixel camera.
const Size2 kSizes[] = {{8, 8}, {61, 37}, {333, 211}, {1280, 1024}, {2880, 2880}};
const int kThreadCounts[] = {3, 8, 0};

// A 64-bit FNV-1a digest: the outputs of the large frames are compared by
// their digests, one per kernel call.
uint64_t Digest(const uint8_t* bytes, std::size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// Everything one size of frame goes through, one digest per kernel call.
std::vector<uint64_t> RunKernels(const Size2& s, const std::vector<uint8_t>& frame) {
    const int w = s.width, h = s.height;
    const int radius = std::min(w, h) / 2 - 2;
    std::vector<uint64_t> out;
    const auto keep = [&](const std::vector<uint8_t>& bytes) { out.push_back(Digest(bytes.data(), bytes.size())); };
    const auto keepMap = [&](const std::vector<MapEntry>& map) {
        out.push_back(Digest(reinterpret_cast<const uint8_t*>(map.data()), map.size() * sizeof(MapEntry)));
    };
    std::vector<uint8_t> flipped(frame.size());
    for (const bool reverse : {true, false}) {
        FlipFrame(frame.data(), flipped.data(), w, h, reverse);
        keep(flipped);
    }
    std::vector<MapEntry> lens(static_cast<std::size_t>(w) * h);
    for (const int rv : {radius, radius - 1}) {
        BuildLensMap(h / 3, w / 2, radius, rv, w, h, lens.data());
        keepMap(lens);
    }
    std::vector<uint8_t> corrected(frame.size());
    RemapFrame(flipped.data(), corrected.data(), lens.data(), w, h);
    keep(corrected);
    std::vector<MapEntry> panoMap(static_cast<std::size_t>(kPanoColumns) * radius);
    BuildPanoMap(h / 3, w / 2, radius, w, h, panoMap.data());
    keepMap(panoMap);
    std::vector<uint8_t> pano(panoMap.size() * 3);
    UnwrapPanorama(corrected.data(), pano.data(), panoMap.data(), w, h, radius);
    keep(pano);
    FisheyePipeline pipeline;
    if (pipeline.Configure({h / 2, w / 2, radius, radius}, w, h)) {
        std::vector<uint8_t> pipelinePano(static_cast<std::size_t>(kPanoColumns) * radius * 3);
        pipeline.Process(frame.data(), corrected.data(), pipelinePano.data());
        keep(corrected);
        keep(pipelinePano);
    }
    // Shrinking, growing in one and in two passes, and exact columns.
    for (const Size2 to : {Size2{w / 2 + 1, h / 3 + 1}, Size2{w + 7, h + 5}, Size2{w, h / 2 + 1}}) {
        std::vector<uint8_t> resized(static_cast<std::size_t>(to.width) * to.height * 3);
        ResizeBilinear(resized.data(), frame.data(), w, h, to.width, to.height);
        keep(resized);
        ResizeBilinearToBitmap(resized.data(), frame.data(), w, h, to.width, to.height);
        keep(resized);
    }
    return out;
}

TEST_F(ThreadCountTest, EveryKernelGivesTheBytesOfOneThread) {
    std::mt19937 rng(149);
    for (const Size2& s : kSizes) {
        const std::vector<uint8_t> frame = test::RandomImage(s.width, s.height, rng);
        SetEngineThreads(1);
        const std::vector<uint64_t> single = RunKernels(s, frame);
        for (const int threads : kThreadCounts) {
            SetEngineThreads(threads);
            EXPECT_EQ(RunKernels(s, frame), single) << s.width << "x" << s.height << " on " << threads << " threads";
        }
    }
}

// The view kernels at the viewer's sizes: the turned window and the zooms.
TEST_F(ThreadCountTest, ViewKernelsGiveTheBytesOfOneThread) {
    std::mt19937 rng(151);
    const std::vector<uint8_t> block = test::RandomImage(960, 960, rng);
    const std::vector<uint8_t> cut = test::RandomImage(320, 240, rng);
    const auto run = [&] {
        std::vector<uint8_t> out(320 * 480 * 3 + 2 * 1080 * 810 * 3);
        RotateCrop(out.data(), block.data(), 960, 320, 480, 2.1f, -346);
        ZoomCrop(out.data() + 320 * 480 * 3, cut.data(), 7, 1080, 810);
        ZoomCrop(out.data() + 320 * 480 * 3 + 1080 * 810 * 3, cut.data(), 0, 640, 480);
        return out;
    };
    SetEngineThreads(1);
    const std::vector<uint8_t> single = run();
    for (const int threads : kThreadCounts) {
        SetEngineThreads(threads);
        EXPECT_TRUE(run() == single) << threads << " threads";
    }
}

// Which band of which call wrote each row.
struct Coverage {
    std::mutex mutex;
    std::vector<int> writes;
    std::vector<std::thread::id> threads;
};

// A pause in each band gives every worker time to take one.
void Cover(int rows, std::size_t cost, Coverage& c, std::chrono::microseconds pause = {}) {
    c.writes.assign(static_cast<std::size_t>(rows), 0);
    ParallelRows(rows, cost, [&](int first, int last) {
        std::this_thread::sleep_for(pause);
        const std::lock_guard<std::mutex> lock(c.mutex);
        for (int r = first; r < last; ++r) ++c.writes[r];
        c.threads.push_back(std::this_thread::get_id());
    });
}

TEST_F(ThreadCountTest, BandsCoverEveryRowOnce) {
    const struct {
        int threads, rows;
        std::size_t cost;
    } cases[] = {{1, 1000, 100000}, {3, 1, 100000}, {3, 7, 100000}, {8, 1000, 100000},
                 {8, 3000, 4000},   {5, 33, 65536}, {8, 100, 1},    {64, 5000, 1 << 20}};
    for (const auto& c : cases) {
        SetEngineThreads(c.threads);
        Coverage coverage;
        Cover(c.rows, c.cost, coverage);
        EXPECT_EQ(std::count(coverage.writes.begin(), coverage.writes.end(), 1), c.rows)
            << c.threads << " threads, " << c.rows << " rows";
    }
}

// One thread runs the whole job as one band on the caller.
TEST_F(ThreadCountTest, OneThreadRunsTheJobOnTheCaller) {
    SetEngineThreads(1);
    EXPECT_EQ(EngineThreads(), 1);
    std::vector<std::pair<int, int>> bands;
    std::vector<std::thread::id> threads;
    ParallelRows(4000, 1 << 20, [&](int first, int last) {
        bands.emplace_back(first, last);
        threads.push_back(std::this_thread::get_id());
    });
    EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 4000}}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

// An exception in one band reaches the caller after the others have ended,
// and the pool takes the next job.
TEST_F(ThreadCountTest, PassesOnAnExceptionOfABand) {
    SetEngineThreads(4);
    std::atomic<int> rowsDone{0};
    EXPECT_THROW(ParallelRows(400, 1 << 20,
                              [&](int first, int last) {
                                  if (first == 0) throw std::runtime_error("band");
                                  rowsDone += last - first;
                              }),
                 std::runtime_error);
    EXPECT_GT(rowsDone.load(), 0);
    EXPECT_LT(rowsDone.load(), 400);
    Coverage coverage;
    Cover(400, 1 << 20, coverage);
    EXPECT_EQ(std::count(coverage.writes.begin(), coverage.writes.end(), 1), 400);
}

// Jobs from several threads at once, and a band that runs a kernel itself,
// all complete; a stopped pool starts again with the next job.
TEST_F(ThreadCountTest, TakesJobsFromSeveralThreadsAndNestedJobs) {
    SetEngineThreads(4);
    std::mt19937 rng(157);
    const std::vector<uint8_t> frame = test::RandomImage(300, 200, rng);
    std::vector<uint8_t> expected(frame.size());
    FlipFrame(frame.data(), expected.data(), 300, 200, true);
    std::vector<std::vector<uint8_t>> results(6, std::vector<uint8_t>(frame.size()));
    std::vector<std::thread> callers;
    for (std::size_t k = 0; k < results.size(); ++k) {
        callers.emplace_back([&, k] {
            if (k % 2) {
                FlipFrame(frame.data(), results[k].data(), 300, 200, true);
                return;
            }
            ParallelRows(2, 1 << 20, [&](int first, int) {
                if (first == 0) FlipFrame(frame.data(), results[k].data(), 300, 200, true);
            });
        });
    }
    for (std::thread& t : callers) t.join();
    for (std::size_t k = 0; k < results.size(); ++k) EXPECT_EQ(results[k], expected) << "caller " << k;
    StopEngineThreads();
    std::vector<uint8_t> again(frame.size());
    FlipFrame(frame.data(), again.data(), 300, 200, true);
    EXPECT_EQ(again, expected);
}

// Counts set and the pool stopped from another thread while several
// threads run kernels: every job runs to its end with the right bytes, and
// once the last count is in force no band runs beyond its threads.
TEST_F(ThreadCountTest, ACountSetWhileJobsRunLetsThemEndCorrectly) {
    std::mt19937 rng(163);
    const std::vector<uint8_t> frame = test::RandomImage(640, 480, rng);
    std::vector<uint8_t> expected(frame.size());
    FlipFrame(frame.data(), expected.data(), 640, 480, true);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int k = 0; k < 3; ++k) {
        callers.emplace_back([&] {
            std::vector<uint8_t> out(frame.size());
            while (!stop.load()) {
                FlipFrame(frame.data(), out.data(), 640, 480, true);
                if (out != expected) ++wrong;
            }
        });
    }
    const int counts[] = {1, 3, 8, 0, 64, 2};
    for (int round = 0; round < 40; ++round) {
        if (round % 7 == 6) StopEngineThreads();
        for (const int count : counts) SetEngineThreads(count);
    }
    stop.store(true);
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(EngineThreads(), 2);
    Coverage coverage;
    Cover(64, 1 << 20, coverage, std::chrono::milliseconds(1));
    std::sort(coverage.threads.begin(), coverage.threads.end());
    const auto distinct = std::unique(coverage.threads.begin(), coverage.threads.end()) - coverage.threads.begin();
    EXPECT_LE(distinct, 2);
    EXPECT_EQ(std::count(coverage.writes.begin(), coverage.writes.end(), 1), 64);
}

// Many small jobs back to back from one thread, while another thread runs
// kernels of its own, changes the count and ends the pool: every job covers
// its rows once, ended jobs write nothing into the next one, and every
// kernel keeps its bytes.
TEST_F(ThreadCountTest, SmallJobsWhileAnotherThreadChangesThePool) {
    SetEngineThreads(8);
    std::mt19937 rng(163);
    const std::vector<uint8_t> frame = test::RandomImage(640, 480, rng);
    std::vector<uint8_t> expected(frame.size());
    FlipFrame(frame.data(), expected.data(), 640, 480, true);
    std::atomic<bool> finished{false};
    int wrongFlips = 0;
    std::thread changer([&] {
        std::vector<uint8_t> flipped(frame.size());
        for (int i = 0; !finished; ++i) {
            if (i % 4 == 0) SetEngineThreads(1 + i / 4 % 8);
            if (i % 16 == 0) StopEngineThreads();
            FlipFrame(frame.data(), flipped.data(), 640, 480, true);
            wrongFlips += flipped != expected;
            std::this_thread::yield();
        }
    });
    std::vector<int> writes;
    int wrongJobs = 0;
    for (int job = 0; job < 20000; ++job) {
        const int rows = 1 + job % 97;
        writes.assign(static_cast<std::size_t>(rows), 0);
        ParallelRows(rows, 1 << 20, [&](int first, int last) {
            for (int r = first; r < last; ++r) ++writes[r];
        });
        wrongJobs += std::count(writes.begin(), writes.end(), 1) != rows;
    }
    finished = true;
    changer.join();
    EXPECT_EQ(wrongJobs, 0);
    EXPECT_EQ(wrongFlips, 0);
}

}  // namespace
}  // namespace zub
