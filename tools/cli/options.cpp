/*
 * Turns the command line into an Options value and holds the usage text. ParseOptions walks the
 * arguments once: LongName maps each spelling to one long name, the arguments before -i get a
 * second mapping to the input's own settings, and small parsers check each value. Checks that
 * involve several options wait until the walk is over, since options may come in any order. Every
 * refusal goes through Fail, which throws CliError(kExitUsage), so the caller gets either a
 * complete Options or an exception. HelpText repeats names and defaults by hand and has to be kept
 * in step with the parsing and with the code that applies the defaults.
 */
#include "options.h"

#include <display_mode.h>

#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "cli_error.h"

extern "C" {
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

namespace zub::cli {
namespace {

// The upper limit ParseSize puts on --size, --camera and --panorama-size alike. The input's -s has
// the wider limit below.
constexpr int kMaxSide = 8192;
// Only --camera has this lower limit; the other sizes start at 1.
constexpr int kMinCameraSide = 64;
// Raw pictures larger than this a side are no camera's.
constexpr int kMaxInputSide = 16384;

// Being [[noreturn]], it lets the parsers below end in a call to it without a return statement
// after it.
[[noreturn]] void Fail(const std::string& message) { throw CliError(kExitUsage, message); }

// Accepts the text only if the whole of it is one decimal number: std::from_chars skips no blanks
// and takes no plus sign, but it does read a minus, so callers check the range themselves. On
// false *value is not to be used: "12a" has already stored 12 there.
bool ParseInt(std::string_view text, int* value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    // The pointer test refuses trailing characters, the error code an empty number or one too
    // large for int.
    return ec == std::errc() && ptr == end;
}

// Splits at the first lower-case x and parses both halves strictly: "640x480" gives 640 and 480,
// while "640x480x2" fails because the second half, "480x2", leaves a rest. minSide is the caller's
// lower limit for both sides.
Size ParseSize(const std::string& option, const std::string& value, int minSide) {
    const std::size_t x = value.find('x');
    Size size{};
    // The test for npos has to come first: npos + 1 wraps round to 0, and the second half would
    // then be the whole text.
    if (x == std::string::npos || !ParseInt(std::string_view(value).substr(0, x), &size.width) ||
        !ParseInt(std::string_view(value).substr(x + 1), &size.height))
        Fail(option + " wants WIDTHxHEIGHT, not '" + value + "'");
    // This also catches negative sides, which ParseInt lets through, as the callers' minSide is at
    // least 1.
    if (size.width < minSide || size.height < minSide || size.width > kMaxSide || size.height > kMaxSide)
        Fail(option + " " + value + ": each side must be " + std::to_string(minSide) + " to " +
             std::to_string(kMaxSide));
    return size;
}

CircleChoice ParseCircle(const std::string& value) {
    // Read only after a failed parse, to tell a well-formed circle with an impossible radius from
    // text of the wrong shape; each gets its own message.
    host::CircleTextError error{};
    if (const std::optional<CircleChoice> circle = host::ParseCircle(value, &error)) return *circle;
    if (error == host::CircleTextError::kRadiusNotPositive) Fail("--circle " + value + ": the radius must be positive");
    Fail("--circle wants ROW,COL,RADIUS, auto or default, not '" + value + "'");
}

// Both the lookup and the error text come from the display mode table, so a mode added there is
// accepted and named here without a change.
Mode ParseMode(const std::string& value) {
    if (const DisplayModeEntry* mode = DisplayModeNamed(value)) return mode->mode;
    std::string names;
    const std::span<const DisplayModeEntry> modes = DisplayModes();
    // The separator depends on the place in the list: nothing before the first name, " or " before
    // the last, a comma before the others. Three names a, b and c become "a, b or c".
    for (std::size_t i = 0; i < modes.size(); ++i)
        names += std::string(i == 0 ? "" : i + 1 == modes.size() ? " or " : ", ") + modes[i].name;
    Fail("--mode wants " + names + ", not '" + value + "'");
}

Renderer ParseRenderer(const std::string& value) {
    if (value == "onepass") return Renderer::kOnePass;
    if (value == "exact") return Renderer::kExact;
    Fail("--render wants exact or onepass, not '" + value + "'");
}

// The long name of an option, for messages and for spotting repeats; empty
// for a name that is no option.
std::string LongName(const std::string& name) {
    // With ffmpeg's own spellings of the options it shares.
    static const std::map<std::string, std::string> shortNames = {
        {"-h", "--help"},          {"-i", "--input"},           {"-o", "--output"},
        {"-f", "--format"},        {"-y", "--overwrite"},       {"-frames:v", "--frames"},
        {"-v", "--loglevel"},      {"-loglevel", "--loglevel"}, {"-hide_banner", "--hide-banner"},
        {"-nostats", "--nostats"}, {"-t", "--duration"},        {"-to", "--to"},
        {"-ss", "--start"},        {"-progress", "--progress"}, {"-timeout", "--timeout"},
        {"-c:v", "--codec"},       {"-vcodec", "--codec"},      {"-codec:v", "--codec"},
        {"-crf", "--crf"},         {"-preset", "--preset"},     {"-b:v", "--bitrate"},
        {"-pix_fmt", "--pix-fmt"}, {"-g", "--gop"},             {"-r", "--rate"},
        {"-s", "--size"},          {"-framerate", "--input-rate"}, {"-max_pixels", "--max-pixels"}};
    // A new option needs its long name here, a branch in ParseOptions and, if it takes no value,
    // an entry in IsFlag. A name listed here without a branch is accepted and does nothing, which
    // is how --hide-banner works.
    static const std::set<std::string> longNames = {
        "--help",        "--version",       "--input",    "--output", "--format",  "--overwrite",
        "--panorama",    "--panorama-size", "--mode",     "--size",   "--camera",  "--frames",
        "--circle",      "--surface",       "--render",   "--raw",    "--fill",    "--loglevel",
        "--hide-banner", "--nostats",       "--duration", "--to",     "--start",   "--progress",
        "--timeout",     "--codec",         "--crf",      "--preset", "--bitrate", "--pix-fmt",
        "--gop",         "--rate",          "--input-format", "--input-size", "--input-pix-fmt", "--input-rate",
        "--view",        "--max-pixels"};
    // The short table comes first and its result is returned without a look at longNames, so its
    // right-hand sides must be spelt exactly as the branches of ParseOptions compare them. It
    // knows nothing of position: -s is --size here, and ParseOptions redirects it when it stands
    // before -i, whereas -framerate means the input's rate anywhere.
    if (const auto s = shortNames.find(name); s != shortNames.end()) return s->second;
    return longNames.count(name) ? name : std::string();
}

// Decides whether ParseOptions takes the next argument as a value. A flag left out here would
// swallow the argument after it, and an option wrongly listed would leave its value behind as an
// unexpected argument.
bool IsFlag(const std::string& name) {
    return name == "--help" || name == "--version" || name == "--overwrite" || name == "--surface" || name == "--raw" ||
           name == "--fill" || name == "--hide-banner" || name == "--nostats";
}

// FFmpeg's log levels by name, or a number among them.
int ParseLogLevel(const std::string& value) {
    static const std::map<std::string, int> levels = {{"quiet", -8},   {"panic", 0},    {"fatal", 8},
                                                      {"error", 16},   {"warning", 24}, {"info", 32},
                                                      {"verbose", 40}, {"debug", 48},   {"trace", 56}};
    if (const auto level = levels.find(value); level != levels.end()) return level->second;
    int number = 0;
    // Numbers between the named levels pass too, such as 20 between error (16) and warning (24);
    // only the ends of the range are checked.
    if (ParseInt(value, &number) && number >= -8 && number <= 56) return number;
    Fail(
        "--loglevel wants quiet, panic, fatal, error, warning, info, verbose, debug, trace or a number from -8 to "
        "56, not '" +
        value + "'");
}

// A length or position in ffmpeg's duration syntax ([-][HH:]MM:SS[.m...] or
// S+[.m...], with us, ms or s), in microseconds, above zero.
int64_t ParseDuration(const std::string& name, const std::string& value) {
    int64_t us = 0;
    // The last argument, 1, makes av_parse_time read a duration and not a calendar date. It
    // accepts a leading minus, so the sign is tested here. "01:30" gives 90000000 and "0.5" gives
    // 500000; "0" is refused.
    if (av_parse_time(&us, value.c_str(), 1) < 0 || us <= 0)
        Fail(name + " wants a time above zero (seconds, or [HH:]MM:SS[.m]), not '" + value + "'");
    return us;
}

// A number of ffmpeg's -crf: from zero on, a fraction allowed.
bool IsQuality(const std::string& value) {
    double quality = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, quality);
    // Only the form and the lower end are checked, since encoders differ in the range they take.
    // The value travels on as text and is applied when MediaWriter sets up the encoder.
    return !value.empty() && ec == std::errc() && ptr == end && quality >= 0;
}

// -r: a rate above zero as a number, a fraction or one of FFmpeg's names (ntsc, pal, ...).
AVRational ParseRate(const std::string& name, const std::string& value) {
    AVRational rate{0, 1};
    // The rate stays a fraction, so ntsc is kept as 30000/1001 and not rounded to 29.97. av_q2d
    // divides by den, which the test before it has shown to be above zero.
    if (av_parse_video_rate(&rate, value.c_str()) < 0 || rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000)
        Fail(name + " wants frames a second above 0 and up to 1000 (30, 29.97, 30000/1001, ntsc, ...), not '" + value +
             "'");
    return rate;
}

// One of FFmpeg's pixel formats by name; `option` and `examples` say what was wanted.
std::string PixelFormat(const std::string& option, const std::string& examples, const std::string& value) {
    // Checks only that FFmpeg knows the name, and returns the name itself. Whether the chosen
    // encoder takes the format is decided in MediaWriter::OpenEncoder, where the encoder is known.
    if (av_get_pix_fmt(value.c_str()) == AV_PIX_FMT_NONE)
        Fail(option + " wants one of FFmpeg's pixel formats (" + examples + ", ...), not '" + value + "'");
    return value;
}

// A whole number above zero, as -timeout and -max_pixels take it; 0 for anything else.
int64_t Positive(const std::string& value) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Zero can stand for failure because it is no valid value for either option. Empty text, "5k",
    // a negative number and one beyond 64 bits all end up as 0, and the caller words the message.
    return error == std::errc() && end == value.data() + value.size() && number > 0 ? number : 0;
}

// An empty name can arrive as "--output=" or as an empty argument. It has to be refused here
// because the later checks read an empty string in Options as "not given".
std::string NeedsName(const std::string& name, const std::string& value) {
    if (value.empty()) Fail(name + " needs a file name");
    return value;
}

}  // namespace

