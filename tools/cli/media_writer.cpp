#include "media_writer.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli_error.h"
#include "yuv420.h"

namespace zub::cli {
namespace {

// Fails early for a folder that does not exist or cannot be written, since an
// image series opens its files only as the pictures come.
bool FolderWritable(const std::string& path) {
    if (path == "-") return true;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as out.mp4 has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0;
}

// Chroma at half resolution needs even sides.
bool Subsampled(AVPixelFormat format) {
    // The shifts are 1 and 1 for 4:2:0, 1 and 0 for 4:2:2, and 0 and 0 for RGB. One halved
    // direction is enough to have both sides rounded to even.
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d && (d->log2_chroma_w > 0 || d->log2_chroma_h > 0);
}

int RoundUpToEven(int n) { return n + n % 2; }

// The file an output names: a link's target, so that the link stays.
std::filesystem::path FileNamed(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path) : target;
}

// The name a file is written under until it is complete: hidden beside it,
// the run's number in it, the extension kept.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    static std::atomic<int> made{0};
    return file.parent_path() /
           (".zubfisheye-" + std::to_string(getpid()) + "-" + std::to_string(++made) + "-" + file.filename().string());
}

// Repeats the last column and row of a width x height picture to fill the
// larger one.
void PadByRepeating(const uint8_t* rgb, int width, int height, uint8_t* padded, int paddedWidth, int paddedHeight) {
    const std::size_t row = static_cast<std::size_t>(width) * 3, paddedRow = static_cast<std::size_t>(paddedWidth) * 3;
    for (int y = 0; y < paddedHeight; ++y) {
        uint8_t* out = padded + y * paddedRow;
        // Rows past the end read the last source row: with a height of 5 padded to 6, y = 5 copies
        // row 4.
        std::memcpy(out, rgb + std::min(y, height - 1) * row, row);
        // out + row - 3 is the last real pixel of this row, so the width must be at least 1. From
        // 3 to 4 columns, x takes the single value 9.
        for (std::size_t x = row; x < paddedRow; x += 3) std::memcpy(out + x, out + row - 3, 3);
    }
}

}  // namespace

MediaWriter::MediaWriter(const std::string& path, const std::string& container, int width, int height,
                         AVRational frameRate, int converters, const EncoderChoice& choice)
    : m_path(path),
      m_width(width),
      m_height(height),
      m_encodedWidth(width),
      m_encodedHeight(height),
      m_packet(av_packet_alloc()),
      m_last(av_frame_alloc()) {
    if (!m_packet || !m_last) throw std::bad_alloc();
    if (!FolderWritable(path))
        throw CliError(kExitOutput, "cannot write " + path + ": its folder is missing or read-only");
    const bool toPipe = path == "-";
    const std::string url = toPipe ? "pipe:1" : path;
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, container.empty() ? nullptr : container.c_str(), url.c_str()) <
            0 ||
        !format) {
        throw CliError(kExitOutput,
                       container.empty()
                           ? "cannot write " + path + ": unknown kind of file (use .mp4, .mkv, .avi, .png, ...)"
                           : "cannot write " + path + ": FFmpeg has no container '" + container + "'");
    }
    m_format.reset(format);
    const bool images = std::strcmp(format->oformat->name, "image2") == 0;
    m_singleImage = images && path.find('%') == std::string::npos;
    if (images && !m_singleImage) m_series = Series(path);
    if (m_singleImage) av_opt_set(format->priv_data, "update", "1", 0);
    // A file is written under a temporary name and takes its own when it is
    // complete: a run that fails or is killed leaves no part of a video or a
    // picture under that name, and a file it replaces stays whole until then.
    // The pictures of a series are files of their own, taken back on failure;
    // a device or a pipe is written as it is.
    const std::filesystem::path file = FileNamed(path);
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(file, statusError);
    const bool plainFile = !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
    if (!toPipe && !m_series && plainFile) {
        m_finalPath = file.string();
        m_writingPath = TemporaryBeside(file).string();
        av_freep(&format->url);
        format->url = av_strdup(m_writingPath.c_str());
        if (!format->url) throw std::bad_alloc();
    }
    OpenEncoder(frameRate, converters, choice);

    if (!(format->oformat->flags & AVFMT_NOFILE)) {
        if (const int opened = avio_open(&format->pb, format->url, AVIO_FLAG_WRITE); opened < 0)
            Fail("cannot write", opened);
    }
    // The index of an mp4 goes first, so that players and pipes can start
    // before the end; on a pipe, which cannot seek back, as fragments.
    AVDictionary* muxerOptions = nullptr;
    av_dict_set(&muxerOptions, "movflags", toPipe ? "frag_keyframe+empty_moov" : "faststart", 0);
    const int error = avformat_write_header(format, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (error < 0) {
        // No destructor runs for an object that was never made.
        TakeBack();
        Fail("cannot write", error);
    }
}

MediaWriter::~MediaWriter() {
    if (!m_finished) TakeBack();
}

void MediaWriter::TakeBack() {
    m_format.reset();
    std::error_code ignored;
    if (!m_writingPath.empty()) std::filesystem::remove(m_writingPath, ignored);
    for (const std::string& file : m_seriesMade) std::filesystem::remove(file, ignored);
}

