#include "media_reader.h"

#include "cli_error.h"

namespace zub::cli {

MediaReader::MediaReader(const std::string& path)
    : m_path(path), m_packet(av_packet_alloc()), m_frame(av_frame_alloc()) {
    if (!m_packet || !m_frame) throw std::bad_alloc();
    AVFormatContext* format = nullptr;
    if (const int error = avformat_open_input(&format, path.c_str(), nullptr, nullptr); error < 0)
        Fail("cannot open", error);
    m_format.reset(format);
    if (const int error = avformat_find_stream_info(format, nullptr); error < 0) Fail("cannot read", error);

    const AVCodec* decoder = nullptr;
    m_stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_stream < 0) throw CliError(kExitInput, "cannot decode " + path + ": no video or picture in it");
    const AVStream* stream = format->streams[m_stream];
    m_codec.reset(avcodec_alloc_context3(decoder));
    if (!m_codec) throw std::bad_alloc();
    if (const int error = avcodec_parameters_to_context(m_codec.get(), stream->codecpar); error < 0)
        Fail("cannot decode", error);
    m_codec->thread_count = 1;
    if (const int error = avcodec_open2(m_codec.get(), decoder, nullptr); error < 0) Fail("cannot decode", error);

    m_width = m_codec->width;
    m_height = m_codec->height;
    if (m_width <= 0 || m_height <= 0) throw CliError(kExitInput, "cannot decode " + path + ": no picture size");
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0) m_frameRate = stream->avg_frame_rate;
    m_frameCount = stream->nb_frames;
    // Containers that do not count their frames still tell their duration.
    if (m_frameCount <= 0 && format->duration > 0)
        m_frameCount = av_rescale_q(format->duration, AV_TIME_BASE_Q, av_inv_q(m_frameRate));
}

void MediaReader::Fail(const std::string& what, int error) const {
    throw CliError(kExitInput, what + " " + m_path + ": " + AvErrorText(error));
}

bool MediaReader::Read(uint8_t* hostFrame) {
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (received == 0) {
            ToHostFrame(hostFrame);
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
        if (read < 0) Fail("cannot read", read);
        const int sent = m_packet->stream_index == m_stream ? avcodec_send_packet(m_codec.get(), m_packet.get()) : 0;
        av_packet_unref(m_packet.get());
        if (sent < 0) Fail("cannot decode", sent);
    }
}

void MediaReader::ToHostFrame(uint8_t* hostFrame) {
    const AVFrame& f = *m_frame;
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), f.width, f.height, static_cast<AVPixelFormat>(f.format),
                                        m_width, m_height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scaler) throw CliError(kExitInput, "cannot convert the pictures of " + m_path);
    // Writing from the last row up with a negative stride gives the bottom-up rows.
    const int stride = m_width * 3;
    uint8_t* const planes[4] = {hostFrame + static_cast<std::size_t>(m_height - 1) * stride};
    const int strides[4] = {-stride};
    sws_scale(m_scaler.get(), f.data, f.linesize, 0, f.height, planes, strides);
}

}  // namespace zub::cli
