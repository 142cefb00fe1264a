/*
 * Times the fisheye engine's steps one by one and as a whole pipeline: building the maps,
 * remapping, unwrapping the panorama, cutting and zooming views, and flipping frames. The fixtures
 * allocate and fill their buffers before the timed loop, so the loop holds just the engine calls
 * and the barriers that keep the compiler from dropping their results. Where a plain reference
 * exists, it gets the same inputs as the engine's own function and reports under a "/plain" or
 * "Plain" name. The thread count is state of the engine shared by the whole process, so the
 * benchmarks that change it set it back to the default at their end.
 */
#include <benchmark/benchmark.h>
#include <zubfisheye/engine.h>

#include <cmath>
#include <vector>

#include "../engine/kernels.h"
#include "../engine/reference.h"
#include "bench_frames.h"
#include "best_of.h"

namespace zub::bench {
namespace {

// Shared machines disturb single runs: every benchmark reports the best of
// five beside mean and median.
void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Args({1280, 1024})->Args({2880, 2880})->Unit(benchmark::kMillisecond)->Apply(BestOfFive);
}

// The function under test is a template argument, so the engine's remap and the plain one run
// through an identical body and must share this exact signature.
template <void (*Remap)(const uint8_t*, uint8_t*, const MapEntry*, int, int)>
void BM_Remap(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> src = NoiseFrame(width, height);
    const std::vector<MapEntry> map = BenchLensMap(width, height);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        Remap(src.data(), dst.data(), map.data(), width, height);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // An item is a pixel: 1280 x 1024 counts 1,310,720 an iteration, and the report shows pixels
    // per second. The product starts from the 64-bit iteration count, so long runs do not overflow
    // an int.
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_Remap<RemapFrame>)->Name("RemapFrame")->Apply(SizeArgs);
BENCHMARK(BM_Remap<reference::RemapFrame>)->Name("RemapFrame/plain")->Apply(SizeArgs);

// The remap's pixel loop on each implementation this machine has.
void BM_RemapOnPath(benchmark::State& state, CpuLevel path) {
    // The check has to come before the kernel is used, since running AVX2 or SSE4.1 code on a
    // processor without it ends in an illegal instruction. The skipped run is reported as an error
    // and has no timing.
    if (!CpuHas(path)) {
        state.SkipWithError("not supported on this machine");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> src = NoiseFrame(width, height);
    const std::vector<MapEntry> map = BenchLensMap(width, height);
    std::vector<uint8_t> dst(src.size());
    const SampleBounds bounds{WideEnd(src.size(), width * 3u), ~0u};
    for (auto _ : state) {
        // Calls the kernel directly with the whole map in one go, so RemapFrame's own work around
        // it is not measured. A row is width * 3 bytes, 3840 at 1280 pixels wide.
        KernelsFor(path).sample(src.data(), width * 3, map.data(), map.size(), bounds, dst.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK_CAPTURE(BM_RemapOnPath, avx2, CpuLevel::Avx2)->Apply(SizeArgs);
BENCHMARK_CAPTURE(BM_RemapOnPath, sse41, CpuLevel::Sse41)->Apply(SizeArgs);

// Each map alone for a 1280 x 1024 frame with radius 500.
constexpr int kWidth = 1280, kHeight = 1024, kRadius = 500;

// The centre goes in as row before column, here 512 and 640. The benchmark's argument is the
// second radius: 500 equals the first one, and 480 times the case where the two differ.
void BM_BuildLensMap(benchmark::State& state) {
    std::vector<MapEntry> map(kWidth * kHeight);
    const int rv = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BuildLensMap(kHeight / 2, kWidth / 2, kRadius, rv, kWidth, kHeight, map.data());
        benchmark::DoNotOptimize(map.data());
    }
}
BENCHMARK(BM_BuildLensMap)->Arg(kRadius)->Arg(kRadius - 20)->Unit(benchmark::kMillisecond)->Apply(BestOfFive);

// Takes equal radii only, so its figure compares with BM_BuildLensMap at 500 and not with the run
// at 480.
void BM_BuildLensMapPlain(benchmark::State& state) {
    std::vector<MapEntry> map(kWidth * kHeight);
    for (auto _ : state) {
        reference::BuildLensMap(kHeight / 2, kWidth / 2, kRadius, kRadius, kWidth, kHeight, map.data());
        benchmark::DoNotOptimize(map.data());
    }
}
BENCHMARK(BM_BuildLensMapPlain)->Unit(benchmark::kMillisecond)->Apply(BestOfFive);

template <void (*Build)(int, int, int, int, int, MapEntry*)>
void BM_BuildPanoMap(benchmark::State& state) {
    // The panorama's map has kPanoColumns entries for each of radius rows, 500 here, whatever the
    // frame's size.
    std::vector<MapEntry> map(kPanoColumns * kRadius);
    for (auto _ : state) {
        Build(kHeight / 2, kWidth / 2, kRadius, kWidth, kHeight, map.data());
        benchmark::DoNotOptimize(map.data());
    }
}
BENCHMARK(BM_BuildPanoMap<BuildPanoMap>)->Name("BuildPanoMap")->Unit(benchmark::kMillisecond)->Apply(BestOfFive);
BENCHMARK(BM_BuildPanoMap<reference::BuildPanoMap>)
    ->Name("BuildPanoMap/plain")
    ->Unit(benchmark::kMillisecond)
    ->Apply(BestOfFive);

// Both maps of a centred circle as the pipeline builds them, per size and
// thread count (0 for the default).
void BM_BuildMaps(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // Set before the loop, so the timed calls already run with the requested count.
    SetEngineThreads(static_cast<int>(state.range(2)));
    const int radius = BenchRadius(width, height);
    std::vector<MapEntry> lens(static_cast<std::size_t>(width) * height);
    std::vector<MapEntry> pano(static_cast<std::size_t>(kPanoColumns) * radius);
    for (auto _ : state) {
        BuildLensMap(height / 2, width / 2, radius, radius, width, height, lens.data());
        BuildPanoMap(height / 2, width / 2, radius, width, height, pano.data());
        benchmark::DoNotOptimize(lens.data());
        benchmark::DoNotOptimize(pano.data());
    }
    // Without this reset the count would carry over into the benchmarks that run later in the same
    // process.
    SetEngineThreads(0);
}
// Each frame size has a product of its own. A single product over both widths and both heights
// would also give mixed sizes such as 1280 x 2880.
BENCHMARK(BM_BuildMaps)
    ->ArgNames({"width", "height", "threads"})
    ->ArgsProduct({{1280}, {1024}, {1, 0}})
    ->ArgsProduct({{2880}, {2880}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(BestOfFive);

// One frame through FisheyePipeline, the host frame to the corrected frame
// and the panorama, per size and thread count (0 for the default).
void BM_FisheyePipeline(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    SetEngineThreads(static_cast<int>(state.range(2)));
    const std::vector<uint8_t> host = NoiseFrame(width, height);
    const int radius = BenchRadius(width, height);
    FisheyePipeline pipeline;
    // Configured once ahead of the loop, so the cost of this call stays out of the frame time. The
    // circle is given as row, column and two equal radii.
    pipeline.Configure({height / 2, width / 2, radius, radius}, width, height);
    std::vector<uint8_t> corrected(host.size());
    std::vector<uint8_t> pano(static_cast<std::size_t>(kPanoColumns) * radius * 3);
    for (auto _ : state) {
        pipeline.Process(host.data(), corrected.data(), pano.data());
        benchmark::DoNotOptimize(pano.data());
        benchmark::ClobberMemory();
    }
    // Counts the host frame's pixels alone; the panorama's pixels are part of the time but not of
    // the item count.
    state.SetItemsProcessed(state.iterations() * width * height);
    SetEngineThreads(0);
}
BENCHMARK(BM_FisheyePipeline)
    ->ArgNames({"width", "height", "threads"})
    ->ArgsProduct({{1280}, {1024}, {1, 0}})
    ->ArgsProduct({{2880}, {2880}, {1, 0}})
    ->ArgsProduct({{4000}, {3000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Apply(BestOfFive);

// The map is built once, outside the loop, so this is the cost of applying a panorama map without
// that of making it.
void BM_UnwrapPanorama(benchmark::State& state) {
    const std::vector<uint8_t> src = NoiseFrame(kWidth, kHeight);
    std::vector<MapEntry> map(kPanoColumns * kRadius);
    BuildPanoMap(kHeight / 2, kWidth / 2, kRadius, kWidth, kHeight, map.data());
    std::vector<uint8_t> pano(kPanoColumns * kRadius * 3);
    for (auto _ : state) {
        UnwrapPanorama(src.data(), pano.data(), map.data(), kWidth, kHeight, kRadius);
        benchmark::DoNotOptimize(pano.data());
    }
}
BENCHMARK(BM_UnwrapPanorama)->Unit(benchmark::kMicrosecond)->Apply(BestOfFive);

// A zoomed view: the 320 x 240 cut at zoom step z into a display size.
void BM_ZoomCrop(benchmark::State& state) {
    const std::vector<uint8_t> cut = NoiseFrame(320, 240);
    const int zoom = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    std::vector<uint8_t> view(static_cast<std::size_t>(width) * height * 3);
    for (auto _ : state) {
        ZoomCrop(view.data(), cut.data(), zoom, width, height);
        benchmark::DoNotOptimize(view.data());
    }
}
// Zoom steps 0, 7 and 28 keep the view at the cut's own size, so they differ by the step alone.
// The last run repeats step 7 with four times the pixels.
BENCHMARK(BM_ZoomCrop)
    ->Args({0, 320, 240})
    ->Args({7, 320, 240})
    ->Args({28, 320, 240})
    ->Args({7, 640, 480})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(BestOfFive);

// One view extraction: the turned 320 x 480 window of the block around the
// circle, read straight from the frame, and its reduction to the 320 x 240
// cut. Frame sides and radius per run; the window samples are as many at
// every radius, spread wider.
template <void (*Sample)(uint8_t*, const uint8_t*, int, int, const ViewWindow&, int, int, int)>
void BM_ViewExtraction(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const int radius = static_cast<int>(state.range(2));
    const std::vector<uint8_t> corrected = NoiseFrame(width, height);
    std::vector<uint8_t> rotated(320 * 480 * 3);
    std::vector<uint8_t> cut(320 * 240 * 3);
    // 135 degrees comes out as about 2.354 radians, slightly under the exact 2.356, because
    // 0.00555 is a little less than 1/180.
    const float theta = static_cast<float>(((45 + 90) % 360) * 0.00555 * 3.1416);
    const ViewWindow window = ViewWindowForCircle(height / 2, width / 2, radius, theta, -346);
    for (auto _ : state) {
        Sample(rotated.data(), corrected.data(), width, height, window, 320, 0, 480);
        // Halves the window's 480 rows to 240 and keeps its 320 columns. It is the same call for
        // both variants, so it adds an equal share to each figure and narrows the ratio between
        // them.
        ResizeBilinear(cut.data(), rotated.data(), 320, 480, 320, 240);
        benchmark::DoNotOptimize(cut.data());
    }
}
void ViewArgs(benchmark::internal::Benchmark* b) {
    // Arguments are width, height and radius. The second set is the first at half scale, and in
    // the last one the radius of 1440 is half the frame's side, so the circle reaches the edges.
    b->Args({kWidth, kHeight, kRadius})
        ->Args({640, 512, 250})
        ->Args({2048, 2048, 1000})
        ->Args({2880, 2880, 1440})
        ->Unit(benchmark::kMicrosecond)
        ->Apply(BestOfFive);
}
BENCHMARK(BM_ViewExtraction<SampleViewWindow>)->Name("ViewExtraction")->Apply(ViewArgs);
BENCHMARK(BM_ViewExtraction<reference::SampleViewWindow>)->Name("ViewExtraction/plain")->Apply(ViewArgs);

// The frame's flip into the working layout.
template <void (*Flip)(const uint8_t*, uint8_t*, int, int, bool)>
void BM_FlipFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> src = NoiseFrame(width, height);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        // The flag stays true for both variants, so the other case is not timed.
        Flip(src.data(), dst.data(), width, height, true);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlipFrame<FlipFrame>)->Name("FlipFrame")->Apply(SizeArgs);
BENCHMARK(BM_FlipFrame<reference::FlipFrame>)->Name("FlipFrame/plain")->Apply(SizeArgs);

}  // namespace
}  // namespace zub::bench