// Parses every argument, then checks the options against each other, and throws at the first thing
// it cannot accept. With --help or --version the checks between options are skipped, but each
// argument must still be valid on its own.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    // Holds long names, so "-o a --output b" counts as a repeat. The --raw check at the end uses
    // it as well, to learn which options were really given.
    std::set<std::string> seen;
    std::optional<int64_t> to;  // -to, a position
    // Where -i stands; without one nothing is the input's.
    std::size_t inputAt = 0;
    // This scan has to come before the main loop, because the meaning of -f, -s, -pix_fmt and -r
    // depends on whether an -i follows them. The prefix is compared with its equals sign so that
    // --input-size=... and its like are not taken for the input.
    while (inputAt < args.size() && args[inputAt] != "-i" && args[inputAt] != "--input" &&
           args[inputAt].rfind("--input=", 0) != 0)
        ++inputAt;
    // With 0 the test i < inputAt below never holds, so in "-f nut -o -" the -f names the output's
    // container.
    if (inputAt == args.size()) inputAt = 0;
    // The index also moves inside the loop, when an option takes the argument after it as its
    // value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string given = args[i], value;
        bool hasValue = false;
        // Only names with two dashes may carry their value after an equals sign, and the first one
        // splits: "--view=1:pan=90" becomes --view with the value "1:pan=90". hasValue keeps
        // "--output=", an empty value, apart from "--output", whose value is the next argument.
        if (const std::size_t eq = given.find('='); given.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = given.substr(eq + 1);
            given.resize(eq);
            hasValue = true;
        }
        std::string name = LongName(given);
        // ffmpeg's spellings before -i are the input's: its demuxer, picture
        // size, pixel format and rate; after it, -s is the picture's size.
        if (i < inputAt) {
            // Looked up by the spelling given, not by the long name, so --size and --format keep
            // their output meaning even before -i. In "-s 640x480 -i - -s 320x240" the first
            // becomes --input-size and the second --size; being different names, they do not count
            // as a repeat.
            static const std::map<std::string, std::string> inputNames = {
                {"-f", "--input-format"}, {"-s", "--input-size"}, {"-pix_fmt", "--input-pix-fmt"}, {"-r", "--input-rate"}};
            if (const auto input = inputNames.find(given); input != inputNames.end()) name = input->second;
        }
        if (name.empty()) {
            // "-" alone is a value (standard input or output), never an option.
            if (given.size() > 1 && given[0] == '-') Fail("unknown option '" + given + "' (see --help)");
            Fail("unexpected argument '" + args[i] + "' (see --help)");
        }
        // Every view may be aimed, each once.
        if (!seen.insert(name).second && name != "--view") Fail(name + " is given twice");
        // From here on value is set for every option that takes one, either from after the equals
        // sign or from the next argument.
        if (IsFlag(name)) {
            if (hasValue) Fail(name + " takes no value");
        } else if (!hasValue) {
            // The next argument is taken whatever it looks like, which is what lets "-i -" and "-o
            // -" work. A forgotten value therefore shows up in the option's own parser: "--size
            // --fill" fails in ParseSize.
            if (i + 1 >= args.size()) Fail(name + " needs a value");
            value = args[++i];
        }
        if (name == "--help") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--input") {
            options.input = NeedsName(name, value);
        } else if (name == "--output") {
            options.output = NeedsName(name, value);
        } else if (name == "--format") {
            if (value.empty()) Fail("--format needs a container name (matroska, nut, mpegts, ...)");
            options.format = value;
        } else if (name == "--overwrite") {
            options.overwrite = true;
        } else if (name == "--panorama") {
            options.panorama = NeedsName(name, value);
        } else if (name == "--panorama-size") {
            options.panoramaSize = ParseSize(name, value, 1);
        } else if (name == "--mode") {
            options.mode = ParseMode(value);
        } else if (name == "--size") {
            options.size = ParseSize(name, value, 1);
        } else if (name == "--camera") {
            options.camera = ParseSize(name, value, kMinCameraSide);
        } else if (name == "--frames") {
            int frames = 0;
            if (!ParseInt(value, &frames) || frames < 1) Fail("--frames wants a positive number, not '" + value + "'");
            options.frames = frames;
        } else if (name == "--circle") {
            options.circle = ParseCircle(value);
        } else if (name == "--surface") {
            options.surface = true;
        } else if (name == "--fill") {
            options.fill = true;
        } else if (name == "--render") {
            options.renderer = ParseRenderer(value);
        } else if (name == "--raw") {
            options.raw = true;
        } else if (name == "--loglevel") {
            options.logLevel = ParseLogLevel(value);
        } else if (name == "--nostats") {
            options.stats = false;
        } else if (name == "--duration") {
            // The parser is given ffmpeg's spelling for its messages, so an error names -t even
            // when --duration was typed.
            options.durationUs = ParseDuration("-t", value);
        } else if (name == "--to") {
            // Kept aside and not stored in options, because turning a position into a length needs
            // -ss, which may still follow.
            to = ParseDuration("-to", value);
        } else if (name == "--timeout") {
            // ffmpeg's unit: microseconds.
            const int64_t us = Positive(value);
            if (us == 0) Fail("-timeout wants microseconds above zero, not '" + value + "'");
            options.reading.timeoutUs = us;
        } else if (name == "--max-pixels") {
            options.reading.maxPixels = Positive(value);
            if (options.reading.maxPixels == 0)
                Fail("-max_pixels wants a number of pixels above zero, not '" + value + "'");
        } else if (name == "--progress") {
            if (value.empty()) Fail("-progress needs a file name or URL");
            options.progressUrl = value;
        } else if (name == "--view") {
            std::string error;
            const std::optional<host::AimRequest> aim = host::ParseAim(value, &error);
            if (!aim) Fail("--view: " + error);
            // The check for repeats above lets --view through, so two aims at the same view are
            // caught here by the view's number.
            for (const host::AimRequest& other : options.aims)
                if (other.view == aim->view) Fail("--view aims view " + std::to_string(aim->view) + " twice");
            options.aims.push_back(*aim);
        } else if (name == "--codec") {
            if (value.empty()) Fail("-c:v needs an encoder's name (libx264, ffv1, mpeg4, ...)");
            options.encoder.encoder = value;
        } else if (name == "--pix-fmt") {
            options.encoder.pixelFormat = PixelFormat("-pix_fmt", "yuv420p, yuv444p, rgb24", value);
        } else if (name == "--crf") {
            if (!IsQuality(value)) Fail("-crf wants a number from 0 on, not '" + value + "'");
            // Each setting holds the spelling for messages, FFmpeg's own option name and the value
            // as text. MediaWriter applies them in this order, and a crf or b among them replaces
            // its own default quality for H.264.
            options.encoder.settings.push_back({"-crf", "crf", value});
        } else if (name == "--preset") {
            if (value.empty()) Fail("-preset needs the encoder's preset name (ultrafast, ..., medium, ..., veryslow)");
            options.encoder.settings.push_back({"-preset", "preset", value});
        } else if (name == "--bitrate") {
            // FFmpeg reads the number and its suffix (k, M, ...) itself.
            if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])))
                Fail("-b:v wants bits a second (2M, 800k, 1500000), not '" + value + "'");
            // Only the first character was checked, which already refuses a sign; a bad suffix is
            // found when MediaWriter hands the text to FFmpeg.
            options.encoder.settings.push_back({"-b:v", "b", value});
        } else if (name == "--gop") {
            int gop = 0;
            if (!ParseInt(value, &gop) || gop < 1) Fail("-g wants a positive number of frames, not '" + value + "'");
            // The parsed number serves only the check; the encoder's option is set from the text.
            options.encoder.settings.push_back({"-g", "g", value});
        } else if (name == "--rate") {
            options.rate = ParseRate("-r", value);
        } else if (name == "--input-format") {
            if (value.empty()) Fail("-f before -i needs a demuxer's name (rawvideo, v4l2, mjpeg, ...)");
            options.reading.format = value;
        } else if (name == "--input-size") {
            int width = 0, height = 0;
            // av_parse_video_size also knows FFmpeg's size names, such as vga for 640x480, so the
            // text is kept as given and the numbers serve only to check the limit.
            if (av_parse_video_size(&width, &height, value.c_str()) < 0 || width > kMaxInputSide || height > kMaxInputSide)
                Fail("-s before -i wants the input's WIDTHxHEIGHT (up to " + std::to_string(kMaxInputSide) +
                     " a side), not '" + value + "'");
            options.reading.size = value;
        } else if (name == "--input-pix-fmt") {
            options.reading.pixelFormat = PixelFormat("-pix_fmt before -i", "bgr24, yuv420p, nv12", value);
        } else if (name == "--input-rate") {
            // Called for its check alone: it throws for a bad rate, and the input keeps the text
            // while the output's -r keeps the fraction.
            ParseRate("-r before -i", value);
            options.reading.rate = value;
        } else if (name == "--start") {
            // Not ParseDuration, which refuses zero: "-ss 0" is a valid start.
            int64_t us = 0;
            if (av_parse_time(&us, value.c_str(), 1) < 0 || us < 0)
                Fail("-ss wants a time from zero on (seconds, or [HH:]MM:SS[.m]), not '" + value + "'");
            options.startUs = us;
        }
    }
    // -to is the end's position, from -ss on; -t holds when both are given, as in ffmpeg.
    if (to && !options.durationUs) {
        // "-ss 10 -to 25" gives a duration of 15000000 microseconds, and equal positions are
        // refused because the length would be zero. Without -ss the start counts as 0. This has to
        // stay after the loop, when both positions are known whatever their order.
        if (*to <= options.startUs.value_or(0)) Fail("-to lies at or before -ss: nothing would be written");
        options.durationUs = *to - options.startUs.value_or(0);
    }
    // Must come before the checks below, or a plain --help would fail for want of an output.
    if (options.help || options.version) return options;
    if (options.output.empty()) Fail("no output: give -o FILE (see --help)");
    // Standard output has no file extension to choose a container by, so the format has to be
    // given.
    if (options.output == "-" && options.format.empty())
        Fail("-o - writes standard output and needs -f FORMAT (matroska, nut, mpegts, ...)");
    if (options.panorama == "-") Fail("--panorama cannot go to standard output; give it a file name");
    const std::string& progress = options.progressUrl;
    // Three spellings of the same stream for FFmpeg's pipe protocol: pipe: without a number means
    // standard output when writing. Progress text there would end up in the middle of the video's
    // bytes.
    if (options.output == "-" && (progress == "-" || progress == "pipe:" || progress == "pipe:1"))
        Fail("-progress cannot go to standard output with the video; give it a file name or pipe:2");
    // The test for empty comes first because an input or panorama not given is an empty string
    // too, and would otherwise match a missing -progress.
    if (!progress.empty() && (progress == options.output || progress == options.input || progress == options.panorama))
        Fail("-progress " + progress + " names another file of the run");
    if (options.panoramaSize && options.panorama.empty()) Fail("--panorama-size needs --panorama FILE");
    const InputChoice& reading = options.reading;
    // Without an input the short spellings belong to the output, so only the long names and
    // -framerate can lead here.
    if (options.input.empty() && (!reading.format.empty() || !reading.size.empty() || !reading.pixelFormat.empty() ||
                                  !reading.rate.empty()))
        Fail("--input-format, --input-size, --input-pix-fmt and --input-rate need an input (-i)");
    // Raw video has no header to read a size from. Pixel format and rate may stay open, since
    // FFmpeg's rawvideo demuxer has defaults for them.
    if (reading.format == "rawvideo" && reading.size.empty())
        Fail("-f rawvideo needs the pictures' size: -s WIDTHxHEIGHT before -i");
    // Asks seen and not options, because a value in options may be a default and does not show
    // whether the option was given. As seen holds long names, an -s after the input is reported as
    // --size.
    if (options.raw) {
        for (const char* viewerOption :
             {"--mode", "--size", "--surface", "--render", "--circle", "--panorama", "--fill", "--view"})
            if (seen.count(viewerOption))
                Fail(std::string("--raw writes the frames themselves; ") + viewerOption + " does not apply");
    }
    return options;
}

