#include "host_loop.h"

#include <host_viewer/core_viewer.h>
#include <unistd.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circle.h"
#include "cli_error.h"
#include "frame_source.h"
#include "interrupt.h"
#include "media_writer.h"
#include "output_check.h"
#include "output_pace.h"
#include "panorama.h"
#include "progress.h"
#include "progress_report.h"
#include "queued_output.h"
#include "read_ahead.h"

namespace zub::cli {
namespace {

// Frames of the synthetic camera when --frames does not say.
constexpr int kCameraFrames = 90;

using host::CoreViewer;

std::unique_ptr<FrameSource> OpenSource(const Options& options) {
    if (options.input.empty()) return std::make_unique<CameraSource>(options.camera, options.startUs);
    return std::make_unique<FileSource>(options.input, options.frames || options.durationUs, options.startUs,
                                        options.reading);
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Where the circle found is said: standard output, or with the video there,
// standard error among the notices.
std::FILE* CircleReport(const Options& options) {
    if (options.output != "-") return stdout;
    return options.logLevel >= Options::kLogInfo ? stderr : nullptr;
}

// The panorama and its writer, when --panorama asks for it.
struct PanoramaOutput {
    PanoramaOutput(const Options& options, int width, int height, Circle circle, AVRational rate)
        : panorama(width, height, circle, options.panoramaSize),
          output(options.panorama, "", panorama.Width(), panorama.Height(), options.rate.value_or(rate)) {}
    Panorama panorama;
    QueuedOutput output;
};

// What the frame loop makes of each frame: as many output pictures as the
// output's pace asks for, at most `most`; returns how many.
class Pictures {
public:
    explicit Pictures(const Options& options, const FrameSource& source)
        : m_pace(source.FrameRate(), options.rate.value_or(source.FrameRate())) {}
    virtual ~Pictures() = default;
    int64_t Write(const SourceFrame& frame, int64_t most) {
        const int64_t pictures = std::min(m_pace.Next(), most);
        Write(frame, static_cast<int>(pictures));
        return pictures;
    }
    virtual void Finish() = 0;

private:
    // The frame taken in, and `pictures` pictures of it written.
    virtual void Write(const SourceFrame& frame, int pictures) = 0;

    OutputPace m_pace;
};

// The frames themselves, top-down red, green, blue.
class RawPictures : public Pictures {
public:
    RawPictures(const Options& options, const FrameSource& source)
        : Pictures(options, source),
          m_width(source.Width()),
          m_height(source.Height()),
          m_output(options.output, options.format, m_width, m_height, options.rate.value_or(source.FrameRate()),
                   options.encoder) {}
    void Finish() override { m_output.Finish(); }

private:
    void Write(const SourceFrame& frame, int pictures) override {
        for (int i = 0; i < pictures; ++i) {
            FlipFrame(frame.HostFrame(m_hostFrame), m_output.Picture(), m_width, m_height, true);
            m_output.Put();
        }
    }

    int m_width;
    int m_height;
    QueuedOutput m_output;
    std::vector<uint8_t> m_hostFrame;  // the host colours of a 4:2:0 frame
};

// What the viewer shows, and the panorama when asked for.
class ViewerPictures : public Pictures {
public:
    ViewerPictures(const Options& options, const FrameSource& source, CoreViewer& viewer, const SourceFrame& firstFrame)
        : Pictures(options, source),
          m_width(source.Width()),
          m_height(source.Height()),
          // The circle is settled before any output is opened, so that a bad
          // or missing circle leaves every file as it was.
          // A 4:2:0 first frame is converted only for a circle search.
          m_circle(ChooseCircle(options.circle, source.KnownCircle(),
                                DetectsCircle(options.circle, source.KnownCircle().has_value())
                                    ? firstFrame.HostFrame(m_hostFrame)
                                    : nullptr,
                                m_width, m_height, CircleReport(options))),
          m_viewer(viewer) {
        // The encoder opens while the viewer takes its first frame, which
        // builds its maps. The viewer is shown that frame once before the
        // recording starts: it shows views from the frame after the one that
        // built the maps. The alignment goes in before that first tick, so the
        // maps are built for it.
        const Size picture = m_viewer.PictureSize();
        std::future<std::unique_ptr<QueuedOutput>> opening =
            std::async(std::launch::async, [&options, &source, picture] {
                return std::make_unique<QueuedOutput>(options.output, options.format, picture.width, picture.height,
                                                      options.rate.value_or(source.FrameRate()), options.encoder);
            });
        Show(firstFrame);
        if (m_circle) m_viewer.SetAlignInfo(*m_circle);
        m_viewer.Tick();
        // The views are aimed once the first frame has placed them.
        if (std::string error; !host::ApplyAims(m_viewer, options.aims, &error))
            throw CliError(kExitUsage, "--view: " + error);
        m_output = opening.get();
        const MediaWriter& writer = m_output->Writer();
        if (writer.Padded() && options.size && options.logLevel >= Options::kLogInfo)
            std::fprintf(stderr, "zubfisheye: %s is written as %s, the even size 4:2:0 video needs\n",
                         SizeText(options.size->width, options.size->height).c_str(),
                         SizeText(writer.EncodedWidth(), writer.EncodedHeight()).c_str());
        if (!options.panorama.empty())
            m_panorama = std::make_unique<PanoramaOutput>(options, m_width, m_height,
                                                          m_circle.value_or(ComponentDefaultCircle(m_width, m_height)),
                                                          source.FrameRate());
    }
    void Finish() override {
        m_output->Finish();
        if (m_panorama) m_panorama->output.Finish();
    }

private:
    // A dropped frame is still shown: the viewer's AutoPan keeps its time.
    void Write(const SourceFrame& frame, int pictures) override {
        Show(frame);
        m_viewer.Tick();
        for (int i = 0; i < pictures; ++i) {
            m_viewer.ReadPixels(m_output->Picture());
            m_output->Put();
            if (m_panorama) {
                m_panorama->panorama.Unwrap(frame.HostFrame(m_hostFrame), m_panorama->output.Picture());
                m_panorama->output.Put();
            }
        }
    }

    void Show(const SourceFrame& frame) {
        if (frame.yuv) {
            // The decoder's luma is read where it lies, where its buffer lets it.
            m_viewer.InputFrame(frame.planes, *frame.yuv, frame.LumaOwner());
        } else {
            m_viewer.InputFrame(frame.data, m_width, m_height);
        }
    }

    int m_width;
    int m_height;
    std::vector<uint8_t> m_hostFrame;  // the host colours of a 4:2:0 frame, where they are read
    std::optional<Circle> m_circle;    // with the video on standard output it is printed with the messages
    CoreViewer& m_viewer;
    std::unique_ptr<QueuedOutput> m_output;
    std::unique_ptr<PanoramaOutput> m_panorama;
};

}  // namespace

void RunHost(const Options& options) {
    CheckOutputs(options);
    const std::unique_ptr<FrameSource> source = OpenSource(options);
    ReadAhead frames(*source);
    // The viewer opens while the first frame is decoded.
    std::optional<CoreViewer> viewer;
    if (!options.raw) {
        // Without --size the picture is the mode's own layout at scale 1, so
        // that every view comes out at its own size (320 x 240 in M1).
        viewer.emplace(options.size.value_or(CoreViewer::LayoutExtent(options.mode)), options.mode, options.surface,
                       options.renderer);
        viewer->SetFillWindow(options.fill);
    }
    SourceFrame frame = frames.Next();
    if (!frame.data) throw CliError(kExitInput, "no picture in " + options.input);

    std::unique_ptr<Pictures> pictures;
    if (options.raw)
        pictures = std::make_unique<RawPictures>(options, *source);
    else
        pictures = std::make_unique<ViewerPictures>(options, *source, *viewer, frame);

    // A file or stream runs to its end (a live one until interrupted) unless
    // --frames says otherwise; the camera never ends. Both count pictures
    // written, at the output's rate.
    const AVRational rate = options.rate.value_or(source->FrameRate());
    std::optional<int64_t> limit = options.frames;
    if (options.durationUs) {
        // The pictures that start within the length.
        const int64_t frames = std::max<int64_t>(
            1, av_rescale_rnd(*options.durationUs, rate.num, int64_t{rate.den} * 1'000'000, AV_ROUND_UP));
        limit = limit ? std::min(*limit, frames) : frames;
    }
    if (!limit && options.input.empty()) limit = kCameraFrames;
    std::optional<int64_t> length = source->Length();
    if (length) length = OutputPace(source->FrameRate(), rate).PicturesOf(*length);
    Progress progress(limit ? limit : length, stderr,
                      options.stats && options.logLevel >= Options::kLogInfo && isatty(STDERR_FILENO));
    ProgressReport report(options.progressUrl, rate);
    int64_t done = 0;
    for (; frame.data && !Interrupted(); frame = frames.Next()) {
        done += pictures->Write(frame, limit ? *limit - done : INT64_MAX);
        progress.Update(done);
        report.Update(done);
        if (done == limit) break;
    }
    pictures->Finish();
    progress.Finish();
    report.Finish(done);
}

}  // namespace zub::cli
