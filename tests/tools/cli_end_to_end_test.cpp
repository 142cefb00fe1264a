// The zubfisheye program run as a user runs it, on small generated inputs.
#include <display_mode.h>
#include <gtest/gtest.h>
#include <host_viewer/core_viewer.h>
#include <inherited_state.h>
#include <synthcam/synthetic_camera.h>
#include <sys/wait.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "media_writer.h"
#include "panorama.h"

namespace zub::cli {
namespace {

using test::DecodeAll;
using test::Decoded;
using test::Result;
using test::RunProgram;
using test::ScratchFolder;

// The clip's length. Cases that read the clip to its end expect this count, and
// ClipEndsBeforeFrames asks for 50 pictures and still expects these 8.
constexpr int kClipFrames = 8;

// The circle is at row 230, column 330 with radius 220, away from the 240,320,320 that --circle
// default stands for, so a test can tell from the pictures which circle a run used. Some tests
// repeat these three numbers in their arguments and must change with them.
synth::CameraParams ClipCamera() { return test::CameraAt(640, 480, 230, 330, 220, 4); }

class CommandLine : public testing::Test {
protected:
    // gtest calls this for CommandLine and again for every instantiated suite derived from it,
    // each time with a new folder in s_folder. Tests of one suite share the inputs and see each
    // other's outputs; another suite starts from the four inputs alone.
    static void SetUpTestSuite() {
        // The folder comes first, since Path dereferences s_folder for every file written below.
        s_folder = std::make_unique<ScratchFolder>("zubfisheye-cli-test");
        const synth::SyntheticCamera camera(ClipCamera());
        const int w = camera.Params().width, h = camera.Params().height;
        MediaWriter clip(Path("clip.mkv"), "", w, h, {30, 1});
        for (int i = 0; i < kClipFrames; ++i) clip.Write(camera.RgbFrame(i).data());
        clip.Finish();
        MediaWriter still(Path("still.png"), "", w, h, {30, 1});
        still.Write(camera.RgbFrame(0).data());
        still.Finish();
        MediaWriter black(Path("black.png"), "", w, h, {30, 1});
        // Zero in every byte gives a picture without a fisheye circle, which the runs that expect
        // exit code 5 rely on.
        black.Write(std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 3, 0).data());
        black.Finish();
        // The stream is a temporary, so it is closed and its text written out when this statement
        // ends. The file exists but holds no video, which sets it apart from the absent input of
        // MissingInput.
        std::ofstream(Path("text.mp4")) << "not a video\n";
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // An empty name gives the folder itself, which is how Run names its working folder. Valid only
    // between SetUpTestSuite and TearDownTestSuite, because the pointer is null outside them.
    static std::string Path(const std::string& file) { return *s_folder / file; }

    // Runs the program in the scratch folder.
    static Result Run(const std::string& args) { return RunProgram(Path(""), args); }

