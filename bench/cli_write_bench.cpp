// The writing side of the command-line host per picture at the size the
// host's M3 view is measured at: the colour conversion alone, conversion
// and encoding one after another on one thread, and the queued output that
// converts several pictures at once and encodes them in order.
#include <benchmark/benchmark.h>
#include <synthcam/synthetic_camera.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "best_of.h"
#include "media_writer.h"
#include "queued_output.h"

namespace {

// Pictures per file: each run of the loop writes a whole file, so that the
// queued output's last pictures and the encoder's flush are counted.
constexpr int kPictures = 60;

enum Path { kConversion, kOneThread, kQueued };

void WriteSide(benchmark::State& state) {
    const int width = 1300, height = 838;
    const Path path = static_cast<Path>(state.range(0));
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("zub-write-bench-" + std::to_string(getpid()) + (state.range(1) ? ".mkv" : ".mp4")))
                                 .string();
    const zub::synth::SyntheticCamera camera({width, height, height / 2, width / 2, height * 15 / 32});
    const std::vector<uint8_t> pictures[2] = {camera.RgbFrame(0), camera.RgbFrame(1)};
    av_log_set_level(AV_LOG_QUIET);
    // x264's fastest preset, so that the figure is the host's side of the writing.
    zub::cli::EncoderChoice choice;
    if (!state.range(1)) choice.settings.push_back({"-preset", "preset", "ultrafast"});
    for (auto _ : state) {
        if (path == kQueued) {
            zub::cli::QueuedOutput output(file, "", width, height, {30, 1}, choice);
            for (int i = 0; i < kPictures; ++i) {
                std::memcpy(output.Picture(), pictures[i % 2].data(), pictures[i % 2].size());
                output.Put();
            }
            output.Finish();
        } else {
            zub::cli::MediaWriter writer(file, "", width, height, {30, 1}, 1, choice);
            for (int i = 0; i < kPictures; ++i) {
                if (path == kConversion)
                    writer.Convert(0, pictures[i % 2].data());
                else
                    writer.Write(pictures[i % 2].data());
            }
            writer.Finish();
        }
    }
    std::filesystem::remove(file);
    // Seconds of real time per picture.
    state.counters["per_picture"] =
        benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(WriteSide)
    ->ArgsProduct({{kConversion, kOneThread, kQueued}, {0, 1}})
    ->ArgNames({"path", "mkv"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(zub::bench::BestOfFive);

}  // namespace
