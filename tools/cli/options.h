// The command line of zubfisheye.
#ifndef ZUB_CLI_OPTIONS_H
#define ZUB_CLI_OPTIONS_H

#include <host_viewer/core_viewer.h>
#include <host_viewer/view_aims.h>
#include <host_circle/circle_choice.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

#include "encoder_choice.h"
#include "input_choice.h"

namespace zub::cli {

using host::CircleChoice;
using host::Mode;
using host::Size;

struct Options {
    bool help = false;
    bool version = false;
    std::string input;                 // empty: the synthetic camera; "-": standard input
    std::string output;                // "-": standard output
    std::string format;                // FFmpeg's muxer name; empty: chosen by the output's name
    std::string panorama;              // empty: none
    std::optional<Size> panoramaSize;  // empty: 720 x radius
    Mode mode = Mode::kM1;
    std::vector<host::AimRequest> aims;  // --view, in their order, after the viewer's first frame
    std::optional<Size> size;   // empty: 650 x 530, the layouts' own extent
    std::optional<int> frames;  // empty: the whole input
    // -t (or -to): the output's length in microseconds, as frames of the
    // input's rate; with --frames the shorter holds.
    std::optional<int64_t> durationUs;
    std::optional<int64_t> startUs;  // -ss: the input from there on
    // How the input is read: ffmpeg's -f, -s, -pix_fmt and -r before -i, and
    // -timeout (a network input silent that long gives up).
    InputChoice reading;
    bool surface = false;
    bool fill = false;
    std::optional<Renderer> renderer;  // empty: ZUBFISHEYE_RENDER's, else one-pass
    bool overwrite = false;
    bool raw = false;     // the frames themselves, without the viewer
    CircleChoice circle;  // kUnset: auto for a file, the camera's own circle for the synthetic camera
    Size camera = {1280, 1024};
    // How much is said on standard error, in FFmpeg's levels (-v): errors
    // from 16, notices from 32 (the default), FFmpeg's own log from 40.
    int logLevel = kLogInfo;
    bool stats = true;  // the progress line on a terminal (-nostats: none)
    std::string progressUrl;  // -progress: key=value blocks there; empty: none
    EncoderChoice encoder;    // of the output video (-o); the panorama keeps the defaults
    // -r: the output's frame rate, frames repeated or dropped to keep time;
    // empty: the input's.
    std::optional<AVRational> rate;

    static constexpr int kLogError = 16;
    static constexpr int kLogInfo = 32;
    static constexpr int kLogVerbose = 40;
};

// Throws CliError(kExitUsage) for an unknown or repeated option, a stray
// argument, a missing or bad value, or a missing output.
Options ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace zub::cli

#endif
