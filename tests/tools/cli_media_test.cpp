/*
 * Tests the media half of the command line tool: writing pictures to files, reading them back, the
 * threaded queues on both sides, and the progress text. The media tests make top-down RGB
 * pictures, write them into a scratch folder, finish the writer so that the file is complete, then
 * decode it and compare with the pictures turned into the reader's bottom-up BGR layout. The queue
 * tests fill picture i with the byte i, so a lost, repeated, torn or misplaced picture shows in
 * the numbers that come out. Objects that run threads live in inner scopes, which end before the
 * results are judged. Cases that need H.264 skip themselves in the parameterized tests when no
 * encoder is built in.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli_error.h"
#include "cli_test_support.h"
#include "frame_source.h"
#include "media_writer.h"
#include "progress.h"
#include "progress_report.h"
#include "queued_output.h"
#include "read_ahead.h"
#include "write_behind.h"

namespace zub::cli {
namespace {

using test::DecodeAll;
using test::NoisePicture;
using test::ScratchFolder;

// Both sides are even because WriteFlatYuv halves them for its chroma planes, which gives 32x24
// there. An RGB picture of this size takes 64 * 48 * 3 = 9216 bytes.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// What the reader gives for a top-down RGB picture: rows bottom-up, bytes blue, green, red.
std::vector<uint8_t> HostLayout(const std::vector<uint8_t>& rgb, int width, int height) {
    // Both layouts hold three bytes a pixel without row padding, so the sizes match. At 64x48 the
    // red byte of the top left pixel moves from index 0 to (47 * 64 + 0) * 3 + 2 = 9026.
    std::vector<uint8_t> host(rgb.size());
    FlipFrame(rgb.data(), host.data(), width, height, true);
    return host;
}

// Every picture must hold width * height * 3 bytes, since the writer gets a bare pointer and no
// size. The empty container name leaves the choice to the file name, and the rate is 30 pictures a
// second.
void WritePictures(const std::string& path, const std::vector<std::vector<uint8_t>>& pictures, int width = kWidth,
                   int height = kHeight) {
    MediaWriter writer(path, "", width, height, {30, 1});
    for (const auto& picture : pictures) writer.Write(picture.data());
    writer.Finish();
}

// Turns a thrown CliError into its exit code, so that a refusal can be compared as a value. Any
// other exception passes through and fails the test, and an action that returns normally counts as
// kExitOk.
ExitCode CodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CliError& error) {
        return error.Code();
    }
    return kExitOk;
}

// GoogleTest builds a new fixture for each test, so the folder and the pictures are not carried
// over from one test to the next. The pictures are made with different numbers so that swapped or
// repeated frames do not compare equal.
class MediaTest : public testing::Test {
protected:
    ScratchFolder m_folder{"zubfisheye-media-test"};
    std::vector<std::vector<uint8_t>> m_pictures = {NoisePicture(kWidth, kHeight, 1), NoisePicture(kWidth, kHeight, 2),
                                                    NoisePicture(kWidth, kHeight, 3)};
};

TEST_F(MediaTest, LosslessVideoComesBackExactlyInTheHostLayout) {
    for (const char* name : {"clip.mkv", "clip.avi"}) {
        WritePictures(m_folder / name, m_pictures);
        const test::Decoded decoded = DecodeAll(m_folder / name);
        EXPECT_EQ(decoded.width, kWidth);
        EXPECT_EQ(decoded.height, kHeight);
        ASSERT_EQ(decoded.frames.size(), m_pictures.size()) << name;
        // The comparison is byte for byte, which holds only because nothing is lost on the way.
        // The frame count is asserted before this loop, since it indexes the decoded frames by the
        // number of pictures.
        for (std::size_t i = 0; i < m_pictures.size(); ++i)
            EXPECT_EQ(decoded.frames[i], HostLayout(m_pictures[i], kWidth, kHeight)) << name << " frame " << i;
    }
}

// One flat picture as lossless 4:2:0 FFV1 in Matroska, with the colours
// the stream says it is in.
void WriteFlatYuv(const std::string& path, const std::array<uint8_t, 3>& levels, AVColorSpace space) {
    // An ASSERT_ macro returns from this function alone, not from the test that called it. The
    // caller therefore has to wrap the call in ASSERT_NO_FATAL_FAILURE, or it would go on to
    // decode a half-written file.
    AVFormatContext* opened = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&opened, nullptr, "matroska", path.c_str()), 0);
    const OutputFormat format(opened);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    ASSERT_NE(codec, nullptr);
    const CodecContext c(avcodec_alloc_context3(codec));
    c->width = kWidth;
    c->height = kHeight;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = {1, 30};
    // These two fields travel from the encoder through the stream's parameters into the file. They
    // only label the levels: nothing here converts them, so the same bytes can be stored under
    // different colour spaces.
    c->colorspace = space;
    c->color_range = AVCOL_RANGE_MPEG;
    // Matroska wants the codec's setup data in the file header instead of in the packets. The flag
    // has to be set before avcodec_open2, which produces that data.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ASSERT_GE(avcodec_open2(c.get(), codec, nullptr), 0);
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    ASSERT_NE(stream, nullptr);
    // Copied after the encoder is open, so that the setup data it made on opening goes along with
    // the size, pixel format and colours.
    ASSERT_GE(avcodec_parameters_from_context(stream->codecpar, c.get()), 0);
    stream->time_base = c->time_base;
    ASSERT_GE(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(format.get(), nullptr), 0);
    const Frame frame(av_frame_alloc());
    frame->format = c->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    // Allocates the planes from the format, width and height, so those have to be set first.
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    // Plane 0 is 48 rows of 64 bytes, planes 1 and 2 are 24 rows of 32. Rows are filled one at a
    // time because linesize may be larger than the visible row.
    for (int plane = 0; plane < 3; ++plane)
        for (int row = 0; row < (plane ? kHeight / 2 : kHeight); ++row)
            std::memset(frame->data[plane] + row * frame->linesize[plane], levels[plane], plane ? kWidth / 2 : kWidth);
    frame->pts = 0;
    const Packet packet(av_packet_alloc());
    // The null frame after the real one tells the encoder that no more input comes, so it hands
    // out whatever it still holds. Without it a delayed packet would be missing from the file.
    for (const AVFrame* sent : {static_cast<const AVFrame*>(frame.get()), static_cast<const AVFrame*>(nullptr)}) {
        ASSERT_GE(avcodec_send_frame(c.get(), sent), 0);
        while (avcodec_receive_packet(c.get(), packet.get()) == 0) {
            // avformat_write_header may replace the stream's time base with one that suits the
            // container, as Matroska does with milliseconds. The packet's times are still counted
            // in the encoder's 1/30 second and must be converted before writing.
            av_packet_rescale_ts(packet.get(), c->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the loop can receive
            // into it again without an unref.
            ASSERT_GE(av_interleaved_write_frame(format.get(), packet.get()), 0);
        }
    }
    ASSERT_GE(av_write_trailer(format.get()), 0);
}

TEST_F(MediaTest, H264SaysHowItsLevelsStandForColours) {
    if (!avcodec_find_encoder(AV_CODEC_ID_H264)) GTEST_SKIP() << "no H.264 encoder";
    WritePictures(m_folder / "clip.mp4", m_pictures);
    AVFormatContext* opened = nullptr;
    ASSERT_EQ(avformat_open_input(&opened, (m_folder / "clip.mp4").c_str(), nullptr, nullptr), 0);
    const InputFormat format(opened);
    // The stream's own header says it: the decoder's look at it fills it in.
    ASSERT_GE(avformat_find_stream_info(format.get(), nullptr), 0);
    const AVCodecParameters& written = *format->streams[0]->codecpar;
    // SMPTE 170M has the BT.601 matrix, and the MPEG range puts luma at 16 to 235. A player
    // without these labels would have to guess, and a wrong guess shifts the colours, as the next
    // test shows with red.
    EXPECT_EQ(written.color_space, AVCOL_SPC_SMPTE170M);
    EXPECT_EQ(written.color_range, AVCOL_RANGE_MPEG);
    EXPECT_EQ(written.chroma_location, AVCHROMA_LOC_LEFT);
}

// BT.709's studio levels of pure red are a darker red in BT.601.
TEST_F(MediaTest, ReaderFollowsTheColoursAStreamSays) {
    struct Case {
        AVColorSpace space;
        std::array<uint8_t, 3> bgr;
    };
    // BT.709 gives red a luma of 16 + 219 * 0.2126, about 63, with Cb 102 and Cr 240. Read as
    // BT.601, red becomes 1.164 * 47 + 1.596 * 112, about 233, blue comes to about 2, and green
    // falls below zero and is clamped to 0.
    const std::array<uint8_t, 3> red709 = {63, 102, 240};
    // An unspecified colour space expects the same result as SMPTE 170M: the reader falls back to
    // BT.601 at this picture size.
    for (const Case& c : {Case{AVCOL_SPC_BT709, {0, 0, 255}}, Case{AVCOL_SPC_SMPTE170M, {2, 0, 233}},
                          Case{AVCOL_SPC_UNSPECIFIED, {2, 0, 233}}}) {
        // The number of the colour space goes into the name, so the three cases do not write over
        // one another.
        const std::string path = m_folder / ("flat" + std::to_string(c.space) + ".mkv");
        ASSERT_NO_FATAL_FAILURE(WriteFlatYuv(path, red709, c.space));
        const test::Decoded decoded = DecodeAll(path);
        ASSERT_EQ(decoded.frames.size(), 1u);
        for (std::size_t i = 0; i < decoded.frames[0].size(); i += 3)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(decoded.frames[0][i + k], c.bgr[k], 1) << "colour space " << c.space << " byte " << k;
    }
}

// A plain image name holds no number pattern, so the three pictures share one file and the last
// one written is what remains. The count of 1 also shows that the pictures were not appended to
// one another.
TEST_F(MediaTest, OneImageHoldsTheLastPicture) {
    WritePictures(m_folder / "one.png", m_pictures);
    const test::Decoded decoded = DecodeAll(m_folder / "one.png");
    ASSERT_EQ(decoded.frames.size(), 1u);
    EXPECT_EQ(decoded.frames[0], HostLayout(m_pictures.back(), kWidth, kHeight));
}

TEST_F(MediaTest, NumberedSeriesHoldsEveryPicture) {
    WritePictures(m_folder / "shot%03d.png", m_pictures);
    for (int i = 0; i < 3; ++i) {
        // Numbering starts at 1, so picture 0 is in shot001.png and picture 2 in shot003.png. The
        // fixed "shot00" prefix works for one-digit numbers only.
        const std::string name = m_folder / ("shot00" + std::to_string(i + 1) + ".png");
        const test::Decoded decoded = DecodeAll(name);
        ASSERT_EQ(decoded.frames.size(), 1u) << name;
        EXPECT_EQ(decoded.frames[0], HostLayout(m_pictures[i], kWidth, kHeight)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "shot004.png"));
}

// A smooth picture, so that lossy coding stays close to it; each index gives another.
std::vector<uint8_t> SmoothPicture(int width, int height, int index) {
    // The values must stay below 256, or the cast would wrap and draw a hard edge that lossy
    // coding blurs. The largest in the cases below is at 64x48 with index 19: 63 * 2 + 47 + 20 +
    // 19 = 212. Larger pictures or longer clips need gentler slopes.
    std::vector<uint8_t> picture(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture[(y * width + x) * 3 + c] = static_cast<uint8_t>(x * 2 + y + c * 10 + index);
    return picture;
}

// One row of the table below. Where the encoded size differs from the given one, the writer is
// expected to pad the picture and to say so through Padded().
struct ContainerCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only characters
    // GoogleTest accepts there. The other case structs use their names the same way.
    const char* name;
    const char* file;
    const char* container;  // empty: by the file name
    int width;
    int height;
    int frames;
    int encodedWidth;  // the size the file holds
    int encodedHeight;
    bool lossless;
    bool statesDuration;  // NUT keeps no duration of its last picture
};

// GoogleTest finds this overload by the parameter's type and prints the name in its messages.
// Without it, it would dump the raw bytes of the struct, pointers included.
void PrintTo(const ContainerCase& c, std::ostream* out) { *out << c.name; }

// Takes WithParamInterface rather than TestWithParam, because MediaTest already derives from
// testing::Test and a second Test base would make the fixture ambiguous.
class MediaWriterWrites : public MediaTest, public testing::WithParamInterface<ContainerCase> {};

// Mean absolute difference of a decoded host frame and a top-down RGB
// picture over the picture's own area, and of the added last column and row
// against the ones they repeat.
struct Difference {
    double picture = 0;
    double padding = 0;
};

Difference Compare(const std::vector<uint8_t>& host, int hostWidth, int hostHeight, const std::vector<uint8_t>& rgb,
                   int width, int height) {
    auto decoded = [&](int y, int x, int c) {
        // Takes top-down RGB coordinates and finds the byte in the bottom-up BGR frame. In a 66x50
        // frame the red of the top left pixel is at (49 * 66 + 0) * 3 + 2 = 9704. The frame's own
        // width and height count here, not the picture's, so padding at the bottom shifts every
        // row.
        return host[(static_cast<std::size_t>(hostHeight - 1 - y) * hostWidth + x) * 3 + 2 - c];
    };
    Difference d;
    // The bytes are promoted to int before the subtraction, so a negative difference does not wrap
    // around and std::abs sees its true size.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) d.picture += std::abs(decoded(y, x, c) - rgb[(y * width + x) * 3 + c]);
    d.picture /= width * height * 3.0;
    int padded = 0;
    for (int y = 0; y < hostHeight; ++y)
        for (int x = 0; x < hostWidth; ++x) {
            if (x < width && y < height) continue;
            // Clamping picks the nearest pixel of the picture. For 65x49 inside 66x50, column 65
            // is held against column 64 and row 49 against row 48, which makes 3300 - 3185 = 115
            // padded pixels.
            for (int c = 0; c < 3; ++c)
                d.padding += std::abs(decoded(y, x, c) -
                                      rgb[(std::min(y, height - 1) * width + std::min(x, width - 1)) * 3 + c]);
            ++padded;
        }
    // Without padding there is nothing to average, and dividing would give NaN, which fails any
    // bound. The value stays 0 then.
    if (padded) d.padding /= padded * 3.0;
    return d;
}

TEST_P(MediaWriterWrites, EveryFrameWithItsDurationAtAPlayableSize) {
    const ContainerCase& c = GetParam();
    if (!c.lossless && !avcodec_find_encoder(AV_CODEC_ID_H264)) GTEST_SKIP() << "no H.264 encoder";
    const std::string path = m_folder / c.file;
    {
        // The inner scope destroys the writer before the file is decoded. Finish comes first,
        // since it completes the file and lets an error reach the test.
        MediaWriter writer(path, c.container, c.width, c.height, {30, 1});
        EXPECT_EQ(writer.Padded(), c.encodedWidth != c.width || c.encodedHeight != c.height);
        for (int i = 0; i < c.frames; ++i) writer.Write(SmoothPicture(c.width, c.height, i).data());
        writer.Finish();
    }
    const test::Decoded decoded = DecodeAll(path);
    EXPECT_EQ(decoded.width, c.encodedWidth);
    EXPECT_EQ(decoded.height, c.encodedHeight);
    ASSERT_EQ(static_cast<int>(decoded.frames.size()), c.frames);
    if (c.statesDuration) {
        // The last picture's own display time has to be counted: a single still must last 1/30
        // second, not 0. The tolerance leaves room for containers that round times to
        // milliseconds.
        EXPECT_NEAR(test::DurationSeconds(path), c.frames / 30.0, 0.002);
    }
    for (int i = 0; i < c.frames; ++i) {
        const Difference d = Compare(decoded.frames[i], decoded.width, decoded.height,
                                     SmoothPicture(c.width, c.height, i), c.width, c.height);
        // A limit of 0.0 for lossless cases means that every byte matches. The lossy limit of 4 is
        // a mean over the whole picture, so single pixels may be further off.
        EXPECT_LE(d.picture, c.lossless ? 0.0 : 4.0) << "frame " << i;
        EXPECT_LE(d.padding, 6.0) << "frame " << i;
    }
}

// The H.264 rows with odd sides expect one more column or row, as 4:2:0 chroma covers blocks of
// 2x2 pixels: 65x49 becomes 66x50. Lossless Matroska keeps 65x49. The two clip.bin rows have a
// name that tells no container, so the file can be written only if the given container name is
// followed.
INSTANTIATE_TEST_SUITE_P(
    Containers, MediaWriterWrites,
    testing::Values(ContainerCase{"Mp4", "clip.mp4", "", 64, 48, 20, 64, 48, false, true},
                    ContainerCase{"Mp4OneStill", "still.mp4", "", 64, 48, 1, 64, 48, false, true},
                    ContainerCase{"Mp4OddSidesPadded", "odd.mp4", "", 65, 49, 3, 66, 50, false, true},
                    ContainerCase{"Mp4OddWidthPadded", "oddw.mp4", "", 65, 48, 2, 66, 48, false, true},
                    ContainerCase{"MatroskaKeepsOddSides", "odd.mkv", "", 65, 49, 3, 65, 49, true, true},
                    ContainerCase{"NutNamedByContainer", "clip.bin", "nut", 64, 48, 3, 64, 48, true, false},
                    ContainerCase{"MpegTsNamedByContainer", "clip.bin", "mpegts", 65, 49, 4, 66, 50, false, true}),
    [](const testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

// One row of the comparison between QueuedOutput and a plain MediaWriter. The h264 flag both skips
// the case when there is no encoder and selects the preset that gives repeatable bytes.
struct QueuedCase {
    const char* name;
    const char* file;  // the name of a series holds a % pattern
    const char* container;
    int width;
    int height;
    int frames;
    bool h264;
    bool randomIds;  // Matroska gives every file ids of its own: its packets are compared instead
};

void PrintTo(const QueuedCase& c, std::ostream* out) { *out << c.name; }

class QueuedOutputWrites : public testing::TestWithParam<QueuedCase> {};

// Every packet of a file's first stream: its times, flags and bytes.
std::vector<std::string> Packets(const std::string& path) {
    AVFormatContext* format = nullptr;
    // A file that cannot be opened gives an empty list. FFmpeg frees the context itself on this
    // failure, so the owner is made only afterwards. The test rejects empty content, so such a
    // file cannot pass as equal.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return {};
    const InputFormat owner(format);
    const Packet packet(av_packet_alloc());
    std::vector<std::string> packets;
    while (av_read_frame(format, packet.get()) >= 0) {
        // The string is built from pointer and size because packet data may hold zero bytes, which
        // would end a C string early.
        packets.push_back(std::to_string(packet->pts) + " " + std::to_string(packet->dts) + " " +
                          std::to_string(packet->duration) + " " + std::to_string(packet->flags) + " " +
                          std::string(reinterpret_cast<const char*>(packet->data), packet->size));
        av_packet_unref(packet.get());
    }
    return packets;
}

// Every file of a folder by name, with its bytes or its packets.
std::map<std::string, std::string> Contents(const std::string& folder, bool packets) {
    // The map is keyed by name alone, without the folder, so two folders can be compared as a
    // whole. An extra, missing or leftover file makes them differ as much as changed bytes do.
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::string content = test::Slurp(entry.path());
        if (packets) {
            content.clear();
            for (const std::string& packet : Packets(entry.path())) content += packet;
        }
        files[entry.path().filename()] = content;
    }
    return files;
}

// The pictures converted on several threads give the file that one writer
// converting them one after another gives. x264 at its default preset does
// not give the same bytes from run to run; at its fastest it does.
TEST_P(QueuedOutputWrites, TheBytesOfOneConverter) {
    const QueuedCase& c = GetParam();
    if (c.h264 && !avcodec_find_encoder(AV_CODEC_ID_H264)) GTEST_SKIP() << "no H.264 encoder";
    const ScratchFolder one("zubfisheye-one-converter"), many("zubfisheye-many-converters");
    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 0; i < c.frames; ++i) pictures.push_back(NoisePicture(c.width, c.height, i));
    EncoderChoice choice;
    if (c.h264) choice.settings.push_back({"-preset", "preset", "ultrafast"});
    {
        MediaWriter writer(one / c.file, c.container, c.width, c.height, {30, 1}, 1, choice);
        for (const auto& picture : pictures) writer.Write(picture.data());
        writer.Finish();
    }
    {
        QueuedOutput output(many / c.file, c.container, c.width, c.height, {30, 1}, choice);
        for (const auto& picture : pictures) {
            // Picture() gives the buffer to fill and Put() queues it, so the buffer is asked for
            // again for each picture. Writing through the earlier pointer after Put() could change
            // a picture that is still being converted.
            std::memcpy(output.Picture(), picture.data(), picture.size());
            output.Put();
        }
        output.Finish();
    }
    const std::map<std::string, std::string> expected = Contents(one / "", c.randomIds);
    ASSERT_FALSE(expected.empty());
    // Guards the comparison below: if both ways produced empty or unreadable files, they would be
    // equal and the test would prove nothing.
    for (const auto& [file, content] : expected) ASSERT_FALSE(content.empty()) << file;
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the binary content of whole files
    // on a failure.
    EXPECT_TRUE(Contents(many / "", c.randomIds) == expected);
}

// The rows cover both ways of comparing: only the Matroska rows compare packets, the others
// compare raw bytes. The numbered series checks seven files at once, and the single image checks
// that the last picture still wins when several threads convert.
INSTANTIATE_TEST_SUITE_P(
    Containers, QueuedOutputWrites,
    testing::Values(QueuedCase{"Mp4", "clip.mp4", "", 64, 48, 40, true, false},
                    QueuedCase{"Mp4OddSidesPadded", "odd.mp4", "", 321, 239, 12, true, false},
                    QueuedCase{"Mp4OddWidthPadded", "oddw.mp4", "", 65, 48, 9, true, false},
                    QueuedCase{"MpegTsOddSidesPadded", "clip.bin", "mpegts", 65, 49, 9, true, false},
                    QueuedCase{"Matroska", "clip.mkv", "", 64, 48, 40, false, true},
                    QueuedCase{"MatroskaOddSides", "odd.mkv", "", 321, 239, 8, false, true},
                    QueuedCase{"Series", "shot%03d.png", "", 33, 17, 7, false, false},
                    QueuedCase{"OneImageOfTheLastPicture", "one.png", "", 33, 17, 7, false, false}),
    [](const testing::TestParamInfo<QueuedCase>& info) { return std::string(info.param.name); });

TEST_F(MediaTest, WriterRefusesWhatItCannotWrite) {
    // The writers in this test are temporaries that never get a picture, so the refusal has to
    // come from the constructor. A bad output is thus reported before any work is done.
    EXPECT_EQ(CodeOf([&] { MediaWriter(m_folder / "missing/clip.mkv", "", kWidth, kHeight, {30, 1}); }), kExitOutput);
    EXPECT_EQ(CodeOf([&] {
                  MediaWriter(m_folder / "missing/shot%03d.png", "", kWidth, kHeight, {30, 1});
              }),
              kExitOutput);
    EXPECT_EQ(CodeOf([&] { MediaWriter(m_folder / "clip.unknownkind", "", kWidth, kHeight, {30, 1}); }), kExitOutput);
    // The folder exists here, but procfs lets nobody create a file in it, not even root. This
    // tests a failure to open the file, apart from a missing folder.
    EXPECT_EQ(CodeOf([&] { MediaWriter("/proc/clip.mkv", "", kWidth, kHeight, {30, 1}); }), kExitOutput);
    EXPECT_EQ(CodeOf([&] {
                  MediaWriter(m_folder / "clip.bin", "nosuchcontainer", kWidth, kHeight, {30, 1});
              }),
              kExitOutput);
}

TEST_F(MediaTest, ReaderRefusesMissingAndUndecodableFiles) {
    EXPECT_EQ(CodeOf([&] { MediaReader reader(m_folder / "absent.mp4"); }), kExitInput);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(m_folder / "text.mp4") << "not a video at all\n";
    EXPECT_EQ(CodeOf([&] { MediaReader reader(m_folder / "text.mp4"); }), kExitInput);
    // A picture cut short after its header.
    WritePictures(m_folder / "whole.png", {m_pictures[0]});
    std::filesystem::copy_file(m_folder / "whole.png", m_folder / "cut.png");
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 60 bytes keep the
    // picture's size but cut off nearly all of its data. The noise hardly compresses, so the whole
    // file is far longer.
    std::filesystem::resize_file(m_folder / "cut.png", 60);
    EXPECT_EQ(CodeOf([&] {
                  MediaReader reader(m_folder / "cut.png");
                  std::vector<uint8_t> frame(SourceFrame::MaxBytes(reader.Width(), reader.Height()));
                  const Frame picture(av_frame_alloc());
                  FrameSlot slot{frame.data(), picture.get(), std::nullopt};
                  // The error may come from the constructor or from a read, and both are inside
                  // the action. If the damaged picture were taken for a normal end, the loop would
                  // stop, CodeOf would return kExitOk and the check would fail.
                  while (reader.Read(slot)) {
                  }
              }),
              kExitInput);
}

TEST_F(MediaTest, FileSourceRepeatsAStillOnlyWhenAsked) {
    WritePictures(m_folder / "still.png", {m_pictures[0]});
    WritePictures(m_folder / "clip.mkv", {m_pictures[0], m_pictures[1]});
    std::vector<uint8_t> frame(m_pictures[0].size());
    const std::vector<uint8_t> first = HostLayout(m_pictures[0], kWidth, kHeight);

    const Frame picture(av_frame_alloc());
    // The slot only points at the frame's bytes and at the decoded picture, so both must outlive
    // it. The sources below share it one after another, and each Next() overwrites what the one
    // before left there.
    FrameSlot slot{frame.data(), picture.get(), std::nullopt};
    FileSource repeated(m_folder / "still.png", true);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(repeated.Next(slot)) << i;
        EXPECT_FALSE(slot.yuv);
        EXPECT_EQ(frame, first);
    }
    FileSource once(m_folder / "still.png", false);
    EXPECT_TRUE(once.Next(slot));
    EXPECT_FALSE(once.Next(slot));

    // Asking for repetition has no effect on a file with more than one picture: the clip ends
    // after its two frames.
    FileSource video(m_folder / "clip.mkv", true);
    EXPECT_TRUE(video.Next(slot));
    EXPECT_TRUE(video.Next(slot));
    EXPECT_FALSE(video.Next(slot));

    // A 4:2:0 picture alone in its file is given again as the decoded
    // picture, without a copy.
    WritePictures(m_folder / "one.mp4", {m_pictures[0]});
    FileSource single(m_folder / "one.mp4", true);
    std::vector<uint8_t> made, firstColours;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(single.Next(slot)) << i;
        ASSERT_TRUE(slot.yuv);
        const uint8_t* host = slot.Frame(kWidth, kHeight).HostFrame(made);
        // H.264 changes the colours a little, so the first reading is kept as the reference
        // instead of the original picture. The readings after it must match it exactly.
        if (i == 0) firstColours.assign(host, host + frame.size());
        EXPECT_TRUE(std::equal(firstColours.begin(), firstColours.end(), host)) << i;
    }
}

// A source of numbered frames: every byte of frame i is i. It can fail at a
// given frame, or block at its end until it is cancelled, as a stalled
// stream does.
class NumberedSource : public FrameSource {
public:
    NumberedSource(int frames, int failAt, bool blockAtEnd) : m_frames(frames), m_failAt(failAt), m_block(blockAtEnd) {}
    int Width() const override { return 4; }
    int Height() const override { return 2; }
    AVRational FrameRate() const override { return {30, 1}; }
    std::optional<int64_t> Length() const override { return m_frames; }
    std::optional<Circle> KnownCircle() const override { return std::nullopt; }
    bool Next(FrameSlot& slot) override {
        // An empty yuv says that the frame is in hostFrame. The slot is reused, so a value left
        // from an earlier frame has to be cleared.
        slot.yuv.reset();
        uint8_t* hostFrame = slot.hostFrame;
        // Tested before the end of the frames. A failAt of -1 never matches, because m_next starts
        // at 0 and only grows.
        if (m_next == m_failAt) throw CliError(kExitInput, "broken frame");
        if (m_next == m_frames) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Without blocking the condition holds at once and the end is reported straight away.
            // With blocking it waits for Cancel(). m_next stays at the end, so later calls report
            // the end again.
            m_cancelledChanged.wait(lock, [&] { return !m_block || m_cancelled; });
            return false;
        }
        // Fills 4 * 2 * 3 = 24 bytes with the frame's number. The number is stored as a byte, so
        // frames can be told apart up to 256 of them.
        std::memset(hostFrame, m_next++, 4 * 2 * 3);
        return true;
    }
    void Cancel() override {
        // Cancel() comes from another thread than the one waiting in Next(). Setting the flag
        // under the mutex keeps the wakeup from falling between the waiter's test of the flag and
        // its sleep.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        m_cancelledChanged.notify_all();
    }

private:
    int m_frames;
    int m_failAt;
    bool m_block;
    int m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_cancelledChanged;
    bool m_cancelled = false;
};

struct ReadAheadCase {
    const char* name;
    int frames;
    int failAt;  // -1: never
    bool blockAtEnd;
    int taken;  // frames the caller takes before it stops; frames + 1 to reach the end
};

void PrintTo(const ReadAheadCase& c, std::ostream* out) { *out << c.name; }

class ReadAheadGives : public testing::TestWithParam<ReadAheadCase> {};

TEST_P(ReadAheadGives, EveryFrameInOrderThenTheEndOrTheError) {
    const ReadAheadCase& c = GetParam();
    // Declared outside the inner scope so that it outlives ReadAhead, whose reader uses it until
    // it has stopped.
    NumberedSource source(c.frames, c.failAt, c.blockAtEnd);
    {
        ReadAhead frames(source);
        // The frames before the failing one must still arrive. With 10 frames and a failure at 6,
        // frames 0 to 5 are checked and the next call has to throw.
        const int available = c.failAt >= 0 ? c.failAt : c.frames;
        for (int i = 0; i < std::min(c.taken, available); ++i) {
            const uint8_t* frame = frames.Next().data;
            ASSERT_NE(frame, nullptr) << i;
            EXPECT_EQ(std::count(frame, frame + 24, static_cast<uint8_t>(i)), 24) << "frame " << i;
        }
        if (c.taken > available) {
            if (c.failAt >= 0) {
                EXPECT_EQ(CodeOf([&] { frames.Next(); }), kExitInput);
            } else {
                EXPECT_EQ(frames.Next().data, nullptr);
                // Asked a second time because the end must last: a call after it has to return
                // null again instead of waiting for a reader that has finished.
                EXPECT_EQ(frames.Next().data, nullptr);
            }
        }
    }  // leaving the scope stops the reader, a blocked one too
}

// The last two rows stop before the end. StoppedOnAStalledStream takes all 5 frames and never asks
// for a sixth, so its reader may sit blocked in the source, and leaving the scope hangs unless the
// source is cancelled.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAheadGives,
                         testing::Values(ReadAheadCase{"AllFrames", 40, -1, false, 41},
                                         ReadAheadCase{"NoFrame", 0, -1, false, 1},
                                         ReadAheadCase{"ErrorAfterSomeFrames", 10, 6, false, 11},
                                         ReadAheadCase{"StoppedEarly", 40, -1, false, 3},
                                         ReadAheadCase{"StoppedOnAStalledStream", 5, -1, true, 5}),
                         [](const testing::TestParamInfo<ReadAheadCase>& info) {
                             return std::string(info.param.name);
                         });

struct WriteBehindCase {
    const char* name;
    int pictures;    // put by the caller
    int failAt;      // the picture whose conversion or encoding throws; -1: none
    bool inConvert;  // whether convert throws there, or encode
    bool finish;     // Finish, or leave the scope with pictures still queued
};

void PrintTo(const WriteBehindCase& c, std::ostream* out) { *out << c.name; }

class WriteBehindWrites : public testing::TestWithParam<WriteBehindCase> {};

// Picture i is filled with the byte i. Each converter keeps the byte of the
// picture it converted, after a pause that differs from picture to picture
// so that the converters finish out of order; encode records what its
// converter holds. It counts a torn picture, a converter used by two threads
// at once and encode entered twice at once.
TEST_P(WriteBehindWrites, EveryPictureInOrderOrStopsAtTheError) {
    const WriteBehindCase& c = GetParam();
    constexpr std::size_t kBytes = 4 * 2 * 3;
    // One entry for each converter, indexed by the number that WriteBehind passes to both
    // callbacks. The entries are atomic so that a converter wrongly shared by two threads is
    // counted as a fault and is not itself a data race.
    std::array<std::atomic<int>, WriteBehind::kConverters> converted{};
    std::array<std::atomic<bool>, WriteBehind::kConverters> converting{};
    std::atomic<bool> encoding{false};
    std::atomic<int> faults{0};
    std::mutex writtenMutex;
    std::vector<int> written;  // read once the converting threads have ended or are idle
    ExitCode code = kExitOk;
    {
        WriteBehind behind(
            kBytes,
            [&](int converter, const uint8_t* picture) {
                const int n = picture[0];
                const bool whole =
                    std::count(picture, picture + kBytes, picture[0]) == static_cast<std::ptrdiff_t>(kBytes);
                // exchange returns the earlier value, so true means that another thread is still
                // inside this converter. The flag is cleared before the throw below, so an
                // expected error does not look like a fault.
                if (converting[converter].exchange(true) || !whole) ++faults;
                // Pictures 0, 3, 6 and so on pause for 300 microseconds, the others for 20 or 40.
                // Picture 0 thus tends to finish after 1 and 2, and encode sees the right order
                // only if WriteBehind restores it.
                std::this_thread::sleep_for(std::chrono::microseconds(n % 3 == 0 ? 300 : n % 3 * 20));
                converted[converter] = n;
                converting[converter] = false;
                if (c.inConvert && n == c.failAt) throw CliError(kExitOutput, "cannot convert");
            },
            [&](int converter) {
                if (encoding.exchange(true)) ++faults;
                const int n = converted[converter];
                const bool fail = !c.inConvert && n == c.failAt;
                // Guarded, so that encode entered twice at once fails the checks instead of the vector.
                const std::lock_guard<std::mutex> lock(writtenMutex);
                if (!fail) written.push_back(n);
                encoding = false;
                if (fail) throw CliError(kExitOutput, "cannot encode");
            });
        // The callbacks throw on WriteBehind's side, while the caller may already be queueing
        // later pictures. The error can therefore come out of any later Put or of Finish, and the
        // whole sequence is run inside CodeOf.
        code = CodeOf([&] {
            for (int i = 0; i < c.pictures; ++i) {
                std::memset(behind.Picture(), i, kBytes);
                behind.Put();
            }
            if (c.finish) behind.Finish();
        });
        if (c.failAt >= 0 && code == kExitOk) code = CodeOf([&] { behind.Finish(); });
    }
    EXPECT_EQ(code, c.failAt >= 0 ? kExitOutput : kExitOk);
    EXPECT_EQ(faults, 0);
    // An error at picture 6 leaves exactly 0 to 5 written: those before it are not lost, and none
    // after it is encoded, even if it was converted already.
    const int expected = c.failAt >= 0 ? c.failAt : c.pictures;
    std::vector<int> inOrder;
    for (int i = 0; i < expected; ++i) inOrder.push_back(i);
    if (c.finish || c.failAt >= 0) {
        EXPECT_EQ(written, inOrder);
    } else {
        // Pictures still queued are dropped: what was written is where the sequence began.
        ASSERT_LE(written.size(), inOrder.size());
        // How many pictures were written before the stop depends on timing, so only the order is
        // checked: what is there must be 0, 1, 2 and on without a gap.
        EXPECT_EQ(written, std::vector<int>(inOrder.begin(), inOrder.begin() + written.size()));
    }
}

// 250 pictures stay below the 256 values a byte can number. The errors at picture 59 strike the
// last one put, so they may come up after the final Put has returned, and Finish then has to
// report them.
INSTANTIATE_TEST_SUITE_P(Cases, WriteBehindWrites,
                         testing::Values(WriteBehindCase{"AllPictures", 250, -1, false, true},
                                         WriteBehindCase{"NoPicture", 0, -1, false, true},
                                         WriteBehindCase{"ErrorAtTheFirstPicture", 60, 0, false, true},
                                         WriteBehindCase{"ErrorAfterSomePictures", 60, 6, false, true},
                                         WriteBehindCase{"ErrorAtTheLastPicture", 60, 59, false, true},
                                         WriteBehindCase{"ConversionErrorAtTheFirstPicture", 60, 0, true, true},
                                         WriteBehindCase{"ConversionErrorAfterSomePictures", 60, 7, true, true},
                                         WriteBehindCase{"ConversionErrorAtTheLastPicture", 60, 59, true, true},
                                         WriteBehindCase{"StoppedWithPicturesQueued", 60, -1, false, false}),
                         [](const testing::TestParamInfo<WriteBehindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProgressLine, ShowsFramesRateAndTimeLeft) {
    // The bar has 30 places: 30 of 90 frames fill 10 of them. At 30 frames a second the 60 frames
    // left take 2 seconds.
    EXPECT_EQ(Progress::Line(30, 90, 1.0), "[##########--------------------] 30/90 frames  30.0 fps  0:02 left");
    EXPECT_EQ(Progress::Line(90, 90, 2.0), "[##############################] 90/90 frames  45.0 fps  0:00 left");
    // With no frames and no time there is no rate to work from, so the time left is shown as
    // unknown instead of dividing by zero.
    EXPECT_EQ(Progress::Line(0, 90, 0.0), "[------------------------------] 0/90 frames  0.0 fps  ?:?? left");
    EXPECT_EQ(Progress::Line(7200, 9000, 120.0),
              "[########################------] 7200/9000 frames  60.0 fps  0:30 left");
    // Without a total there is no share to draw and no time left to work out, so just the count
    // and the rate remain.
    EXPECT_EQ(Progress::Line(250, std::nullopt, 10.0), "250 frames  25.0 fps");
    // An estimated total that the frames outrun.
    EXPECT_EQ(Progress::Line(31, 29, 1.0), "[##############################] 31/31 frames  31.0 fps  0:00 left");
}

// -progress blocks as ffmpeg writes them: the time of the frames written at
// the input's rate, the speed against the clock, "end" last.
TEST(ProgressReport, BlocksSayTheFramesTheirTimeAndTheEnd) {
    // 4 frames in 0.02 seconds are 200 a second. At 30 a second they last 0.133333 seconds, which
    // is 6.67 times the clock. out_time_ms repeats the microseconds, as ffmpeg's own field does
    // despite its name.
    EXPECT_EQ(ProgressReport::Block(4, {30, 1}, 0.02, true),
              "frame=4\nfps=200.00\nout_time_us=133333\nout_time_ms=133333\nout_time=00:00:00.133333\n"
              "dup_frames=0\ndrop_frames=0\nspeed=6.67x\nprogress=end\n");
    // 338400 * 1001 / 30000 is 11291.28 seconds, or 3 hours, 8 minutes and 11.28 seconds. The
    // exact fraction matters: taking the rate as 30 would come out 11.28 seconds short.
    const std::string long_ = ProgressReport::Block(338'400, {30000, 1001}, 1000.0, false);
    EXPECT_NE(long_.find("out_time=03:08:11.280000\n"), std::string::npos) << long_;
    EXPECT_NE(long_.find("progress=continue\n"), std::string::npos) << long_;
}

TEST(ProgressLine, StaysSilentWhenDisabled) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        Progress progress(10, out, false);
        progress.Update(5);
        progress.Finish();
    }
    // The file position stays at 0 as long as nothing has been printed to the stream.
    EXPECT_EQ(std::ftell(out), 0);
    {
        // The same calls with output enabled must print something. Without this half, a Progress
        // that never prints would pass the test.
        Progress progress(10, out, true);
        progress.Update(5);
        progress.Finish();
    }
    EXPECT_GT(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
}  // namespace zub::cli
