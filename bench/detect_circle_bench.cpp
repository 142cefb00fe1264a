// The circle search of one frame of the synthetic camera, as a host runs it on
// the first frame it is handed.
#include <benchmark/benchmark.h>
#include <synthcam/synthetic_camera.h>
#include <zubfisheye/engine.h>

#include <vector>

#include "best_of.h"

namespace zub::bench {
namespace {

void Detect(benchmark::State& state, const synth::CameraParams& camera) {
    const std::vector<uint8_t> frame = synth::SyntheticCamera(camera).RgbFrame(0);
    for (auto _ : state) {
        Circle circle{};
        benchmark::DoNotOptimize(DetectCircle(frame.data(), camera.width, camera.height, &circle));
        benchmark::DoNotOptimize(circle);
    }
}

// The camera's default picture: the circle inside the frame.
void BM_DetectCircleInside(benchmark::State& state) { Detect(state, {}); }
BENCHMARK(BM_DetectCircleInside)->Unit(benchmark::kMillisecond)->Apply(BestOfFive);

// A circle the top and bottom of a 1280 x 960 frame cut.
void BM_DetectCircleCut(benchmark::State& state) { Detect(state, {1280, 960, 480, 640, 515, 8}); }
BENCHMARK(BM_DetectCircleCut)->Unit(benchmark::kMillisecond)->Apply(BestOfFive);

// The same with a glow fading out of the rim and a red timestamp in a corner.
void BM_DetectCircleCutGlowText(benchmark::State& state) {
    synth::CameraParams camera{1280, 960, 480, 640, 515, 8};
    camera.rimGlowWidth = 40;
    camera.rimGlowPeak = 90;
    camera.stamps[0] = {"2024-05-17 08:31:12", 16, 16, 3, 230, 20, 20};
    Detect(state, camera);
}
BENCHMARK(BM_DetectCircleCutGlowText)->Unit(benchmark::kMillisecond)->Apply(BestOfFive);

}  // namespace
}  // namespace zub::bench
