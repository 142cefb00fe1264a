#include "media_reader.h"

extern "C" {
#include <libavdevice/version.h>
#include <libavutil/macros.h>
#include <libavutil/opt.h>
}

#include <dlfcn.h>
#include <zubfisheye/engine.h>

#include <cstring>
#include <mutex>

#include "cli_error.h"
#include "interrupt.h"
#include "source_frame.h"

namespace zub::cli {
namespace {

// Networks are set up once per program.
void RegisterProtocols() {
    static std::once_flag once;
    std::call_once(once, [] { avformat_network_init(); });
}

// FFmpeg's device library brings in the libraries of every capture and sound
// system it knows, some two hundred, whose loading takes longer than a short
// clip's decoding; it is loaded only for an input under /dev. It stays
// loaded: FFmpeg's list of formats then points into it. Without it the
// device is opened as a file and fails with FFmpeg's reason.
void RegisterDevices() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libavdevice.so." AV_STRINGIFY(LIBAVDEVICE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        if (auto* registerAll = reinterpret_cast<void (*)()>(dlsym(library, "avdevice_register_all"))) registerAll();
    });
}

bool IsDevice(const std::string& path) { return path.rfind("/dev/", 0) == 0; }

// What FFmpeg opens for the name: "-" is standard input.
std::string InputUrl(const std::string& path) { return path == "-" ? "pipe:0" : path; }

// Cameras under /dev/video* are opened through Video4Linux2; everything else
// is probed.
const AVInputFormat* InputFormatFor(const std::string& path) {
    return path.rfind("/dev/video", 0) == 0 ? av_find_input_format("video4linux2") : nullptr;
}

constexpr int kConverterThreads = 4;

// The conversion of decoded pictures that are not 8-bit 4:2:0 of the host
// frame's size to width x height blue, green, red, split over four of
// FFmpeg's own threads; each thread makes whole rows, so the pixels are
// those of one thread. Exact rounding keeps swscale off its shortcut for
// 4:2:0 to 24-bit, which leaves the last pixels of rows whose width is no
// multiple of 8 unwritten.
Scaler ConverterToHostColours(const AVFrame& from, int width, int height) {
    Scaler scaler(sws_alloc_context());
    if (!scaler) return scaler;
    SwsContext* c = scaler.get();
    const bool set = av_opt_set_int(c, "srcw", from.width, 0) >= 0 && av_opt_set_int(c, "srch", from.height, 0) >= 0 &&
                     av_opt_set_pixel_fmt(c, "src_format", static_cast<AVPixelFormat>(from.format), 0) >= 0 &&
                     av_opt_set_int(c, "dstw", width, 0) >= 0 && av_opt_set_int(c, "dsth", height, 0) >= 0 &&
                     av_opt_set_pixel_fmt(c, "dst_format", AV_PIX_FMT_BGR24, 0) >= 0 &&
                     av_opt_set_int(c, "sws_flags", SWS_BILINEAR | SWS_ACCURATE_RND, 0) >= 0 &&
                     av_opt_set_int(c, "threads", kConverterThreads, 0) >= 0;
    if (!set || sws_init_context(c, nullptr, nullptr) < 0) scaler.reset();
    return scaler;
}

}  // namespace

int MediaReader::OnBlockingCall(void* reader) { return static_cast<MediaReader*>(reader)->Stopping(); }

