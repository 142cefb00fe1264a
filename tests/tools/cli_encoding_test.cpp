// The encoder, its pixel format, its settings and the output's rate as the
// command line chooses them, read back from the files written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli_test_support.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace zub::cli {
namespace {

using test::DecodeAll;
using test::Decoded;
using test::Result;

// Encodes one short clip with different options through the command-line program and examines the
// file that results, either by probing its stream and packets or by decoding its frames. The clip
// is written once per test suite into a folder held by a static pointer, which the suite's tests
// share along with the outputs they leave there. Run passes the frames through unrendered, so
// decoded output can be compared with the clip itself. Two tables cover the options that must show
// in the stream and those that must be refused.
constexpr int kClipFrames = 8;

// What a file's video stream says of itself, and its key frames.
struct Stream {
    std::string codec;
    std::string pixelFormat;
    int profile = FF_PROFILE_UNKNOWN;
    AVRational rate{0, 1};
    int packets = 0;
    int keyPackets = 0;
};

// A file that cannot be opened or read gives a default Stream, with an empty codec name and no
// packets, so the caller's comparisons fail instead of the probe crashing.
Stream Probe(const std::string& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return {};
    const InputFormat format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return {};
    const AVStream& video = *format->streams[0];
    const AVCodecParameters& p = *video.codecpar;
    // The name is null for a format FFmpeg does not know, and a std::string must not be built from
    // null.
    const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p.format));
    // Sets the first four fields; the two packet counts keep their 0 for the loop below.
    Stream stream{avcodec_get_name(p.codec_id), pixels ? pixels : "", p.profile, video.r_frame_rate};
    const Packet packet(av_packet_alloc());
    // Counts packets without decoding them. Each successful read hands over a new reference, which
    // has to be released before the packet is used again.
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        ++stream.packets;
        if (packet->flags & AV_PKT_FLAG_KEY) ++stream.keyPackets;
        av_packet_unref(packet.get());
    }
    return stream;
}

class Encoding : public testing::Test {
protected:
    // GoogleTest calls this once for each suite, and the two parameterized classes below are
    // suites of their own, so each of them gets a new folder and clip after the previous suite's
    // teardown.
    static void SetUpTestSuite() {
        s_folder = std::make_unique<test::ScratchFolder>("zubfisheye-encoding-test");
        test::WriteCameraFrames(Path("clip.mkv"), test::CameraAt(320, 240, 120, 160, 110, 4), kClipFrames);
    }
    static void TearDownTestSuite() { s_folder.reset(); }
    static std::string Path(const std::string& file) { return *s_folder / file; }
    // The options follow -i, so they apply to the output; before it they would describe the input.
    static Result Run(const std::string& args) { return test::RunProgram(Path(""), "-i clip.mkv --raw " + args); }
    static bool HasX264() { return avcodec_find_encoder_by_name("libx264") != nullptr; }

    static std::unique_ptr<test::ScratchFolder> s_folder;
};

std::unique_ptr<test::ScratchFolder> Encoding::s_folder;

// Players take it: 4:2:0 in High profile, not the constrained baseline of the
// fastest preset.
TEST_F(Encoding, H264IsHighProfile420UnlessChosen) {
    if (!HasX264()) GTEST_SKIP() << "no libx264";
    ASSERT_EQ(Run("-o default.mp4").code, 0);
    const Stream made = Probe(Path("default.mp4"));
    EXPECT_EQ(made.codec, "h264");
    EXPECT_EQ(made.pixelFormat, "yuv420p");
    EXPECT_EQ(made.profile, FF_PROFILE_H264_HIGH);

    // 4:4:4 video does not fit the High profile, so choosing this pixel format has to change the
    // profile as well.
    const Result chosen = Run("-pix_fmt yuv444p -preset ultrafast -crf 30 -o full.mp4");
    ASSERT_EQ(chosen.code, 0) << chosen.err;
    const Stream full = Probe(Path("full.mp4"));
    EXPECT_EQ(full.pixelFormat, "yuv444p");
    EXPECT_EQ(full.profile, FF_PROFILE_H264_HIGH_444_PREDICTIVE);
}

struct Chosen {
    const char* name;
    std::string args;  // the output is out.mkv
    const char* codec;
    const char* pixelFormat;
    int keyPackets;  // of the 8 frames
};

void PrintTo(const Chosen& c, std::ostream* out) { *out << c.name; }

// Encoding already derives from testing::Test, so only the parameter interface is added, and plain
// TEST_F tests can go on using the same fixture.
class EncodingChoice : public Encoding, public testing::WithParamInterface<Chosen> {};

