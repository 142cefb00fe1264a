#include "options.h"

#include <charconv>
#include <string_view>

#include "cli_error.h"

namespace zub::cli {
namespace {

constexpr int kMaxSide = 8192;
constexpr int kMinCameraSide = 64;

[[noreturn]] void Fail(const std::string& message) { throw CliError(kExitUsage, message); }

bool ParseInt(std::string_view text, int* value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

Size ParseSize(const std::string& option, const std::string& value, int minSide) {
    const std::size_t x = value.find('x');
    Size size{};
    if (x == std::string::npos || !ParseInt(std::string_view(value).substr(0, x), &size.width) ||
        !ParseInt(std::string_view(value).substr(x + 1), &size.height))
        Fail(option + " wants WIDTHxHEIGHT, not '" + value + "'");
    if (size.width < minSide || size.height < minSide || size.width > kMaxSide || size.height > kMaxSide)
        Fail(option + " " + value + ": each side must be " + std::to_string(minSide) + " to " +
             std::to_string(kMaxSide));
    return size;
}

CircleChoice ParseCircle(const std::string& value) {
    if (value == "auto") return {CircleChoice::kAuto};
    if (value == "default") return {CircleChoice::kComponent};
    CircleChoice circle{CircleChoice::kGiven};
    const std::size_t a = value.find(','), b = a == std::string::npos ? a : value.find(',', a + 1);
    const std::string_view text(value);
    if (b == std::string::npos || !ParseInt(text.substr(0, a), &circle.centreRow) ||
        !ParseInt(text.substr(a + 1, b - a - 1), &circle.centreCol) || !ParseInt(text.substr(b + 1), &circle.radius))
        Fail("--circle wants ROW,COL,RADIUS, auto or default, not '" + value + "'");
    if (circle.radius <= 0) Fail("--circle " + value + ": the radius must be positive");
    return circle;
}

Mode ParseMode(const std::string& value) {
    if (value == "m1") return Mode::kM1;
    if (value == "m2") return Mode::kM2;
    if (value == "m3") return Mode::kM3;
    Fail("--mode wants m1, m2 or m3, not '" + value + "'");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            hasValue = true;
        }
        auto take = [&]() -> const std::string& {
            if (!hasValue) {
                if (i + 1 >= args.size()) Fail(name + " needs a value");
                value = args[++i];
                hasValue = true;
            }
            return value;
        };
        if (name == "-h" || name == "--help") {
            options.help = true;
        } else if (name == "-i" || name == "--input") {
            options.input = take();
            if (options.input.empty()) Fail("--input needs a file name");
        } else if (name == "-o" || name == "--output") {
            options.output = take();
            if (options.output.empty()) Fail("--output needs a file name");
        } else if (name == "--panorama") {
            options.panorama = take();
            if (options.panorama.empty()) Fail("--panorama needs a file name");
        } else if (name == "--mode") {
            options.mode = ParseMode(take());
        } else if (name == "--size") {
            options.size = ParseSize(name, take(), 1);
        } else if (name == "--camera") {
            options.camera = ParseSize(name, take(), kMinCameraSide);
        } else if (name == "--frames") {
            int frames = 0;
            if (!ParseInt(take(), &frames) || frames < 1) Fail("--frames wants a positive number, not '" + value + "'");
            options.frames = frames;
        } else if (name == "--circle") {
            options.circle = ParseCircle(take());
        } else if (name == "--surface") {
            options.surface = true;
        } else {
            Fail("unknown option '" + args[i] + "' (see --help)");
        }
        if (hasValue && (name == "-h" || name == "--help" || name == "--surface")) Fail(name + " takes no value");
    }
    if (!options.help && options.output.empty()) Fail("no output: give -o FILE (see --help)");
    return options;
}

std::string HelpText() {
    return R"(Usage: zubfisheye [OPTIONS] -o OUTPUT

Runs the ZubFisheye viewer without a window system on a recorded fisheye video
or image (or the built-in synthetic camera) and writes what the viewer shows.

Input:
  -i, --input FILE       video or still image (mp4, mkv, avi, png, jpg, bmp, ...);
                         a still image is shown for every frame.
                         Without --input: the built-in synthetic camera.
      --camera WxH       frame size of the synthetic camera (default 1280x1024)
      --frames N         number of frames (default: the whole input; one for a
                         still image; 90 for the synthetic camera)

Viewer:
      --mode m1|m2|m3    display mode (default m1): m1 three views and AutoPan,
                         m2 two views over the panorama strip, m3 two 180-degree
                         halves of the panorama
      --size WxH         size of the viewer window (default: its own size);
                         the layouts scale with it
      --surface          draw through the ZubDDrawV2 surface path instead of
                         DrawDib
      --circle ROW,COL,RADIUS
                         the fisheye circle in frame pixels, rows from the top
      --circle auto      find the circle in the first frame and print it as
                         'circle: ROW,COL,RADIUS'; exit code 5 when there is none
      --circle default   leave the component's own default circle
                         Without --circle: auto for --input, the synthetic
                         camera's true circle otherwise.

Output:
  -o, --output FILE      a video (.mp4: H.264; .mkv, .avi: lossless FFV1), one
                         image (.png, .bmp, .jpg: the last frame) or a numbered
                         image series (a name with %d or %04d, e.g. out%04d.png)
      --panorama FILE    also write the raw 720-column panorama (centre ring in
                         the top row), in any of the output forms
  -h, --help             this text

The viewer is first shown the first frame once, so the recorded frames already
show the views. A progress bar goes to standard error when it is a terminal.

Exit codes: 0 done, 1 the component failed, 2 bad option, 3 input missing or
undecodable, 4 output not writable, 5 no circle found.
)";
}

}  // namespace zub::cli
