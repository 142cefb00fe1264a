// One processed frame of a viewer core drawing into a picture in memory, as
// the command-line host and the GStreamer element drive it: the frame handed
// in and the clock moved on by a frame period, drawing included.
#include <benchmark/benchmark.h>
#include <canvas_viewer.h>
#include <display_mode.h>
#include <synthcam/synthetic_camera.h>

#include <algorithm>
#include <vector>

#include "best_of.h"

namespace {

void CoreFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const auto mode = static_cast<zub::Mode>(state.range(2));
    const auto renderer = state.range(3) ? zub::Renderer::kExact : zub::Renderer::kOnePass;
    const int radius = std::min(width, height) * 15 / 32;
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, radius});
    const std::vector<uint8_t> frames[2] = {camera.HostFrame(0), camera.HostFrame(1)};
    zub::CanvasViewer viewer({650, 530}, renderer, false);
    viewer.Command(zub::DisplayModeEntryOf(mode)->command);
    const FisheyeAlignInfo circle = {0, height / 2, width / 2, radius, radius, {}};
    // The first frames build the maps and settle the layout.
    for (int i = 0; i < 3; ++i) {
        viewer.Core().InputFrame(frames[i % 2].data(), width, height, FISHEYE_FORMAT_BGR24);
        if (i == 0) viewer.Core().SetAlignInfo(FISHEYE_KIND_ALIGNINFO, &circle);
        viewer.Advance(33);
    }
    int i = 0;
    for (auto _ : state) {
        viewer.Core().InputFrame(frames[++i % 2].data(), width, height, FISHEYE_FORMAT_BGR24);
        viewer.Advance(33);
        benchmark::DoNotOptimize(viewer.Picture().Rgb().data());
    }
}

void Arguments(benchmark::internal::Benchmark* b) {
    for (const auto& size : {std::pair{1280, 1024}, std::pair{2048, 2048}, std::pair{4000, 3000}})
        for (const zub::Mode mode : {zub::Mode::kM1, zub::Mode::kM2, zub::Mode::kM3})
            for (int exact : {0, 1}) b->Args({size.first, size.second, static_cast<int>(mode), exact});
    b->ArgNames({"width", "height", "mode", "exact"});
    b->Unit(benchmark::kMillisecond)->Apply(zub::bench::BestOfFive);
}

BENCHMARK(CoreFrame)->Apply(Arguments);

}  // namespace