MediaReader::MediaReader(const std::string& path, const InputChoice& choice)
    : m_path(path), m_packet(av_packet_alloc()), m_frame(av_frame_alloc()) {
    if (!m_packet || !m_frame) throw std::bad_alloc();
    RegisterProtocols();
    if (IsDevice(path) || !choice.format.empty()) RegisterDevices();
    const AVInputFormat* demuxer = InputFormatFor(path);
    if (!choice.format.empty()) {
        demuxer = av_find_input_format(choice.format.c_str());
        if (!demuxer) throw CliError(kExitUsage, "-f " + choice.format + ": this FFmpeg reads no such format");
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) throw std::bad_alloc();
    // A stream that stalls gives up when the run is asked to stop.
    format->interrupt_callback = {&MediaReader::OnBlockingCall, this};
    // The protocols' own names for a timeout: a connection's and a read's.
    AVDictionary* options = nullptr;
    if (choice.timeoutUs) {
        av_dict_set_int(&options, "timeout", *choice.timeoutUs, 0);
        av_dict_set_int(&options, "rw_timeout", *choice.timeoutUs, 0);
    }
    // The demuxer's names of what the command line says of the pictures.
    const struct {
        const char* option;
        const char* name;
        const std::string& value;
    } pictures[] = {{"-s", "video_size", choice.size},
                    {"-pix_fmt", "pixel_format", choice.pixelFormat},
                    {"-r", "framerate", choice.rate}};
    for (const auto& p : pictures)
        if (!p.value.empty()) av_dict_set(&options, p.name, p.value.c_str(), 0);
    const int opened = avformat_open_input(&format, InputUrl(path).c_str(), demuxer, &options);
    // What the demuxer took is gone from the options.
    std::string refused;
    for (const auto& p : pictures)
        if (refused.empty() && !p.value.empty() && av_dict_get(options, p.name, nullptr, 0)) refused = p.option;
    av_dict_free(&options);
    if (opened < 0) Fail("cannot open", opened);
    m_format.reset(format);
    if (!refused.empty())
        throw CliError(kExitUsage, refused + " before -i: the " + format->iformat->name + " input does not take it");
    if (const int error = avformat_find_stream_info(format, nullptr); error < 0) Fail("cannot read", error);

    const AVCodec* decoder = nullptr;
    m_stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_stream < 0) throw CliError(kExitInput, "cannot decode " + path + ": no video or picture in it");
    const AVStream* stream = format->streams[m_stream];
    m_codec.reset(avcodec_alloc_context3(decoder));
    if (!m_codec) throw std::bad_alloc();
    if (const int error = avcodec_parameters_to_context(m_codec.get(), stream->codecpar); error < 0)
        Fail("cannot decode", error);
    m_codec->thread_count = 0;
    m_codec->max_pixels = choice.maxPixels;
    const int64_t pixels = int64_t{m_codec->width} * m_codec->height;
    if (pixels > choice.maxPixels)
        throw CliError(kExitInput, "cannot decode " + path + ": its " + std::to_string(m_codec->width) + "x" +
                                       std::to_string(m_codec->height) + " pictures are above -max_pixels " +
                                       std::to_string(choice.maxPixels));
    if (const int error = avcodec_open2(m_codec.get(), decoder, nullptr); error < 0) Fail("cannot decode", error);

    m_width = m_codec->width;
    m_height = m_codec->height;
    if (m_width <= 0 || m_height <= 0) throw CliError(kExitInput, "cannot decode " + path + ": no picture size");
    // Raw video states only its demuxer's rate (the one given, or 25), as
    // the base rate.
    const bool raw = std::strcmp(format->iformat->name, "rawvideo") == 0;
    for (const AVRational rate : {raw ? stream->r_frame_rate : AVRational{0, 1}, stream->avg_frame_rate})
        if (rate.num > 0 && rate.den > 0) m_frameRate = rate;
    m_frameCount = stream->nb_frames;
    // Containers that do not count their frames still tell their duration.
    if (m_frameCount <= 0 && format->duration > 0)
        m_frameCount = av_rescale_q(format->duration, AV_TIME_BASE_Q, av_inv_q(m_frameRate));
}

void MediaReader::StartAt(int64_t startUs) {
    const int64_t origin = m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;
    const int64_t target = origin + startUs;
    // A stream that cannot seek is read from its start.
    if (avformat_seek_file(m_format.get(), -1, INT64_MIN, target, target, 0) >= 0) avcodec_flush_buffers(m_codec.get());
    m_dropBefore = av_rescale_q(target, AV_TIME_BASE_Q, m_format->streams[m_stream]->time_base);
}