void MediaWriter::Fail(const std::string& what, int error) const {
    throw CliError(kExitOutput, what + " " + m_path + ": " + AvErrorText(error));
}

void MediaWriter::OpenEncoder(AVRational frameRate, int converters, const EncoderChoice& choice) {
    const AVOutputFormat* container = m_format->oformat;
    const std::string name = container->name;
    const AVCodec* encoder = nullptr;
    if (choice.encoder.empty()) {
        AVCodecID id = av_guess_codec(container, nullptr, m_path.c_str(), nullptr, AVMEDIA_TYPE_VIDEO);
        if (name == "mp4" || name == "mov" || name == "mpegts" || name == "flv") id = AV_CODEC_ID_H264;
        if (name == "matroska" || name == "avi" || name == "nut") id = AV_CODEC_ID_FFV1;
        encoder = avcodec_find_encoder(id);
        if (!encoder) {
            throw CliError(kExitOutput, "cannot write " + m_path + ": this FFmpeg has no " + avcodec_get_name(id) +
                                            " encoder" +
                                            (id == AV_CODEC_ID_H264 ? " (write .mkv for lossless FFV1)" : ""));
        }
    } else {
        encoder = avcodec_find_encoder_by_name(choice.encoder.c_str());
        if (!encoder || encoder->type != AVMEDIA_TYPE_VIDEO)
            throw CliError(kExitUsage, "-c:v " + choice.encoder + ": this FFmpeg has no such video encoder");
        // 0: the container cannot hold it; below 0: the container does not say.
        if (avformat_query_codec(container, encoder->id, FF_COMPLIANCE_NORMAL) == 0)
            throw CliError(kExitUsage, "-c:v " + choice.encoder + ": the " + name + " container cannot hold " +
                                           avcodec_get_name(encoder->id));
    }
    m_codec.reset(avcodec_alloc_context3(encoder));
    if (!m_codec) throw std::bad_alloc();
    AVCodecContext& c = *m_codec;
    c.framerate = frameRate;
    c.time_base = av_inv_q(frameRate);
    c.thread_count = 0;
    const bool h264 = encoder->id == AV_CODEC_ID_H264;
    if (!choice.pixelFormat.empty()) {
        c.pix_fmt = av_get_pix_fmt(choice.pixelFormat.c_str());
        bool taken = !encoder->pix_fmts;
        for (const AVPixelFormat* f = encoder->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f)
            taken = taken || *f == c.pix_fmt;
        if (!taken)
            throw CliError(kExitUsage,
                           "-pix_fmt " + choice.pixelFormat + ": the " + encoder->name + " encoder does not take it");
    } else if (h264) {
        // 4:2:0 is what every player plays.
        c.pix_fmt = AV_PIX_FMT_YUV420P;
    } else {
        c.pix_fmt = encoder->pix_fmts
                        ? avcodec_find_best_pix_fmt_of_list(encoder->pix_fmts, AV_PIX_FMT_RGB24, 0, nullptr)
                        : AV_PIX_FMT_RGB24;
    }
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(c.pix_fmt);
    if (format && !(format->flags & AV_PIX_FMT_FLAG_RGB) && format->nb_components >= 3 &&
        std::strncmp(format->name, "yuvj", 4) != 0) {
        // Said in the stream, so that players do not guess other colours: the
        // conversion makes BT.601 at studio range.
        c.colorspace = AVCOL_SPC_SMPTE170M;
        c.color_range = AVCOL_RANGE_MPEG;
        if (c.pix_fmt == AV_PIX_FMT_YUV420P) c.chroma_sample_location = AVCHROMA_LOC_LEFT;
    }
    // x264's own preset (medium) and High profile for 4:2:0, at a quality
    // that keeps the views' detail unless a quality or rate is chosen.
    if (h264 && !choice.Has("crf") && !choice.Has("b")) av_opt_set(c.priv_data, "crf", "18", 0);
    for (const EncoderChoice::Setting& setting : choice.settings) {
        const int set = av_opt_set(&c, setting.name.c_str(), setting.value.c_str(), AV_OPT_SEARCH_CHILDREN);
        if (set == AVERROR_OPTION_NOT_FOUND)
            throw CliError(kExitUsage, setting.option + ": the " + encoder->name + " encoder has no such setting");
        if (set < 0)
            throw CliError(kExitUsage, setting.option + " " + setting.value + ": the " + encoder->name +
                                           " encoder does not take it (" + AvErrorText(set) + ")");
    }
    if (Subsampled(c.pix_fmt)) {
        m_encodedWidth = RoundUpToEven(m_width);
        m_encodedHeight = RoundUpToEven(m_height);
    }
    c.width = m_encodedWidth;
    c.height = m_encodedHeight;
    if (container->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int error = avcodec_open2(&c, encoder, nullptr); error < 0) {
        const bool chosen = !choice.encoder.empty() || !choice.pixelFormat.empty() || !choice.settings.empty();
        if (chosen) {
            std::string given;
            if (!choice.pixelFormat.empty()) given += " -pix_fmt " + choice.pixelFormat;
            for (const EncoderChoice::Setting& setting : choice.settings)
                given += " " + setting.option + " " + setting.value;
            throw CliError(kExitUsage, std::string("the ") + encoder->name + " encoder cannot encode " + m_path +
                                           (given.empty() ? "" : " with" + given) + ": " + AvErrorText(error));
        }
        Fail("cannot encode", error);
    }

    m_stream = avformat_new_stream(m_format.get(), nullptr);
    if (!m_stream) throw std::bad_alloc();
    m_stream->time_base = c.time_base;
    if (const int error = avcodec_parameters_from_context(m_stream->codecpar, &c); error < 0)
        Fail("cannot encode", error);

    for (int i = 0; i < converters; ++i) {
        Converter& converter = m_converters.emplace_back();
        converter.frame.reset(av_frame_alloc());
        if (!converter.frame) throw std::bad_alloc();
        converter.frame->format = c.pix_fmt;
        converter.frame->width = m_encodedWidth;
        converter.frame->height = m_encodedHeight;
        if (const int error = av_frame_get_buffer(converter.frame.get(), 0); error < 0) Fail("cannot encode", error);
        if (Padded()) converter.padded.resize(static_cast<std::size_t>(m_encodedWidth) * m_encodedHeight * 3);
        if (c.pix_fmt == AV_PIX_FMT_YUV420P) continue;
        converter.scaler.reset(sws_getContext(m_encodedWidth, m_encodedHeight, AV_PIX_FMT_RGB24, m_encodedWidth,
                                              m_encodedHeight, c.pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!converter.scaler)
            throw CliError(kExitOutput, "cannot write " + m_path + ": no conversion to its pixel format");
    }
}

void MediaWriter::Convert(int converter, const uint8_t* rgb) {
    Converter& c = m_converters[converter];
    // The encoder, or a single image kept for Finish, may still hold the last picture's buffer.
    if (const int error = av_frame_make_writable(c.frame.get()); error < 0) Fail("cannot encode", error);
    // From here on rgb has the encoded size, and both conversions below rely on it: a picture 641
    // wide goes on with rows of 642 * 3 = 1926 bytes.
    if (Padded()) {
        PadByRepeating(rgb, m_width, m_height, c.padded.data(), m_encodedWidth, m_encodedHeight);
        rgb = c.padded.data();
    }
    if (!c.scaler) {
        RgbToYuv420(rgb, {c.frame->data, c.frame->linesize, m_encodedWidth, m_encodedHeight});
        return;
    }
    const uint8_t* const planes[4] = {rgb};
    const int strides[4] = {m_encodedWidth * 3};
    sws_scale(c.scaler.get(), planes, strides, 0, m_encodedHeight, c.frame->data, c.frame->linesize);
}

void MediaWriter::Encode(int converter) {
    AVFrame* frame = m_converters[converter].frame.get();
    if (m_singleImage) {
        av_frame_unref(m_last.get());
        if (const int error = av_frame_ref(m_last.get(), frame); error < 0) Fail("cannot encode", error);
        return;
    }
    frame->pts = m_nextPts++;
    if (m_series) {
        // The pictures of a series are files of their own: a failed run takes
        // back those it made, never one that was there.
        const std::string file = m_series->File(frame->pts + 1);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) m_seriesMade.push_back(file);
    }
    Send(frame);
}