    // Static, because gtest makes a new fixture object for each test while the folder has to last
    // for the whole suite.
    static std::unique_ptr<ScratchFolder> s_folder;
};

std::unique_ptr<ScratchFolder> CommandLine::s_folder;

struct OutputCase {
    const char* name;
    std::string args;
    std::string output;  // decoded to check; for a series, its first file
    int frames;          // frames in the output
    // The size the file holds, which can differ from --size: 401x301 written as H.264 is expected
    // as 402x302.
    int width;
    int height;
};

// gtest finds this overload by the argument's type and prints the case's name in a failure instead
// of the bytes of the struct.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class CommandLineWrites : public CommandLine, public testing::WithParamInterface<OutputCase> {};

TEST_P(CommandLineWrites, WhatTheViewerShowsAtTheWindowSize) {
    const OutputCase& c = GetParam();
    const Result result = Run(c.args);
    // Stops the test here on a failed run, as there may be no output to decode, and shows the
    // program's own message.
    ASSERT_EQ(result.code, 0) << result.err;
    const Decoded decoded = DecodeAll(Path(c.output));
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    // Frames that all arrive, each lasting one period of the input's rate.
    if (c.output.find('%') == std::string::npos && c.output.find(".png") == std::string::npos &&
        c.output != "stdout.txt") {
        // At 30 frames a second 8 frames last 0.267 s. The tolerance of 2 ms is far below one
        // period of 33 ms, so one lost frame or a last frame without its duration is noticed.
        // Images have no such duration, and the piped NUT states none for its last picture.
        EXPECT_NEAR(test::DurationSeconds(Path(c.output)), c.frames / av_q2d(MediaReader(Path(c.output)).FrameRate()),
                    0.002);
    }
    EXPECT_EQ(static_cast<int>(decoded.frames.size()), c.frames);
    // The viewer drew something: not one flat colour.
    ASSERT_FALSE(decoded.frames.empty());
    const std::vector<uint8_t>& last = decoded.frames.back();
    EXPECT_NE(std::count(last.begin(), last.end(), last[0]), static_cast<long>(last.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CommandLineWrites,
    testing::Values(
        OutputCase{"M1FromCamera", "--camera 640x480 --frames 3 --size 400x300 -o m1.mkv", "m1.mkv", 3, 400, 300},
        OutputCase{"M2FromClip", "-i clip.mkv --mode m2 --size 520x390 -o m2.mkv", "m2.mkv", kClipFrames, 520, 390},
        OutputCase{"M3FromStill", "-i still.png --mode m3 --frames 4 --size 640x480 -o m3.mkv", "m3.mkv", 4, 640, 480},
        OutputCase{"DefaultSizeStillToImage", "-i still.png -o own.png", "own.png", 1, 646, 486},
        OutputCase{"DefaultSizeOfM2", "-i still.png --mode m2 -o m2own.png", "m2own.png", 1, 646, 526},
        OutputCase{"SurfacePath", "-i clip.mkv --surface --frames 2 --size 400x300 -o surface.mkv", "surface.mkv", 2,
                   400, 300},
        OutputCase{"NumberedSeries", "-i clip.mkv --mode m2 --frames 3 --size 300x200 -o 'shot%02d.png'", "shot03.png",
                   1, 300, 200},
        OutputCase{"H264OddSizeMadeEven", "-i clip.mkv --mode m3 --size 401x301 -o odd.mp4", "odd.mp4", kClipFrames,
                   402, 302},
        OutputCase{"StillToH264", "-i still.png --size 320x240 -o still.mp4", "still.mp4", 1, 320, 240},
        OutputCase{"PipesInAndOut", "-i - --size 320x240 -o - -f nut < clip.mkv", "stdout.txt", kClipFrames, 320, 240},
        OutputCase{"MpegTsToAFile", "-i clip.mkv --size 320x240 -f mpegts -o live.bin", "live.bin", kClipFrames, 320,
                   240},
        OutputCase{"FramesCutTheClip", "-i clip.mkv --frames 5 --size 200x150 -o cut.mkv", "cut.mkv", 5, 200, 150},
        OutputCase{"ClipEndsBeforeFrames", "-i clip.mkv --frames 50 --size 200x150 -o long.mkv", "long.mkv",
                   kClipFrames, 200, 150},
        OutputCase{"Panorama", "-i clip.mkv --frames 2 --size 200x150 -o v.mkv --panorama pano.mkv", "pano.mkv", 2,
                   kPanoColumns, 220},
        OutputCase{"PanoramaSized",
                   "-i clip.mkv --frames 2 --size 200x150 -o v2.mkv --panorama pano2.mkv --panorama-size 1440x300",
                   "pano2.mkv", 2, 1440, 300},
        OutputCase{"RawCamera", "--raw --camera 320x256 --frames 4 -o raw.mp4", "raw.mp4", 4, 320, 256}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLine, ModesShowDifferentLayouts) {
    std::vector<std::vector<uint8_t>> pictures;
    for (const char* mode : {"m1", "m2", "m3", "view"}) {
        const std::string output = std::string("layout-") + mode + ".png";
        ASSERT_EQ(Run("-i still.png --size 400x300 --mode " + std::string(mode) + " -o " + output).code, 0);
        pictures.push_back(DecodeAll(Path(output)).frames.at(0));
    }
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
}

// The rows of a rectangle of a decoded host frame (bottom-up), top first.
std::vector<uint8_t> Rectangle(const Decoded& decoded, int x, int y, int width, int height) {
    std::vector<uint8_t> area;
    const std::vector<uint8_t>& frame = decoded.frames.at(0);
    for (int row = y; row < y + height; ++row) {
        const auto from =
            frame.begin() + (static_cast<std::ptrdiff_t>(decoded.height - 1 - row) * decoded.width + x) * 3;
        area.insert(area.end(), from, from + static_cast<std::ptrdiff_t>(width) * 3);
    }
    return area;
}

// Aimed where M1's bottom-left view stands at its home (pan 225 degrees,
// tilt 51.375), the top-right view and the single view show what it shows.
TEST_F(CommandLine, ViewsAreAimedFromTheFirstFrame) {
    const std::string still = "-i still.png --circle 230,330,220 ";
    ASSERT_EQ(Run(still + "--view 2:pan=225,tilt=51.375 -o aimed.png").code, 0);
    const Decoded grid = DecodeAll(Path("aimed.png"));
    EXPECT_EQ(Rectangle(grid, 325, 0, 320, 240), Rectangle(grid, 0, 245, 320, 240));
    ASSERT_EQ(Run(still + "--view 2:pan=90 -o turned.png").code, 0);
    EXPECT_NE(Rectangle(DecodeAll(Path("turned.png")), 325, 0, 320, 240), Rectangle(grid, 325, 0, 320, 240));

    ASSERT_EQ(Run(still + "--mode view --view 1:pan=225,tilt=51.375 -o single.png").code, 0);
    const Decoded single = DecodeAll(Path("single.png"));
    ASSERT_EQ(single.width, 320);
    ASSERT_EQ(single.height, 240);
    EXPECT_EQ(Rectangle(single, 0, 0, 320, 240), Rectangle(grid, 0, 245, 320, 240));
}

TEST_F(CommandLine, AutoCircleIsPrintedAndCanBePastedBack) {
    const Result automatic = Run("-i clip.mkv --frames 3 --size 320x240 -o auto.mkv");
    ASSERT_EQ(automatic.code, 0) << automatic.err;
    const synth::CameraParams camera = ClipCamera();
    // On standard output, for $(...); nothing on a standard error that is not a terminal.
    EXPECT_EQ(automatic.out, "circle: " + std::to_string(camera.centreRow) + "," + std::to_string(camera.centreCol) +
                                 "," + std::to_string(camera.radius) + "\n");
    EXPECT_EQ(automatic.err, "");

    const std::string pasted = automatic.out.substr(std::string("circle: ").size(), automatic.out.size() - 9);
    const Result given = Run("-i clip.mkv --frames 3 --size 320x240 --circle " + pasted + " -o given.mkv");
    ASSERT_EQ(given.code, 0) << given.err;
    EXPECT_EQ(given.err, "");
    EXPECT_EQ(given.out, "");
    EXPECT_EQ(DecodeAll(Path("given.mkv")).frames, DecodeAll(Path("auto.mkv")).frames);

    // The component's own circle for 640 x 480 is not the camera's: another picture.
    ASSERT_EQ(Run("-i clip.mkv --frames 3 --size 320x240 --circle default -o own.mkv").code, 0);
    EXPECT_NE(DecodeAll(Path("own.mkv")).frames, DecodeAll(Path("auto.mkv")).frames);
}

TEST_F(CommandLine, DefaultCircleIsTheComponentsOwn) {
    // For 640 x 480 the component's circle is row 240, column 320, radius 320;
    // the viewer and the panorama both show it.
    ASSERT_EQ(Run("-i clip.mkv --frames 2 --size 200x150 --circle default -o d.mkv --panorama dp.mkv").code, 0);
    ASSERT_EQ(Run("-i clip.mkv --frames 2 --size 200x150 --circle 240,320,320 -o g.mkv --panorama gp.mkv").code, 0);
    EXPECT_EQ(DecodeAll(Path("d.mkv")).frames, DecodeAll(Path("g.mkv")).frames);
    EXPECT_EQ(DecodeAll(Path("dp.mkv")).frames, DecodeAll(Path("gp.mkv")).frames);
    // The same numbers with row and column exchanged. This panorama has to differ, so the
    // equalities above cannot hold merely because the circle has no effect on the picture.
    ASSERT_EQ(Run("-i clip.mkv --frames 2 --size 200x150 --circle 320,240,320 -o s.mkv --panorama sp.mkv").code, 0);
    EXPECT_NE(DecodeAll(Path("dp.mkv")).frames, DecodeAll(Path("sp.mkv")).frames);
}

// --render and ZUBFISHEYE_RENDER choose the component's renderer alike: the
// option draws what the environment's choice draws, views and panorama strip.
TEST_F(CommandLine, RenderOptionDrawsAsTheEnvironmentsChoice) {
    const std::string run = "-i clip.mkv --frames 3 --mode m2 --size 330x250 --circle 230,330,220 -y";
    ASSERT_EQ(Run(run + " --render exact -o render-option.mkv").code, 0);
    ASSERT_EQ(setenv("ZUBFISHEYE_RENDER", "exact", 1), 0);
    const Result byEnvironment = Run(run + " -o render-environment.mkv");
    unsetenv("ZUBFISHEYE_RENDER");
    ASSERT_EQ(byEnvironment.code, 0) << byEnvironment.err;
    const Decoded option = DecodeAll(Path("render-option.mkv"));
    EXPECT_EQ(option.frames.size(), 3u);
    EXPECT_EQ(option.frames, DecodeAll(Path("render-environment.mkv")).frames);
}

// -t counts the frames that start within it at the input's rate (the
// synthetic camera's 30 a second), and the shorter of it and --frames holds;
// a still is shown that long.
TEST_F(CommandLine, DurationLimitsTheFramesAtTheInputsRate) {
    ASSERT_EQ(Run("--camera 320x256 -t 0.5 --raw -o half.mkv").code, 0);
    EXPECT_EQ(DecodeAll(Path("half.mkv")).frames.size(), 15u);
    ASSERT_EQ(Run("--camera 320x256 -t 10 --frames 4 --raw -o four.mkv").code, 0);
    EXPECT_EQ(DecodeAll(Path("four.mkv")).frames.size(), 4u);
    ASSERT_EQ(Run("-i still.png -t 0.1 --size 320x240 -o still.mkv").code, 0);
    EXPECT_GT(DecodeAll(Path("still.mkv")).frames.size(), 1u);
}

// -ss starts at the frame of that time, seeking in a file and counting the
// synthetic camera's frames; -to is then a position.
TEST_F(CommandLine, StartSkipsToTheFrameOfThatTime) {
    const Decoded all = DecodeAll(Path("clip.mkv"));
    ASSERT_EQ(Run("-i clip.mkv -ss 0.1 --raw -o from3.mkv").code, 0);
    const Decoded from3 = DecodeAll(Path("from3.mkv"));
    ASSERT_EQ(from3.frames.size(), all.frames.size() - 3);
    EXPECT_EQ(from3.frames[0], all.frames[3]);
    ASSERT_EQ(Run("--camera 320x256 --frames 4 --raw -o camera.mkv").code, 0);
    ASSERT_EQ(Run("--camera 320x256 -ss 0.1 -to 0.2 --raw -o camera3.mkv").code, 0);
    const Decoded camera = DecodeAll(Path("camera.mkv")), camera3 = DecodeAll(Path("camera3.mkv"));
    ASSERT_EQ(camera3.frames.size(), 3u);
    EXPECT_EQ(camera3.frames[0], camera.frames[3]);
}

TEST_F(CommandLine, ProgressGoesWhereItIsAskedAndEndsWithEnd) {
    ASSERT_EQ(Run("--camera 320x256 --frames 4 --raw -o p.mkv -progress progress.txt").code, 0);
    const std::string text = test::Slurp(Path("progress.txt"));
    EXPECT_NE(text.find("frame=4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("out_time=00:00:00.133333\n"), std::string::npos) << text;
    ASSERT_GE(text.size(), 13u);
    EXPECT_EQ(text.substr(text.size() - 13), "progress=end\n");
}

// Raw pictures on a pipe, as ffmpeg reads them: -f rawvideo with their
// size, pixel format and rate before -i.
TEST_F(CommandLine, RawVideoComesInOnStandardInput) {
    const Decoded clip = DecodeAll(Path("clip.mkv"));
    {
        // The host frames are bottom-up; bgr24 goes top-down.
        std::ofstream raw(Path("clip.bgr"), std::ios::binary);
        const std::size_t row = static_cast<std::size_t>(clip.width) * 3;
        for (const std::vector<uint8_t>& frame : clip.frames)
            for (int y = clip.height - 1; y >= 0; --y)
                raw.write(reinterpret_cast<const char*>(frame.data() + y * row), static_cast<std::streamsize>(row));
    }
    const std::string size = std::to_string(clip.width) + "x" + std::to_string(clip.height);
    const Result result = Run("-f rawvideo -s " + size + " -pix_fmt bgr24 -r 25 -i - --raw -o piped.mkv < clip.bgr");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(DecodeAll(Path("piped.mkv")).frames, clip.frames);
    EXPECT_EQ(av_cmp_q(MediaReader(Path("piped.mkv")).FrameRate(), AVRational{25, 1}), 0);
}

TEST_F(CommandLine, RawWritesTheInputFramesInTheirOrder) {
    ASSERT_EQ(Run("-i clip.mkv --raw -o raw.mkv").code, 0);
    // Both files are lossless, and comparing the vectors compares the number of frames first and
    // then each one in turn, so a lost, repeated or exchanged frame fails.
    EXPECT_EQ(DecodeAll(Path("raw.mkv")).frames, DecodeAll(Path("clip.mkv")).frames);
}

TEST_F(CommandLine, OddSizeIsMadeEvenForH264WithOneLine) {
    const Result odd = Run("-i clip.mkv --frames 2 --size 321x241 -o odd2.mp4");
    ASSERT_EQ(odd.code, 0) << odd.err;
    EXPECT_EQ(odd.err, "zubfisheye: 321x241 is written as 322x242, the even size 4:2:0 video needs\n");
    // Below info the notice goes; below error the errors too, their codes kept.
    const Result quieter = Run("-v warning -i clip.mkv --frames 2 --size 321x241 -y -o odd2.mp4");
    ASSERT_EQ(quieter.code, 0) << quieter.err;
    EXPECT_EQ(quieter.err, "");
    const Result quiet = Run("-v quiet -i absent.mkv -o never.mp4");
    EXPECT_EQ(quiet.code, 3);  // input missing
    EXPECT_EQ(quiet.err, "");
    // Lossless video keeps the odd size, without a word.
    const Result lossless = Run("-i clip.mkv --frames 2 --size 321x241 -o odd2.mkv");
    EXPECT_EQ(lossless.err, "");
    EXPECT_EQ(DecodeAll(Path("odd2.mkv")).width, 321);
}

// Pictures of red, green, blue, rows top-down, in the host layout DecodeAll gives.
std::vector<uint8_t> InHostLayout(const std::vector<uint8_t>& rgb, int width, int height) {
    // The same number of bytes is enough, since rows and the bytes within a pixel only change
    // places and no padding is added.
    std::vector<uint8_t> host(rgb.size());
    FlipFrame(rgb.data(), host.data(), width, height, true);
    return host;
}

class CommandLineOverlaps : public CommandLine, public testing::WithParamInterface<Mode> {};

// The program decodes, shows and encodes on threads of their own; what it
// writes is what one thread gets, frame by frame, showing the clip's frames
// to the viewer one after another and unwrapping each.
TEST_P(CommandLineOverlaps, WritingTheFramesOfASerialRun) {
    const Mode mode = GetParam();
    const Circle circle{230, 330, 220, 220};
    const Result result = Run(std::string("-i clip.mkv --mode ") + DisplayModeEntryOf(mode)->name +
                              " --size 330x250 --circle 230,330,220 -o serial.mkv --panorama serial-pano.mkv -y");
    ASSERT_EQ(result.code, 0) << result.err;
    const Decoded written = DecodeAll(Path("serial.mkv"));
    const Decoded writtenPano = DecodeAll(Path("serial-pano.mkv"));

    // One thread for the kernels, and a viewer that starts from the state at
    // load as the program's only viewer does.
    SetEngineThreads(1);
    ResetInheritedState();
    const Decoded clip = DecodeAll(Path("clip.mkv"));
    host::CoreViewer host(Size{330, 250}, mode, false);
    Panorama panorama(clip.width, clip.height, circle, std::nullopt);
    // The viewer is shown the first frame once before the recording starts.
    host.InputFrame(clip.frames[0].data(), clip.width, clip.height);
    host.SetAlignInfo(circle);
    host.Tick();
    const Size size = host.PictureSize();
    std::vector<std::vector<uint8_t>> views, panos;
    for (const std::vector<uint8_t>& frame : clip.frames) {
        std::vector<uint8_t> view(static_cast<std::size_t>(size.width) * size.height * 3);
        host.InputFrame(frame.data(), clip.width, clip.height);
        host.Tick();
        host.ReadPixels(view.data());
        views.push_back(InHostLayout(view, size.width, size.height));
        std::vector<uint8_t> pano(static_cast<std::size_t>(panorama.Width()) * panorama.Height() * 3);
        panorama.Unwrap(frame.data(), pano.data());
        panos.push_back(InHostLayout(pano, panorama.Width(), panorama.Height()));
    }
    SetEngineThreads(0);

    ASSERT_EQ(written.frames.size(), views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(written.frames[i], views[i]) << "frame " << i;
        EXPECT_EQ(writtenPano.frames[i], panos[i]) << "panorama " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CommandLineOverlaps, testing::Values(Mode::kM1, Mode::kM2, Mode::kM3),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return "M" + std::to_string(static_cast<int>(info.param) + 1);
                         });

TEST_F(CommandLine, VersionNamesTheProgram) {
    const Result result = Run("--version");
    EXPECT_EQ(result.code, 0);
    // rfind with position 0 tries the very start of the text and nothing else, so this means
    // "begins with".
    EXPECT_EQ(result.out.rfind("zubfisheye 1.", 0), 0u) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
}

// Hue of the picture pixel (row, col) of a decoded frame.
double HueAt(const Decoded& decoded, const std::vector<uint8_t>& frame, int row, int col) {
    // Rows are stored bottom-up while row counts from the top. For 640 x 480, row 2 is stored row
    // 477, and its first pixel starts at byte 477 * 640 * 3 = 915840.
    const uint8_t* p = &frame[(static_cast<std::size_t>(decoded.height - 1 - row) * decoded.width + col) * 3];
    // The stored bytes are blue, green, red, so they are passed in reverse.
    return synth::HueOf(p[2], p[1], p[0]);
}

// Share of the columns of one picture row whose hue is the azimuth the
// column shows, within 15 degrees; the ball and the blending at tick lines
// may spoil a few.
double ShareOnAzimuth(const Decoded& decoded, int row, int firstCol, int cols, double firstAzimuth,
                      double degreesPerCol) {
    const std::vector<uint8_t>& frame = decoded.frames.back();
    int good = 0;
    for (int k = 0; k < cols; ++k) {
        // Half a column is added to take the azimuth at the middle of the column. With 180 degrees
        // over 640 columns from 180 on, column 0 stands for 180.14 and column 639 for 359.86.
        const double azimuth = firstAzimuth + (k + 0.5) * degreesPerCol;
        good += synth::HueDistance(HueAt(decoded, frame, row, firstCol + k), std::fmod(azimuth, 360.0)) <= 15;
    }
    return static_cast<double>(good) / cols;
}

TEST_F(CommandLine, PanoramaColumnsFollowTheAzimuth) {
    ASSERT_EQ(Run("-i clip.mkv --frames 2 --size 200x150 -o v.mkv --panorama azimuth.png").code, 0);
    const Decoded pano = DecodeAll(Path("azimuth.png"));
    // One row for each pixel of the radius, 220 here. The row numbers below count on it, so a
    // different height ends the test.
    ASSERT_EQ(pano.height, ClipCamera().radius);
    // The outer rings, on top, show the wall, whose hue is the azimuth;
    // column a looks at a / 2 degrees. The centre, at the bottom, is the
    // ceiling, which has no hue of the wall.
    for (int row : {1, 19}) EXPECT_GE(ShareOnAzimuth(pano, row, 0, kPanoColumns, 0, 0.5), 0.95) << "row " << row;
    // Shows that the measure can fail: a single hue along the whole row would lie within 15
    // degrees on about 30 of 360 degrees, a share near 0.08.
    EXPECT_LT(ShareOnAzimuth(pano, pano.height - 2, 0, kPanoColumns, 0, 0.5), 0.5);
}

TEST_F(CommandLine, M3HalvesShowTheTwoHalfTurns) {
    // At the default size each half is 640 x 240, outermost ring on top.
    ASSERT_EQ(Run("-i clip.mkv --mode m3 --frames 2 -o halves.png").code, 0);
    const Decoded halves = DecodeAll(Path("halves.png"));
    EXPECT_GE(ShareOnAzimuth(halves, 2, 0, 640, 0, 180.0 / 640), 0.95);
    // Row 242 is row 2 of the lower half, 240 + 2, and that half starts at 180 degrees.
    EXPECT_GE(ShareOnAzimuth(halves, 242, 0, 640, 180, 180.0 / 640), 0.95);
}

// The share of a column of the last frame that is not black.
double LitColumn(const Decoded& decoded, int col) {
    const std::vector<uint8_t>& frame = decoded.frames.back();
    int lit = 0;
    for (int y = 0; y < decoded.height; ++y) {
        const uint8_t* p = &frame[(static_cast<std::size_t>(y) * decoded.width + col) * 3];
        lit += p[0] + p[1] + p[2] > 30;
    }
    return static_cast<double>(lit) / decoded.height;
}

// In a picture wider than the layout, one factor keeps the views' shape and
// centres them between black bands; --fill stretches them to the edges.
TEST_F(CommandLine, TheLayoutKeepsItsShapeUnlessFilled) {
    ASSERT_EQ(Run("-i still.png --frames 2 --size 1300x486 -o shaped.png").code, 0);
    ASSERT_EQ(Run("-i still.png --frames 2 --size 1300x486 --fill -o filled.png").code, 0);
    const Decoded shaped = DecodeAll(Path("shaped.png")), filled = DecodeAll(Path("filled.png"));
    for (const int col : {10, 1280}) {
        EXPECT_EQ(LitColumn(shaped, col), 0.0) << col;
        EXPECT_GT(LitColumn(filled, col), 0.5) << col;
    }
    EXPECT_GT(LitColumn(shaped, 650 - 160), 0.5);
}

TEST_F(CommandLine, M2StripShowsTheWholeTurn) {
    // At the default size the strip is 640 wide at (3, 345), outermost ring on top.
    ASSERT_EQ(Run("-i still.png --mode m2 --frames 2 -o strip.png").code, 0);
    const Decoded strip = DecodeAll(Path("strip.png"));
    // Row 347 is the strip's top, 345, plus 2, and column 3 is its left edge. The 640 columns span
    // 360 degrees, 0.5625 each.
    EXPECT_GE(ShareOnAzimuth(strip, 347, 3, 640, 0, 360.0 / 640), 0.95);
}

struct FailureCase {
    const char* name;
    std::string args;
    // The cases use 2 for bad arguments, 3 for the input, 4 for an output and 5 when no circle is
    // found.
    int code;
    const char* message;  // part of the one-line error
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class CommandLineFails : public CommandLine, public testing::WithParamInterface<FailureCase> {};

TEST_P(CommandLineFails, WithOneLineAndItsExitCode) {
    const Result result = Run(GetParam().args);
    EXPECT_EQ(result.code, GetParam().code);
    EXPECT_EQ(result.err.rfind("zubfisheye: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    // Exactly one newline: neither a message without its line end nor a second line from a library
    // passes.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CommandLineFails,
    testing::Values(
        FailureCase{"MissingInput", "-i absent.mp4 -o x.mkv", 3, "cannot open absent.mp4"},
        FailureCase{"UndecodableInput", "-i text.mp4 -o x.mkv", 3, "text.mp4"},
        FailureCase{"NoCircle", "-i black.png -o x.png", 5, "no fisheye circle found"},
        FailureCase{"UnwritableOutput", "-i still.png -o missing/x.mkv", 4, "cannot write missing/x.mkv"},
        FailureCase{"UnknownOutputKind", "-i still.png -o x.unknownkind", 4, "unknown kind of file"},
        FailureCase{"UnwritablePanorama", "-i still.png --circle 230,330,220 -o x.png --panorama missing/p.png", 4,
                    "cannot write missing/p.png"},
        FailureCase{"BadMode", "--mode m9 -o x.mkv", 2, "--mode wants m1, m2, m3 or view"},
        FailureCase{"BadSize", "--size 640by480 -o x.mkv", 2, "--size wants WIDTHxHEIGHT"},
        FailureCase{"UnknownOption", "--colour -o x.mkv", 2, "unknown option"},
        FailureCase{"StrayArgument", "clip.mkv -o x.mkv", 2, "unexpected argument 'clip.mkv'"},
        FailureCase{"RepeatedOption", "-o x.mkv --mode m2 --mode M3", 2, "--mode is given twice"},
        FailureCase{"UnknownContainer", "-i still.png -f nosuch -o x.bin", 4, "no container 'nosuch'"},
        FailureCase{"UnreachableStream", "-i tcp://127.0.0.1:1 -o x.mkv", 3, "cannot open tcp://127.0.0.1:1"},
        FailureCase{"MissingCamera", "-i /dev/video-absent -o x.mkv", 3, "cannot open /dev/video-absent"},
        // The pictures are encoded and written on a thread of their own.
        FailureCase{"OutputFullWhileWriting", "-i clip.mkv -o /dev/full -f nut -y", 4,
                    "cannot write /dev/full: No space left on device"},
        FailureCase{"NoOutput", "-i still.png", 2, "no output"},
        FailureCase{"PictureAboveMaxPixels", "-i still.png -max_pixels 300000 -o x.png", 3,
                    "its 640x480 pictures are above -max_pixels 300000"},
        FailureCase{"ViewTheModeHasNot", "-i still.png --circle 230,330,220 --mode m3 --view 1:pan=10 -o x.png", 2,
                    "--view: view 1: the mode shows 0 view(s)"},
        FailureCase{"InputSizeOfAFile", "-s 320x240 -i clip.mkv -o x.mkv", 2,
                    "-s before -i: the matroska,webm input does not take it"},
        FailureCase{"UnknownDemuxer", "-f nosuch -i clip.mkv -o x.mkv", 2,
                    "-f nosuch: this FFmpeg reads no such format"},
        FailureCase{"RadiusTooLarge", "-i still.png --circle 240,320,5000 -o x.png", 2, "too large"},
        FailureCase{"CentreTooFar", "-i still.png --circle 2000,320,100 -o x.png", 2, "outside"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLine, AFailedRunLeavesNoHalfWrittenVideo) {
    // The black input is readable and the arguments are valid, so the run gets as far as looking
    // for the circle before it fails.
    EXPECT_EQ(Run("-i black.png -o unfinished.mkv").code, 5);
    EXPECT_FALSE(std::filesystem::exists(Path("unfinished.mkv")));
}

TEST_F(CommandLine, NoCircleFallsBackToTheComponentsCircleWhenAsked) {
    // The same input fails with code 5 when the circle has to be found; naming the default makes
    // finding one unnecessary.
    const Result result = Run("-i black.png --circle default -o black-out.png");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(Path("black-out.png")));
}

TEST_F(CommandLine, HelpNamesEveryOption) {
    const Result result = Run("--help");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    for (const char* option :
         {"--input",    "--output",        "--mode",   "--size",  "--frames", "--surface",   "--circle",
          "--panorama", "--panorama-size", "--camera", "--raw",   "--format", "--overwrite", "--version",
          "--help",     "ROW,COL,RADIUS",  "auto",     "default", "%04d",     "rtsp://",     "-c:v",
          "-pix_fmt",   "-crf",            "-preset",  "-b:v",    "-g",       "-r RATE",     "--input-format",
          "-framerate"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace zub::cli
