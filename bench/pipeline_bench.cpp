// One whole processed frame through the public interface: the frame handed in
// and one tick of the frame timer, drawing included, per size, mode and path;
// beside it, the copy of one camera frame, the yardstick of a processed frame.
#include <ZubFisheye.h>
#include <benchmark/benchmark.h>
#include <resource.h>
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/headless.h>

#include <cstring>
#include <utility>
#include <vector>

#include "best_of.h"

namespace {

constexpr unsigned kWmTimer = 0x0113;
constexpr unsigned kWmCommand = 0x0111;

// Where the viewer is moved to, by the "moved" argument: nowhere (its opening
// size), 720 x 540 (the size the reset command gives it) or 650 x 530 (the
// layouts' own extent, scale 1 whatever the template's size).
constexpr ZF_RECT kMovedTo[] = {{}, {0, 0, 720, 540}, {0, 0, 650, 530}};

void ProcessedFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const unsigned mode = static_cast<unsigned>(state.range(2));
    const bool surface = state.range(3) != 0;
    const int radius = std::min(width, height) * 15 / 32;
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, radius});
    const std::vector<uint8_t> frames[2] = {camera.HostFrame(0), camera.HostFrame(1)};

    void* host = ZubHeadless_CreateWindow(720, 540);
    IFishEye* fisheye = IFishEye_Create();
    ZF_HWND viewer = fisheye->CreateWnd(0, static_cast<ZF_HWND>(host));
    if (const int moved = static_cast<int>(state.range(4))) fisheye->MoveWnd(0, &kMovedTo[moved]);
    fisheye->SetDDrawMode(0, surface);
    ZubHeadless_SendMessage(viewer, kWmCommand, mode, 0);
    const FisheyeAlignInfo circle = {0, height / 2, width / 2, radius, radius, {}};
    // The first frames build the maps and settle the layout.
    for (int i = 0; i < 3; ++i) {
        fisheye->InputFrame(0, frames[i % 2].data(), width, height, FISHEYE_FORMAT_BGR24);
        if (i == 0) fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &circle);
        ZubHeadless_SendMessage(viewer, kWmTimer, 100, 0);
    }
    int i = 0;
    for (auto _ : state) {
        fisheye->InputFrame(0, frames[++i % 2].data(), width, height, FISHEYE_FORMAT_BGR24);
        ZubHeadless_SendMessage(viewer, kWmTimer, 100, 0);
    }
    fisheye->DestroyWnd(0);
    IFishEye_Release(fisheye);
    ZubHeadless_DestroyWindow(host);
}

// A camera frame copied as a whole, on the calling thread.
void FrameCopy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1)) * 3;
    const std::vector<uint8_t> from(bytes, 1);
    std::vector<uint8_t> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

constexpr std::pair<int, int> kSizes[] = {{640, 480}, {1280, 1024}, {2048, 2048}, {2880, 2880}, {4000, 3000}};

void Arguments(benchmark::internal::Benchmark* b) {
    for (const auto& size : kSizes)
        for (int mode : {ID_MODE_M1, ID_MODE_M2, ID_MODE_M3})
            for (int surface : {0, 1})
                for (int moved : {0, 1, 2}) b->Args({size.first, size.second, mode, surface, moved});
    b->ArgNames({"width", "height", "mode", "surface", "moved"});
    b->Unit(benchmark::kMillisecond)->Apply(zub::bench::BestOfFive);
}

void CopyArguments(benchmark::internal::Benchmark* b) {
    for (const auto& size : kSizes) b->Args({size.first, size.second});
    b->ArgNames({"width", "height"});
    b->Unit(benchmark::kMillisecond)->Apply(zub::bench::BestOfFive);
}

BENCHMARK(ProcessedFrame)->Apply(Arguments);
BENCHMARK(FrameCopy)->Apply(CopyArguments);

}  // namespace