void MediaWriter::Write(const uint8_t* rgb) {
    Convert(0, rgb);
    Encode(0);
}

void MediaWriter::Finish() {
    if (m_last->buf[0]) {
        m_last->pts = 0;
        Send(m_last.get());
        av_frame_unref(m_last.get());
    }
    Send(nullptr);
    if (const int error = av_write_trailer(m_format.get()); error < 0) Fail("cannot write", error);
    if (m_format->pb && !(m_format->oformat->flags & AVFMT_NOFILE)) {
        if (const int error = avio_closep(&m_format->pb); error < 0) Fail("cannot write", error);
    }
    if (!m_writingPath.empty()) {
        std::error_code error;
        std::filesystem::rename(m_writingPath, m_finalPath, error);
        if (error) throw CliError(kExitOutput, "cannot write " + m_path + ": " + error.message());
    }
    m_finished = true;
}

void MediaWriter::Send(const AVFrame* frame) {
    if (const int error = avcodec_send_frame(m_codec.get(), frame); error < 0) Fail("cannot encode", error);
    for (;;) {
        // One picture may give no packet or several. EAGAIN means the encoder wants another
        // picture, EOF that it is drained.
        const int received = avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        if (received < 0) Fail("cannot encode", received);
        // Every picture lasts one frame period, the last one too: without it
        // the container ends the video at the start of its last picture.
        if (m_packet->duration <= 0) m_packet->duration = 1;
        // Scales timestamps and duration together: from 1/30 to a stream time base of 1/15360, one
        // period becomes 512.
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        const int written = av_interleaved_write_frame(m_format.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (written < 0) Fail("cannot write", written);
    }
}

}  // namespace zub::cli
