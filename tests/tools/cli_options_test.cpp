/*
 * Runs command lines through ParseOptions and checks what comes out. One table holds lines that
 * must parse, each with a function that inspects the resulting Options; the other holds lines that
 * must end in a CliError, each with a piece of the expected message. The tables feed two
 * parameterized tests, so a row is a test case of its own and its failure does not stop the
 * others. Rows share no state, and a new case needs only a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_error.h"
#include "options.h"

namespace zub::cli {
namespace {

// Rows fill this struct by position in braces, so the order of the fields matters: name,
// arguments, check.
struct GoodLine {
    // Shown through PrintTo when a case fails. The test's own name carries the row's index
    // instead, because the instantiation passes no name generator, so a row inserted in the middle
    // shifts the numbers of those after it.
    const char* name;
    // One element per argument, already split as a shell would do it and without the program name
    // in front.
    std::vector<std::string> args;
    // Looks at the parsed result with gtest macros, whose failures count for the running case. It
    // has to return void, because ASSERT_TRUE leaves the function with a plain return.
    std::function<void(const Options&)> check;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of GoodLine.
// Without it a failing case would print the raw bytes of the struct.
void PrintTo(const GoodLine& line, std::ostream* out) { *out << line.name; }

// TestWithParam fixes one parameter type per fixture, which is why the two tables have a fixture
// each.
class ParseOptionsAccepts : public testing::TestWithParam<GoodLine> {};

// No exception is caught here: if ParseOptions throws, the check never runs and gtest reports the
// exception as a failure of that row.
TEST_P(ParseOptionsAccepts, Line) { GetParam().check(ParseOptions(GetParam().args)); }

// Each row spells out GoodLine because testing::Values deduces its types from the arguments and
// cannot do so from bare braces.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseOptionsAccepts,
    testing::Values(
        GoodLine{"Defaults",
                 {"-o", "out.mp4"},
                 [](const Options& o) {
                     EXPECT_EQ(o.output, "out.mp4");
                     EXPECT_TRUE(o.input.empty());
                     EXPECT_TRUE(o.panorama.empty());
                     EXPECT_EQ(o.mode, Mode::kM1);
                     // These all test false when the line does not mention them, so an absent size
                     // or frame count stays distinguishable from a given one. A failure here does
                     // not say which of them was set; the separate checks around it do.
                     EXPECT_FALSE(o.size || o.frames || o.surface || o.help || o.version || o.overwrite || o.raw ||
                                  o.panoramaSize);
                     EXPECT_TRUE(o.format.empty());
                     // Not giving --circle is a state of its own, apart from "auto" (kAuto) and
                     // "default" (kComponent), which later rows cover.
                     EXPECT_EQ(o.circle.kind, CircleChoice::kUnset);
                     // Unlike the output size, the camera has a real default, so its value alone
                     // does not tell whether --camera was given. The parentheses around Size{...}
                     // keep the macro from splitting its argument at the comma inside the braces.
                     EXPECT_EQ(o.camera, (Size{1280, 1024}));
                     EXPECT_FALSE(o.renderer);
                 }},
        GoodLine{"Everything",
                 {"--input", "in.mkv", "--output", "o.png", "--mode", "m3", "--size", "1080x810", "--frames", "12",
                  "--surface", "--circle", "485,597,500", "--panorama", "p%03d.png", "--camera", "640x480"},
                 [](const Options& o) {
                     EXPECT_EQ(o.input, "in.mkv");
                     EXPECT_EQ(o.output, "o.png");
                     // The number pattern comes through as typed; parsing does not expand it.
                     EXPECT_EQ(o.panorama, "p%03d.png");
                     EXPECT_EQ(o.mode, Mode::kM3);
                     EXPECT_EQ(o.size, (Size{1080, 810}));
                     EXPECT_EQ(o.frames, 12);
                     EXPECT_TRUE(o.surface);
                     // The numbers are row, column and radius in that order: row 485, column 597,
                     // radius 500.
                     EXPECT_EQ(o.circle, (CircleChoice{CircleChoice::kGiven, 485, 597, 500}));
                     EXPECT_EQ(o.camera, (Size{640, 480}));
                 }},
        GoodLine{"EqualsForm",
                 {"--mode=m2", "--circle=auto", "-o", "x.mkv", "-i", "a.png"},
                 [](const Options& o) {
                     // Long options take their value after "=" as well as in the next argument,
                     // and both forms can be mixed on one line.
                     EXPECT_EQ(o.mode, Mode::kM2);
                     EXPECT_EQ(o.circle.kind, CircleChoice::kAuto);
                     EXPECT_EQ(o.input, "a.png");
                 }},
        GoodLine{"NegativeCentre",
                 {"--circle", "-20,700,900", "-o", "x.mkv"},
                 [](const Options& o) {
                     // The value begins with a dash and must still be read as the value of
                     // --circle, not as an option. The centre may have a negative row, while the
                     // radius must be positive.
                     EXPECT_EQ(o.circle, (CircleChoice{CircleChoice::kGiven, -20, 700, 900}));
                 }},
        GoodLine{"ComponentCircle",
                 {"--circle", "default", "-o", "x.mkv"},
                 [](const Options& o) { EXPECT_EQ(o.circle.kind, CircleChoice::kComponent); }},
        GoodLine{"RenderExact",
                 {"--render", "exact", "-o", "x.mkv"},
                 [](const Options& o) { EXPECT_EQ(o.renderer, Renderer::kExact); }},
        GoodLine{"RenderOnePass",
                 {"--render=onepass", "-o", "x.mkv"},
                 [](const Options& o) { EXPECT_EQ(o.renderer, Renderer::kOnePass); }},
        GoodLine{"ModeInEitherCase",
                 {"--mode", "M3", "-o", "x.mkv"},
                 [](const Options& o) { EXPECT_EQ(o.mode, Mode::kM3); }},
        GoodLine{"Pipes",
                 {"-i", "-", "-o", "-", "-f", "nut", "-y"},
                 [](const Options& o) {
                     // A lone dash is accepted as the value of -i or -o. Standing by itself it is
                     // refused as a stray argument, and as the output it also needs -f.
                     EXPECT_EQ(o.input, "-");
                     EXPECT_EQ(o.output, "-");
                     EXPECT_EQ(o.format, "nut");
                     EXPECT_TRUE(o.overwrite);
                 }},
        GoodLine{"LongNamesOfTheShortOnes",
                 {"--format=mpegts", "--overwrite", "--output", "live.ts", "--input", "tcp://127.0.0.1:9000"},
                 [](const Options& o) {
                     EXPECT_EQ(o.format, "mpegts");
                     EXPECT_TRUE(o.overwrite);
                     // The input is kept as given, so a network address passes through just like a
                     // file name.
                     EXPECT_EQ(o.input, "tcp://127.0.0.1:9000");
                 }},
        GoodLine{"PanoramaSize",
                 {"-o", "x.mkv", "--panorama", "p.mkv", "--panorama-size", "1440x300"},
                 [](const Options& o) {
                     // This size is accepted only together with --panorama; the refused lines
                     // include it alone.
                     EXPECT_EQ(o.panoramaSize, (Size{1440, 300}));
                 }},
        GoodLine{"RawCamera",
                 {"--raw", "--camera", "640x480", "--frames", "30", "-o", "clip.mp4"},
                 [](const Options& o) {
                     // --camera and --frames may accompany --raw, whereas --mode, --view and
                     // --render are refused beside it.
                     EXPECT_TRUE(o.raw);
                     EXPECT_EQ(o.camera, (Size{640, 480}));
                     EXPECT_FALSE(o.overwrite);
                 }},
        GoodLine{"VersionNeedsNoOutput", {"--version"}, [](const Options& o) { EXPECT_TRUE(o.version); }},
        GoodLine{"FfmpegSpellings",
                 {"-hide_banner", "-nostats", "-v", "error", "-frames:v", "5", "-o", "x.mp4"},
                 [](const Options& o) {
                     EXPECT_FALSE(o.stats);
                     // The word is turned into FFmpeg's number for that level, so names and plain
                     // numbers end up in the same field.
                     EXPECT_EQ(o.logLevel, 16);
                     // -frames:v fills the same field as --frames, and giving both counts as
                     // giving --frames twice.
                     EXPECT_EQ(o.frames, 5);
                 }},
        GoodLine{"LogLevelByNumber",
                 {"-loglevel", "-8", "-o", "x.mp4"},
                 [](const Options& o) {
                     // Another value that starts with a dash. -8 is the lowest level allowed, the
                     // top being 56.
                     EXPECT_EQ(o.logLevel, -8);
                     EXPECT_TRUE(o.stats);
                 }},
        GoodLine{"Durations",
                 {"-t", "1.5", "-to", "9", "-o", "x.mp4"},
                 [](const Options& o) { EXPECT_EQ(o.durationUs, 1'500'000); }},
        GoodLine{"StartAndEnd",
                 {"-ss", "2", "-to", "5.5", "-o", "x.mp4"},
                 [](const Options& o) {
                     // Times are held in whole microseconds, so 2 seconds become 2'000'000.
                     EXPECT_EQ(o.startUs, 2'000'000);
                     // -to is a position, not a length, so the start is taken off: 5.5 s - 2 s =
                     // 3.5 s. Without -ss the position is itself the length, and when -t is given
                     // too, as in the "Durations" row, -t decides.
                     EXPECT_EQ(o.durationUs, 3'500'000);
                 }},
        GoodLine{"PositionAsLength",
                 {"-to", "00:01:02.25", "-o", "x.mp4"},
                 [](const Options& o) { EXPECT_EQ(o.durationUs, 62'250'000); }},
        GoodLine{"Encoding",
                 {"-c:v", "libx264", "-crf", "20.5", "-preset", "slow", "-b:v", "2M", "-pix_fmt", "yuv444p", "-g", "12",
                  "-r", "ntsc", "-o", "x.mp4"},
                 [](const Options& o) {
                     EXPECT_EQ(o.encoder.encoder, "libx264");
                     EXPECT_EQ(o.encoder.pixelFormat, "yuv444p");
                     std::vector<std::string> settings;
                     // Each setting is flattened to "option name=value" so that one comparison
                     // covers the list's order, length and all three parts.
                     for (const EncoderChoice::Setting& s : o.encoder.settings)
                         settings.push_back(s.option + " " + s.name + "=" + s.value);
                     // Settings keep the order of the command line and their values stay text:
                     // "2M" is not turned into a number. The name drops the stream suffix, so -b:v
                     // becomes b. Codec, pixel format and rate have fields of their own and do not
                     // appear here.
                     EXPECT_EQ(settings, (std::vector<std::string>{"-crf crf=20.5", "-preset preset=slow", "-b:v b=2M",
                                                                   "-g g=12"}));
                     // Must be an ASSERT, since the next line dereferences the rate and that is
                     // undefined when it is empty.
                     ASSERT_TRUE(o.rate);
                     // "ntsc" stands for the exact fraction 30000/1001, not a rounded 29.97.
                     // av_cmp_q compares by value and gives 0 for equal, so an unreduced fraction
                     // would pass too.
                     EXPECT_EQ(av_cmp_q(*o.rate, AVRational{30000, 1001}), 0);
                 }},
        GoodLine{"MaxPixels",
                 {"-max_pixels", "250000000", "-o", "x.mkv"},
                 [](const Options& o) { EXPECT_EQ(o.reading.maxPixels, 250'000'000); }},
        GoodLine{"EncoderByFfmpegsOtherName",
                 {"-vcodec", "mpeg4", "-o", "x.mkv"},
                 [](const Options& o) {
                     // -vcodec and -c:v are one option under two names; using both on a line is
                     // refused as a repeat.
                     EXPECT_EQ(o.encoder.encoder, "mpeg4");
                     EXPECT_TRUE(o.encoder.settings.empty());
                     EXPECT_FALSE(o.rate);
                 }},
        GoodLine{"BeforeTheInputTheInputs",
                 {"-f", "rawvideo", "-s", "640x480", "-pix_fmt", "bgr24", "-r", "25", "-i", "-", "-s", "320x240",
                  "-pix_fmt", "yuv444p", "-r", "50", "-f", "nut", "-o", "-"},
                 [](const Options& o) {
                     // Options before -i describe the input and those after it the output, so the
                     // same option on both sides is no repeat. The input's values are stored as
                     // text, though a size that is not one is still refused.
                     EXPECT_EQ(o.reading.format, "rawvideo");
                     EXPECT_EQ(o.reading.size, "640x480");
                     EXPECT_EQ(o.reading.pixelFormat, "bgr24");
                     EXPECT_EQ(o.reading.rate, "25");
                     // The second -s reaches the output and, unlike the input's, is converted to
                     // numbers.
                     EXPECT_EQ(o.size, (Size{320, 240}));
                     EXPECT_EQ(o.encoder.pixelFormat, "yuv444p");
                     ASSERT_TRUE(o.rate);
                     EXPECT_EQ(av_cmp_q(*o.rate, AVRational{50, 1}), 0);
                     EXPECT_EQ(o.format, "nut");
                 }},
        GoodLine{"WithoutAnInputEverythingIsTheOutputs",
                 {"-s", "320x240", "-f", "matroska", "-o", "-"},
                 [](const Options& o) {
                     EXPECT_EQ(o.size, (Size{320, 240}));
                     EXPECT_EQ(o.format, "matroska");
                     // With no -i on the line there is no input for the options to belong to, so
                     // -s and -f go to the output and the reading side stays empty.
                     EXPECT_TRUE(o.reading.format.empty() && o.reading.size.empty());
                 }},
        GoodLine{"AimedViews",
                 {"--view", "2:pan=30,tilt=45", "--mode", "view", "--view", "1:zoom=3", "-o", "x.mp4"},
                 [](const Options& o) {
                     EXPECT_EQ(o.mode, Mode::kView);
                     // Aims stay in command-line order, here view 2 before view 1, and are not
                     // sorted. A part that was not named is nullopt rather than zero: view 2 gets
                     // pan 30 and tilt 45 with no zoom, view 1 only zoom 3.
                     EXPECT_EQ(o.aims, (std::vector<host::AimRequest>{{2, 30, 45.0, std::nullopt},
                                                                      {1, std::nullopt, std::nullopt, 3}}));
                 }},
        GoodLine{"HelpNeedsNoOutput", {"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        GoodLine{"ShortHelp", {"-h", "--mode", "m3"}, [](const Options& o) { EXPECT_TRUE(o.help); }}));

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    // Keep it long enough to single out the intended rule, since many lines fail with the same
    // exit code.
    const char* message;  // part of the error text
};

void PrintTo(const BadLine& line, std::ostream* out) { *out << line.name; }

class ParseOptionsRefuses : public testing::TestWithParam<BadLine> {};

// Passes only if the line is refused with a CliError that has both the usage exit code and the
// expected text. Any other exception type escapes the handler and fails the case.
TEST_P(ParseOptionsRefuses, LineWithAUsageError) {
    try {
        ParseOptions(GetParam().args);
        // Reached only when nothing was thrown. FAIL records the failure and returns.
        FAIL() << "accepted";
    } catch (const CliError& error) {
        EXPECT_EQ(error.Code(), kExitUsage);
        // Streams the whole message, so a mismatch shows what the parser really said.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// A row should break one rule only, otherwise the message depends on which check runs first. That
// is why rows about other options still carry an output: without it they could fail with "no
// output". Repeats are reported under the long name even when a short one was typed, so -o with
// --output gives "--output is given twice". "M1 " fails for its trailing space, as modes ignore
// case; "EXACT" fails for its capitals, as renderers do not.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseOptionsRefuses,
    testing::Values(BadLine{"NoOutput", {"--mode", "m1"}, "no output"},
                    BadLine{"EmptyOutput", {"-o", ""}, "--output needs a file name"},
                    BadLine{"UnknownOption", {"-o", "x", "--fast"}, "unknown option '--fast'"},
                    BadLine{"StrayArgument", {"-o", "x", "in.mp4"}, "unexpected argument 'in.mp4'"},
                    BadLine{"StrayDash", {"-o", "x", "-"}, "unexpected argument '-'"},
                    BadLine{"RepeatedOption", {"--mode", "m2", "--mode", "m1", "-o", "x"}, "--mode is given twice"},
                    BadLine{"RepeatedUnderBothNames", {"-o", "a", "--output", "b"}, "--output is given twice"},
                    BadLine{"RepeatedFlag", {"-o", "a", "-y", "--overwrite"}, "--overwrite is given twice"},
                    BadLine{"StdoutWithoutFormat", {"-o", "-"}, "needs -f FORMAT"},
                    BadLine{
                        "PanoramaToStdout", {"-o", "x", "--panorama", "-"}, "--panorama cannot go to standard output"},
                    BadLine{"PanoramaSizeAlone", {"-o", "x", "--panorama-size", "720x100"}, "needs --panorama"},
                    BadLine{"PanoramaSizeZero",
                            {"-o", "x", "--panorama", "p", "--panorama-size", "0x100"},
                            "each side must be 1 to 8192"},
                    BadLine{"RawWithViewerOption", {"--raw", "--mode", "m2", "-o", "x"}, "--mode does not apply"},
                    BadLine{"MissingValue", {"-o", "x", "--mode"}, "--mode needs a value"},
                    BadLine{"UnknownLogLevel", {"-o", "x", "-v", "loud"}, "--loglevel wants quiet, panic"},
                    BadLine{"QualityNotANumber", {"-o", "x", "-crf", "high"}, "-crf wants a number"},
                    BadLine{"NegativeQuality", {"-o", "x", "-crf", "-1"}, "-crf wants a number"},
                    BadLine{"UnknownPixelFormat", {"-o", "x", "-pix_fmt", "yuv999p"}, "-pix_fmt wants one of"},
                    BadLine{"NoKeyFrames", {"-o", "x", "-g", "0"}, "-g wants a positive number"},
                    BadLine{"RateWithoutUnit", {"-o", "x", "-b:v", "fast"}, "-b:v wants bits a second"},
                    BadLine{"ZeroRate", {"-o", "x", "-r", "0"}, "-r wants frames a second"},
                    BadLine{"RawVideoWithoutSize",
                            {"-f", "rawvideo", "-i", "-", "-o", "x"},
                            "-f rawvideo needs the pictures' size"},
                    BadLine{"InputChoiceWithoutInput", {"--input-format", "rawvideo", "-o", "x"}, "need an input"},
                    BadLine{"InputSizeNotASize", {"-s", "big", "-i", "x", "-o", "y"}, "-s before -i wants"},
                    BadLine{"ViewRoll", {"-o", "x", "--view", "2:roll=1"}, "--view: 'roll=1' in '2:roll=1'"},
                    BadLine{"ViewAimedTwice",
                            {"-o", "x", "--view", "2:pan=1", "--view", "2:tilt=40"},
                            "--view aims view 2 twice"},
                    BadLine{"RawWithAView", {"--raw", "--view", "1:pan=1", "-o", "x"}, "--view does not apply"},
                    BadLine{"MaxPixelsZero", {"-o", "x", "-max_pixels", "0"}, "-max_pixels wants a number"},
                    BadLine{"EncoderTwice", {"-o", "x", "-c:v", "ffv1", "-vcodec", "mpeg4"}, "--codec is given twice"},
                    BadLine{"DurationNotATime", {"-o", "x", "-t", "soon"}, "-t wants a time above zero"},
                    BadLine{"DurationZero", {"-o", "x", "-to", "0"}, "-to wants a time above zero"},
                    BadLine{"ProgressWithVideoOnStdout",
                            {"-o", "-", "-f", "nut", "-progress", "pipe:1"},
                            "-progress cannot go to standard output"},
                    BadLine{"ProgressOverTheOutput", {"-o", "x.mkv", "-progress", "x.mkv"}, "names another file"},
                    BadLine{"TimeoutNotANumber", {"-o", "x", "-timeout", "5s"}, "-timeout wants microseconds"},
                    BadLine{"EndBeforeStart", {"-o", "x", "-ss", "3", "-to", "2"}, "-to lies at or before -ss"},
                    BadLine{"StartNotATime", {"-o", "x", "-ss", "later"}, "-ss wants a time from zero on"},
                    BadLine{"LogLevelOutOfRange", {"-o", "x", "-v", "99"}, "a number from -8 to 56"},
                    BadLine{"FramesUnderBothNames",
                            {"-o", "x", "--frames", "2", "-frames:v", "3"},
                            "--frames is given twice"},
                    BadLine{"BadMode", {"-o", "x", "--mode", "m4"}, "--mode wants m1, m2, m3 or view"},
                    BadLine{"ModeWithSpace", {"-o", "x", "--mode", "M1 "}, "--mode wants m1, m2, m3 or view"},
                    BadLine{"SizeWithoutX", {"-o", "x", "--size", "640"}, "--size wants WIDTHxHEIGHT"},
                    BadLine{"SizeTrailing", {"-o", "x", "--size", "640x480p"}, "--size wants WIDTHxHEIGHT"},
                    BadLine{"SizeZero", {"-o", "x", "--size", "0x480"}, "each side must be 1 to 8192"},
                    BadLine{"SizeHuge", {"-o", "x", "--size", "9000x480"}, "each side must be 1 to 8192"},
                    BadLine{"CameraTiny", {"-o", "x", "--camera", "32x32"}, "each side must be 64 to 8192"},
                    BadLine{"FramesZero", {"-o", "x", "--frames", "0"}, "--frames wants a positive number"},
                    BadLine{"FramesText", {"-o", "x", "--frames", "ten"}, "--frames wants a positive number"},
                    BadLine{"CircleTwoValues", {"-o", "x", "--circle", "240,320"}, "--circle wants ROW,COL,RADIUS"},
                    BadLine{"CircleFourValues", {"-o", "x", "--circle", "1,2,3,4"}, "--circle wants ROW,COL,RADIUS"},
                    BadLine{"CircleZeroRadius", {"-o", "x", "--circle", "240,320,0"}, "the radius must be positive"},
                    BadLine{"CircleWord", {"-o", "x", "--circle", "centre"}, "--circle wants ROW,COL,RADIUS"},
                    BadLine{"BadRender", {"-o", "x", "--render", "fast"}, "--render wants exact or onepass, not"},
                    BadLine{"RenderInCapitals", {"-o", "x", "--render", "EXACT"}, "--render wants exact or onepass"},
                    BadLine{"RawWithRender", {"--raw", "--render", "exact", "-o", "x"}, "--render does not apply"},
                    BadLine{"FlagWithValue", {"-o", "x", "--surface=1"}, "--surface takes no value"},
                    BadLine{"EmptyFormat", {"-o", "x", "-f", ""}, "--format needs a container name"}));

}  // namespace
}  // namespace zub::cli
