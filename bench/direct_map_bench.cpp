// The one-pass renderer's two steps for one 320 x 240 view of a camera: the
// composed map built for a view that moved, and the picture sampled through it.
#include <benchmark/benchmark.h>
#include <zubfisheye/engine.h>

#include <vector>

#include "bench_frames.h"
#include "best_of.h"

namespace zub::bench {
namespace {

struct ViewOfCamera {
    int width, height;
    LensLaw law;
    ViewChain chain;

    ViewOfCamera(int w, int h) : ViewOfCamera(w, h, std::min(w, h) * 15 / 32, 0.9f) {}
    ViewOfCamera(int w, int h, int radius, float angle) : width(w), height(h) {
        law.Configure({h / 2, w / 2, radius, radius}, w, h);
        chain = {ViewWindowForCircle(h / 2, w / 2, radius, angle, -346), 0, 320, 240, 320, 240};
    }
};

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Args({1280, 1024})->Args({2048, 2048})->Args({4000, 3000})->Unit(benchmark::kMicrosecond)->Apply(BestOfFive);
}

void BM_DirectMapBuild(benchmark::State& state) {
    ViewOfCamera v(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DirectMap map;
    for (auto _ : state) {
        map.Build(v.law, v.chain);
        benchmark::DoNotOptimize(map.Row(0));
    }
    state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_DirectMapBuild)->Apply(SizeArgs);

void SampleView(benchmark::State& state, const ViewOfCamera& v) {
    const std::vector<uint8_t> frame = NoiseFrame(v.width, v.height);
    DirectMap map;
    map.Build(v.law, v.chain);
    std::vector<uint8_t> picture(320 * 240 * 3);
    for (auto _ : state) {
        map.Sample(frame.data(), picture.data() + 239 * 320 * 3, -320 * 3);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 320 * 240);
}

void BM_DirectMapSample(benchmark::State& state) {
    SampleView(state, ViewOfCamera(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_DirectMapSample)->Apply(SizeArgs);

// The same picture sampled from the camera's 4:2:0 frame, as a decoder gives
// it: luma and chroma blended at each pixel's point, then its colour.
void BM_DirectMapSampleYuv420(benchmark::State& state) {
    const ViewOfCamera v(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<uint8_t> noise = NoiseFrame(v.width, v.height);
    const int chromaWidth = (v.width + 1) / 2;
    const uint8_t* blue = noise.data() + static_cast<std::size_t>(v.width) * v.height;
    const Yuv420Planes planes{noise.data(), v.width, blue, blue + chromaWidth, 2 * chromaWidth, 1, v.width, v.height};
    std::vector<uint8_t> frame(Yuv420FrameBytes(v.width, v.height));
    PackYuv420Frame(planes, frame.data());
    DirectMap map;
    map.Build(v.law, v.chain);
    std::vector<uint8_t> picture(320 * 240 * 3);
    for (auto _ : state) {
        map.SampleYuv420(frame.data(), {false, false, false}, picture.data() + 239 * 320 * 3, -320 * 3);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_DirectMapSampleYuv420)->Apply(SizeArgs);

// What sampling from the host colours costs besides: the frame's conversion.
void BM_Yuv420ToHostFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> noise = NoiseFrame(width, height);
    const int chromaWidth = (width + 1) / 2;
    const uint8_t* blue = noise.data() + static_cast<std::size_t>(width) * height;
    const Yuv420Planes planes{noise.data(), width, blue, blue + chromaWidth, 2 * chromaWidth, 1, width, height};
    std::vector<uint8_t> host(noise.size());
    for (auto _ : state) {
        Yuv420ToHostFrame(planes, {false, false, false}, 0, height, host.data());
        benchmark::DoNotOptimize(host.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_Yuv420ToHostFrame)->Apply(SizeArgs);

// A view of a circle that a 16:9 frame cuts at the top and bottom, turned
// towards the cut: a quarter of it grey, the picture's edge crossing its rows.
void BM_DirectMapSampleCutCircle(benchmark::State& state) { SampleView(state, ViewOfCamera(1280, 720, 600, 2.5f)); }
BENCHMARK(BM_DirectMapSampleCutCircle)->Unit(benchmark::kMicrosecond)->Apply(BestOfFive);

}  // namespace
}  // namespace zub::bench