// Defaults quoted in this text live elsewhere, such as the H.264 quality of 18 in
// MediaWriter::OpenEncoder, and change there without changing here.
std::string HelpText() {
    // A raw string is returned exactly as it stands, line breaks and indentation included. A
    // closing parenthesis directly followed by a double quote would end it early, so the text must
    // not contain that pair.
    return R"(Usage: zubfisheye [OPTIONS] -o OUTPUT

Runs the ZubFisheye viewer without a window system on a recorded or live
fisheye video or image (or the built-in synthetic camera) and writes what the
viewer shows.

Input:
  -i, --input INPUT      video or still image (mp4, mkv, avi, png, jpg, bmp, ...);
                         a still image is shown for every frame. '-' reads
                         standard input; live streams and devices open too:
                         rtsp://, tcp://, udp://, http://, /dev/video0.
                         Without --input: the built-in synthetic camera.
      --camera WxH       frame size of the synthetic camera (default 1280x1024)
      --frames N         number of frames (default: the whole input, until
                         Ctrl+C for a live stream; one for a still image; 90
                         for the synthetic camera)
  -f FORMAT, -s WxH, -pix_fmt FORMAT, -r|-framerate RATE before -i
                         how the input is read, as ffmpeg takes them: the
                         demuxer (rawvideo, v4l2, mjpeg, ...) and, for raw
                         video and cameras, the pictures' size, pixel format
                         (raw video's default yuv420p) and rate; also spelt
                         --input-format, --input-size, --input-pix-fmt and
                         --input-rate. Raw pictures on a pipe:
                         -f rawvideo -s 640x480 -pix_fmt bgr24 -i -
  -timeout MICROSECONDS  a network input silent that long gives up (exit 3)
  -max_pixels PIXELS     refuse an input whose pictures have more pixels
                         (default 100000000, 100 megapixels; exit 3)
  -ss POSITION           the input from there on (seconds or [HH:]MM:SS[.m]),
                         seeking where the input lets it
  -t DURATION, -to POSITION
                         as long as that, or up to there, in seconds or
                         [HH:]MM:SS[.m]: the frames that start within it at
                         the input's rate (a still image is shown that long);
                         with --frames the shorter holds

Viewer:
      --mode m1|m2|m3|view
                         display mode (default m1, either case): m1 three views
                         and AutoPan, m2 two views over the panorama strip, m3
                         two 180-degree halves of the panorama, view one view
                         filling the picture
      --view N:pan=DEG,tilt=DEG,zoom=STEP
                         aim view N of the mode from its first frame on, any
                         of the three (repeatable): m1's 1 top-left (AutoPan's,
                         which then stops), 2 top-right, 3 bottom-left, 4
                         bottom-right; m2's 2, the right; view's 1. pan: whole
                         degrees round the circle, 0 toward its right, 90
                         down the frame; tilt: degrees down from the horizon,
                         the circle's edge 0 and its centre 90 (held to what
                         the view's drags reach); zoom: step 0 (widest) to 28
      --size WxH, -s WxH (after -i)
                         size of the viewer's picture (default the mode's own
                         layout at scale 1, even: 646x486 for m1, 646x526 for
                         m2, 640x480 for m3, 320x240 for view; M1's views are
                         320x240); the
                         layout scales with it by one factor, centred, the
                         rest black
      --fill             stretch the layout to the whole picture, each axis
                         on its own
      --surface          draw through the viewer's surface path instead of
                         its bitmap path (the same picture)
      --render exact|onepass
                         how the viewer makes its pictures: onepass samples
                         each pixel once from the frame, exact runs the chain
                         of whole frames (default onepass, or the one
                         ZUBFISHEYE_RENDER names)
      --circle ROW,COL,RADIUS
                         the fisheye circle in frame pixels, rows from the top
      --circle auto      find the circle in the first frame and print it as
                         'circle: ROW,COL,RADIUS' on standard output; exit
                         code 5 when there is none
      --circle default   the component's own circle: row H/2, column W/2,
                         radius W/2 of a W x H frame
                         Without --circle: auto for --input, the synthetic
                         camera's true circle otherwise.

