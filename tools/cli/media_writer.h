// Encodes pictures into a video, one image or a numbered image series with
// FFmpeg's libraries, the kind chosen by the file name.
#ifndef ZUB_CLI_MEDIA_WRITER_H
#define ZUB_CLI_MEDIA_WRITER_H

#include <cstdint>
#include <string>

#include "ffmpeg_handles.h"

namespace zub::cli {

class MediaWriter {
public:
    // .mp4/.mov: H.264; .mkv/.avi: lossless FFV1; a name with a % pattern: a
    // numbered series of the images its extension names; any other image
    // name: one image, the last picture written. Throws CliError(kExitOutput)
    // when the file cannot be created or no encoder fits.
    MediaWriter(const std::string& path, int width, int height, AVRational frameRate);
    // Without Finish the file is incomplete and is removed.
    ~MediaWriter();

    // One picture: width x height pixels of red, green, blue, rows top-down.
    void Write(const uint8_t* rgb);
    // Flushes the encoder and completes the file.
    void Finish();

private:
    void OpenEncoder(AVRational frameRate);
    void Encode(const AVFrame* frame);
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::string m_path;
    int m_width;
    int m_height;
    bool m_singleImage = false;
    bool m_pending = false;
    bool m_finished = false;
    int64_t m_nextPts = 0;
    OutputFormat m_format;
    CodecContext m_codec;
    AVStream* m_stream = nullptr;  // owned by m_format
    Frame m_frame;
    Packet m_packet;
    Scaler m_scaler;
};

}  // namespace zub::cli

#endif
