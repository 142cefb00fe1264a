#include "host_loop.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include "circle.h"
#include "cli_error.h"
#include "frame_source.h"
#include "media_writer.h"
#include "panorama.h"
#include "progress.h"
#include "viewer_host.h"

namespace zub::cli {
namespace {

// Frames of the synthetic camera when --frames does not say.
constexpr int kCameraFrames = 90;

std::unique_ptr<FrameSource> OpenSource(const Options& options) {
    if (options.input.empty()) return std::make_unique<CameraSource>(options.camera);
    return std::make_unique<FileSource>(options.input, options.frames.has_value());
}

// The panorama and its writer, when --panorama asks for it.
struct PanoramaOutput {
    Panorama panorama;
    MediaWriter writer;
};

}  // namespace

void RunHost(const Options& options) {
    const std::unique_ptr<FrameSource> source = OpenSource(options);
    const int width = source->Width(), height = source->Height();
    std::vector<uint8_t> frame(static_cast<std::size_t>(width) * height * 3);
    if (!source->Next(frame.data())) throw CliError(kExitInput, "no picture in " + options.input);

    ViewerHost host(options.size, options.mode, options.surface);
    const Size picture = host.PictureSize();
    MediaWriter output(options.output, picture.width, picture.height, source->FrameRate());

    const std::optional<Circle> circle =
        ChooseCircle(options.circle, source->KnownCircle(), frame.data(), width, height);
    std::unique_ptr<PanoramaOutput> panorama;
    if (!options.panorama.empty()) {
        const Circle used = circle.value_or(ComponentDefaultCircle(width, height));
        panorama.reset(
            new PanoramaOutput{Panorama(width, height, used),
                               MediaWriter(options.panorama, kPanoColumns, used.radius, source->FrameRate())});
    }

    // The viewer builds its maps on the first frame it processes and shows
    // views from the next one on, so it is shown the first frame once before
    // the recording starts. The alignment goes in before that first tick, so
    // the maps are built for it.
    host.InputFrame(frame.data(), width, height);
    if (circle) host.SetAlignInfo(*circle);
    host.Tick();

    // A file runs to its end unless --frames says otherwise; the camera never ends.
    std::optional<int64_t> limit = options.frames;
    if (!limit && options.input.empty()) limit = kCameraFrames;
    Progress progress(limit ? limit : source->Length(), stderr, isatty(STDERR_FILENO));
    std::vector<uint8_t> pixels(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int64_t done = 0;;) {
        host.InputFrame(frame.data(), width, height);
        host.Tick();
        host.ReadPixels(pixels.data());
        output.Write(pixels.data());
        if (panorama) panorama->writer.Write(panorama->panorama.Unwrap(frame.data()));
        progress.Update(++done);
        if (done == limit || !source->Next(frame.data())) break;
    }
    output.Finish();
    if (panorama) panorama->writer.Finish();
    progress.Finish();
}

}  // namespace zub::cli
