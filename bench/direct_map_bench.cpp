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

    ViewOfCamera(int w, int h) : width(w), height(h) {
        const int radius = std::min(w, h) * 15 / 32;
        law.Configure({h / 2, w / 2, radius, radius}, w, h);
        chain = {ViewWindowForCircle(h / 2, w / 2, radius, 0.9f, -346), 0, 320, 240, 320, 240};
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

void BM_DirectMapSample(benchmark::State& state) {
    ViewOfCamera v(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
BENCHMARK(BM_DirectMapSample)->Apply(SizeArgs);

}  // namespace
}  // namespace zub::bench