Output:
  -o, --output OUTPUT    a video (.mp4: H.264; .mkv, .avi: lossless FFV1), one
                         image (.png, .bmp, .jpg: the last frame) or a numbered
                         image series (a name with %d or %04d, e.g. out%04d.png);
                         '-' writes standard output in the -f container
  -f, --format NAME      the container, by FFmpeg's muxer name (matroska, nut,
                         mpegts, mp4, ...), instead of the one the name implies
  -c:v, -vcodec ENCODER  any of FFmpeg's video encoders for -o (libx264, ffv1,
                         mpeg4, libvpx-vp9, ...) instead of the one the
                         container implies
  -pix_fmt FORMAT        the encoder's pixel format (default yuv420p for
                         H.264, else the encoder's best for RGB pictures)
  -crf QUALITY, -preset NAME, -b:v RATE, -g FRAMES
                         the encoder's quality, preset, bit rate (2M, 800k)
                         and key frame interval, in ffmpeg's meanings
                         (H.264: x264's medium preset and High profile, crf
                         18 unless -crf or -b:v is given)
  -r RATE                the output's frame rate (30, 29.97, 30000/1001,
                         ntsc): frames repeated or dropped to keep time;
                         --frames and -t then count pictures at this rate
  -y, --overwrite        replace outputs that exist (refused otherwise); a file
                         is written under a hidden temporary name beside it
                         and takes its own name only when complete
      --raw              write the input frames themselves, without the viewer:
                         with --camera, a sample fisheye clip
      --panorama FILE    also write the 720-column panorama, the outermost ring
                         on top as the M2 strip shows it, in any of the forms
      --panorama-size WxH
                         scale the panorama to this size (default 720 x radius)
  -h, --help             this text
      --version          the version

Messages (ffmpeg's spellings too: -frames:v N is --frames N):
  -v, -loglevel, --loglevel LEVEL
                         quiet, panic, fatal, error, warning, info (default),
                         verbose, debug, trace, or ffmpeg's number: errors are
                         said from error on, notices and progress from info on,
                         FFmpeg's own messages from verbose on
  -nostats, --nostats    no progress line
  -progress URL          key=value blocks about the run, as ffmpeg writes them,
                         every half second and at the end (progress=end): a
                         file, pipe:1, pipe:2 or another of FFmpeg's protocols
  -hide_banner, --hide-banner
                         accepted; zubfisheye prints no banner

H.264 is written 4:2:0, which needs even sides: an odd size gets one more row
or column, repeating the last. The viewer is first shown the first frame once,
so the recorded frames already show the views. A progress line goes to
standard error when it is a terminal; Ctrl+C ends the output cleanly.

Exit codes: 0 done, 1 the component failed, 2 bad option, 3 input missing or
undecodable, 4 output not writable or already there, 5 no circle found, 255
interrupted by Ctrl+C (the output is complete up to there).
)";
}

}  // namespace zub::cli
