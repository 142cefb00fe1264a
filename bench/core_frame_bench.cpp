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

// Builds the camera, the frames and the viewer outside the timed loop, so an iteration covers only
// handing in a frame, advancing the clock and the drawing this causes. The ranges are width,
// height, mode and renderer, in the order Arguments gives them.
void CoreFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const auto mode = static_cast<zub::Mode>(state.range(2));
    const auto renderer = state.range(3) ? zub::Renderer::kExact : zub::Renderer::kOnePass;
    // For 1280 x 1024 this gives 480, which leaves 32 pixels between the circle and the top and
    // bottom edges.
    const int radius = std::min(width, height) * 15 / 32;
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, radius});
    // Two different pictures take turns, so that successive frames are not identical.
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
    // The warm-up ends on frame 0 and the increment comes first, so the timed loop starts on frame
    // 1 and the alternation goes on unbroken.
    int i = 0;
    for (auto _ : state) {
        viewer.Core().InputFrame(frames[++i % 2].data(), width, height, FISHEYE_FORMAT_BGR24);
        viewer.Advance(33);
        benchmark::DoNotOptimize(viewer.Picture().Rgb().data());
    }
}

// A decoder's 4:2:0 frame, handed in as it is (hostColours 0) or converted
// into host colours first, as a host that hands in host frames must.
void CoreFrameFrom420(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const auto mode = static_cast<zub::Mode>(state.range(2));
    const bool hostColours = state.range(3) != 0;
    const int radius = std::min(width, height) * 15 / 32;
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, radius});
    // Luma from the camera's green, chroma from its red and blue: a picture
    // of the camera's edges and ramps.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    std::vector<uint8_t> planes[2];
    for (int f = 0; f < 2; ++f) {
        const std::vector<uint8_t> host = camera.HostFrame(f);
        // One block holds luma, then blue, then red: for 1280 x 1024 that is 1310720 + 2 * 327680
        // = 1966080 bytes.
        planes[f].resize(static_cast<std::size_t>(width) * height + 2 * chromaWidth * chromaHeight);
        // The host frame is bottom-up and the planes are top-down, so row y is read from height -
        // 1 - y. The + 1 picks green out of blue-green-red.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                planes[f][static_cast<std::size_t>(y) * width + x] =
                    host[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3 + 1];
        uint8_t* blue = planes[f].data() + static_cast<std::size_t>(width) * height;
        for (int j = 0; j < chromaHeight; ++j)
            for (int i = 0; i < chromaWidth; ++i) {
                // Takes the top left pixel of each 2 x 2 block instead of averaging the four. With
                // odd sizes the last sample still falls on the last column and row, so no read
                // leaves the frame.
                const std::size_t at = (static_cast<std::size_t>(height - 1 - 2 * j) * width + 2 * i) * 3;
                blue[j * chromaWidth + i] = host[at];
                blue[chromaWidth * chromaHeight + j * chromaWidth + i] = host[at + 2];
            }
    }
    // Describes the planes of frame f by pointers into its block, so that handing in a frame needs
    // no copy here.
    const auto view = [&](int f) {
        const uint8_t* blue = planes[f].data() + static_cast<std::size_t>(width) * height;
        return zub::Yuv420Planes{planes[f].data(), width, blue, blue + chromaWidth * chromaHeight, chromaWidth, 1,
                                 width, height};
    };
    const zub::YuvColours colours = {false, false, false};
    std::vector<uint8_t> converted(static_cast<std::size_t>(width) * height * 3);
    zub::CanvasViewer viewer({650, 530}, zub::Renderer::kOnePass, false);
    viewer.Command(zub::DisplayModeEntryOf(mode)->command);
    const FisheyeAlignInfo circle = {0, height / 2, width / 2, radius, radius, {}};
    // Runs inside the timed loop, so with hostColours set the conversion counts towards the
    // frame's time. The conversion is split into bands of rows that write to separate parts of one
    // buffer, allocated beforehand and reused for each frame.
    const auto input = [&](int f) {
        if (hostColours) {
            zub::ParallelBands(height, static_cast<std::size_t>(width), [&](int first, int last) {
                zub::Yuv420ToHostFrame(view(f), colours, first, last, converted.data());
            });
            viewer.Core().InputFrame(converted.data(), width, height, FISHEYE_FORMAT_BGR24);
        } else {
            viewer.Core().InputFrame(view(f), colours);
        }
    };
    // The same warm-up as in CoreFrame: frames 0, 1, 0, with the circle set once after the first
    // is handed in.
    for (int i = 0; i < 3; ++i) {
        input(i % 2);
        if (i == 0) viewer.Core().SetAlignInfo(FISHEYE_KIND_ALIGNINFO, &circle);
        viewer.Advance(33);
    }
    int i = 0;
    for (auto _ : state) {
        input(++i % 2);
        viewer.Advance(33);
        benchmark::DoNotOptimize(viewer.Picture().Rgb().data());
    }
}

// The product pairs each width with each height, so 1280 x 2048 and 2048 x 1024 run too: 16 cases
// in all.
BENCHMARK(CoreFrameFrom420)
    ->ArgsProduct({{1280, 2048}, {1024, 2048}, {static_cast<int>(zub::Mode::kM1), static_cast<int>(zub::Mode::kM3)},
                   {0, 1}})
    ->ArgNames({"width", "height", "mode", "hostColours"})
    ->Unit(benchmark::kMillisecond)
    ->Apply(zub::bench::BestOfFive);

// Registers 3 sizes by 3 modes by 2 renderers, 18 cases. The order of the values must match both
// the names below and the range indices CoreFrame reads.
void Arguments(benchmark::internal::Benchmark* b) {
    for (const auto& size : {std::pair{1280, 1024}, std::pair{2048, 2048}, std::pair{4000, 3000}})
        for (const zub::Mode mode : {zub::Mode::kM1, zub::Mode::kM2, zub::Mode::kM3})
            for (int exact : {0, 1}) b->Args({size.first, size.second, static_cast<int>(mode), exact});
    b->ArgNames({"width", "height", "mode", "exact"});
    b->Unit(benchmark::kMillisecond)->Apply(zub::bench::BestOfFive);
}

BENCHMARK(CoreFrame)->Apply(Arguments);

}  // namespace
