// Owners of FFmpeg's objects: each is released by its own free function.
#ifndef ZUB_CLI_FFMPEG_HANDLES_H
#define ZUB_CLI_FFMPEG_HANDLES_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace zub::cli {

// unique_ptr calls its deleter only for a non-null pointer, so these need no null check. Where
// FFmpeg wants the pointer's address in order to null it, it gets that of the local copy p.
struct InputFormatFree {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct OutputFormatFree {
    void operator()(AVFormatContext* p) const {
        // The file is closed first, because pb is reached through the context. AVFMT_NOFILE
        // formats do their own input and output, and pb is null while no file is open.
        if (p->pb && !(p->oformat->flags & AVFMT_NOFILE)) avio_closep(&p->pb);
        avformat_free_context(p);
    }
};
struct CodecContextFree {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameFree {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFree {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};

using InputFormat = std::unique_ptr<AVFormatContext, InputFormatFree>;
using OutputFormat = std::unique_ptr<AVFormatContext, OutputFormatFree>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Scaler = std::unique_ptr<SwsContext, ScalerFree>;

// FFmpeg's text for an error code.
inline std::string AvErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // Unknown codes get a generic text too, so the result can be ignored.
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace zub::cli

#endif