bool MediaReader::Stopping() const { return m_cancelled.load() || Interrupted(); }

void MediaReader::Fail(const std::string& what, int error) const {
    throw CliError(kExitInput, what + " " + m_path + ": " + AvErrorText(error));
}

bool MediaReader::Read(FrameSlot& slot) {
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0 && m_dropBefore != AV_NOPTS_VALUE && m_frame->best_effort_timestamp != AV_NOPTS_VALUE &&
            m_frame->best_effort_timestamp < m_dropBefore) {
            av_frame_unref(m_frame.get());
            continue;
        }
        if (received == 0) {
            ToFrame(slot);
            av_frame_unref(m_frame.get());
            return true;
        }
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) Fail("cannot decode", received);
        if (m_drained) return false;

        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read == AVERROR_EOF) {
            // Flushes the pictures the decoder still holds.
            avcodec_send_packet(m_codec.get(), nullptr);
            m_drained = true;
            continue;
        }
        // A read given up for a stop ends the stream where it is.
        if (read < 0 && Stopping()) return false;
        if (read < 0) Fail("cannot read", read);
        const int sent = m_packet->stream_index == m_stream ? avcodec_send_packet(m_codec.get(), m_packet.get()) : 0;
        av_packet_unref(m_packet.get());
        if (sent < 0) Fail("cannot decode", sent);
    }
}

void MediaReader::ToFrame(FrameSlot& slot) {
    AVFrame& f = *m_frame;
    // What nearly every camera and file gives goes to the viewer as it is,
    // which samples its pictures from it with no frame of host colours made.
    if ((f.format == AV_PIX_FMT_YUV420P || f.format == AV_PIX_FMT_YUVJ420P) && f.width == m_width &&
        f.height == m_height && f.linesize[1] == f.linesize[2]) {
        // A stream that does not say is taken for BT.601 with chroma beside
        // even columns, as the host's own videos are made.
        slot.yuv = YuvColours{f.colorspace == AVCOL_SPC_BT709,
                              f.format == AV_PIX_FMT_YUVJ420P || f.color_range == AVCOL_RANGE_JPEG,
                              f.chroma_location == AVCHROMA_LOC_CENTER};
        av_frame_unref(slot.picture);
        av_frame_move_ref(slot.picture, &f);
        return;
    }
    slot.yuv.reset();
    uint8_t* hostFrame = slot.hostFrame;
    if (!m_scaler || f.width != m_scaledWidth || f.height != m_scaledHeight || f.format != m_scaledFormat) {
        m_scaler = ConverterToHostColours(f, m_width, m_height);
        if (!m_scaler) throw CliError(kExitInput, "cannot convert the pictures of " + m_path);
        m_scaledWidth = f.width;
        m_scaledHeight = f.height;
        m_scaledFormat = f.format;
    }
    // The conversion goes to a picture of FFmpeg's own padded rows, which its
    // vector code may write past the row end; the host frame takes the rows
    // last first.
    if (!m_converted) {
        m_converted.reset(av_frame_alloc());
        if (!m_converted) throw std::bad_alloc();
        m_converted->format = AV_PIX_FMT_BGR24;
        m_converted->width = m_width;
        m_converted->height = m_height;
        if (av_frame_get_buffer(m_converted.get(), 0) < 0) throw std::bad_alloc();
    }
    if (const int error = sws_scale_frame(m_scaler.get(), m_converted.get(), &f); error < 0)
        Fail("cannot convert the pictures of", error);
    const std::size_t row = static_cast<std::size_t>(m_width) * 3;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(hostFrame + (m_height - 1 - y) * row, m_converted->data[0] + y * m_converted->linesize[0], row);
}

}  // namespace zub::cli