TEST_P(EncodingChoice, ReachesTheStream) {
    const Chosen& c = GetParam();
    // All rows write out.mkv, and the program refuses an existing output unless -y is given.
    std::filesystem::remove(Path("out.mkv"));
    const Result result = Run(c.args + " -o out.mkv");
    ASSERT_EQ(result.code, 0) << result.err;
    const Stream made = Probe(Path("out.mkv"));
    EXPECT_EQ(made.codec, c.codec);
    EXPECT_EQ(made.pixelFormat, c.pixelFormat);
    EXPECT_EQ(made.packets, kClipFrames);
    EXPECT_EQ(made.keyPackets, c.keyPackets);
}

// With -g 4 the 8 frames have key frames at 0 and 4, hence 2. The first row gives no options and
// so fixes the defaults for .mkv: ffv1 with bgr0.
INSTANTIATE_TEST_SUITE_P(Choices, EncodingChoice,
                         testing::Values(Chosen{"Default", "", "ffv1", "bgr0", 1},
                                         Chosen{"KeyFrameEveryFour", "-c:v mpeg4 -b:v 300k -g 4", "mpeg4", "yuv420p",
                                                2},
                                         Chosen{"PixelFormat", "-c:v ffv1 -pix_fmt yuv444p", "ffv1", "yuv444p", 1}),
                         [](const testing::TestParamInfo<Chosen>& info) { return std::string(info.param.name); });

// -r keeps time: at twice the rate every frame is shown twice, at half the
// rate every other frame, and -frames:v counts the pictures written.
TEST_F(Encoding, RateRepeatsOrDropsFrames) {
    // Frames can be compared byte for byte because the .mkv outputs here use the default encoder,
    // ffv1, which is lossless.
    const Decoded in = DecodeAll(Path("clip.mkv"));
    ASSERT_EQ(in.frames.size(), static_cast<std::size_t>(kClipFrames));
    ASSERT_EQ(Run("-r 60 -o double.mkv").code, 0);
    const Decoded twice = DecodeAll(Path("double.mkv"));
    // Asserted before indexing: 8 frames become 16, and input frame 3, for example, has to appear
    // as output frames 6 and 7.
    ASSERT_EQ(twice.frames.size(), 2u * kClipFrames);
    for (int k = 0; k < kClipFrames; ++k) {
        EXPECT_EQ(twice.frames[2 * k], in.frames[k]) << k;
        EXPECT_EQ(twice.frames[2 * k + 1], in.frames[k]) << k;
    }
    // Compares the rates as fractions, 0 meaning equal, so 120/2 would pass as well.
    EXPECT_EQ(av_cmp_q(Probe(Path("double.mkv")).rate, AVRational{60, 1}), 0);

    ASSERT_EQ(Run("-r 15 -o half.mkv").code, 0);
    const Decoded half = DecodeAll(Path("half.mkv"));
    ASSERT_EQ(half.frames.size(), static_cast<std::size_t>(kClipFrames / 2));
    // Four frames remain, and output frame 3 is input frame 6.
    for (int k = 0; k < kClipFrames / 2; ++k) EXPECT_EQ(half.frames[k], in.frames[2 * k]) << k;

    // Five is odd, so the limit is seen to count written pictures, not input frames, which would
    // give an even number at this rate.
    ASSERT_EQ(Run("-r 60 -frames:v 5 -o five.mkv").code, 0);
    EXPECT_EQ(DecodeAll(Path("five.mkv")).frames.size(), 5u);
}

struct Refused {
    const char* name;
    std::string args;
    const char* output;
    const char* message;
};

void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class EncodingRefused : public Encoding, public testing::WithParamInterface<Refused> {};

// A choice the encoder or the container cannot take is a usage error, and no
// file is left.
TEST_P(EncodingRefused, WithAUsageErrorAndNoFile) {
    const Refused& c = GetParam();
    if (std::string(c.output).ends_with(".mp4") && !HasX264()) GTEST_SKIP() << "no libx264";
    const Result result = Run(c.args + " -o " + c.output);
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Each row has an output name of its own, a.mkv to f.mp4, so a file found here can only come
    // from this run.
    EXPECT_FALSE(std::filesystem::exists(Path(c.output)));
}

// Rows without -c:v meet the container's default encoder, which the message then names: ffv1 for
// d.mkv and libx264 for e.mp4. aac is a real encoder but not a video one, so it gets the same
// answer as an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Choices, EncodingRefused,
    testing::Values(Refused{"NoSuchEncoder", "-c:v nosuch", "a.mkv",
                            "-c:v nosuch: this FFmpeg has no such video encoder"},
                    Refused{"AudioEncoder", "-c:v aac", "b.mkv", "no such video encoder"},
                    Refused{"ContainerCannotHold", "-c:v ffv1", "c.mp4", "the mp4 container cannot hold ffv1"},
                    Refused{"NoSuchSetting", "-crf 20", "d.mkv", "-crf: the ffv1 encoder has no such setting"},
                    Refused{"PixelFormatNotTaken", "-pix_fmt rgb24", "e.mp4", "the libx264 encoder does not take it"},
                    Refused{"PresetUnknown", "-preset bogus", "f.mp4", "cannot encode"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zub::cli
