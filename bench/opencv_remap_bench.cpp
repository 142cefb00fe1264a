// The yardstick: OpenCV's fixed-point bilinear remap on one thread, through
// the same lens map as RemapFrame, converted to its 16-bit coordinates and
// 5-bit interpolation-table indexes.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench_frames.h"
#include "best_of.h"

namespace zub::bench {
namespace {

void BM_CvRemap(benchmark::State& state) {
    // Zero turns OpenCV's own threading off, so the remap runs on the calling thread.
    cv::setNumThreads(0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<uint8_t> pixels = NoiseFrame(width, height);
    // Wraps the vector without copying, so pixels must outlive src.
    const cv::Mat src(height, width, CV_8UC3, pixels.data());
    const std::vector<MapEntry> map = BenchLensMap(width, height);
    cv::Mat xy(height, width, CV_16SC2);
    cv::Mat table(height, width, CV_16UC1);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const MapEntry& e = map[static_cast<std::size_t>(r) * width + c];
            // The flat index splits into x first, then y: with width 1280, index 2570 becomes
            // column 10, row 2.
            xy.at<cv::Vec2s>(r, c) =
                cv::Vec2s(static_cast<short>(e.index % width), static_cast<short>(e.index / width));
            // The shift drops five fraction bits and the row part selects a run of 32 entries:
            // fractions 512 and 256 give 16 * 32 + 8 = 520.
            table.at<uint16_t>(r, c) =
                static_cast<uint16_t>((e.rowFraction >> 5) * cv::INTER_TAB_SIZE + (e.colFraction >> 5));
        }
    }
    // Allocated in the result's size and type, so the timed remap need not allocate it.
    cv::Mat dst(height, width, CV_8UC3);
    for (auto _ : state) {
        cv::remap(src, dst, xy, table, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    // Items are pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_CvRemap)
    ->Name("cv::remap")
    ->Args({1280, 1024})
    ->Args({2880, 2880})
    ->Unit(benchmark::kMillisecond)
    ->Apply(BestOfFive);

}  // namespace
}  // namespace zub::bench
