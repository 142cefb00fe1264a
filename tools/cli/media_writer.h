// Encodes pictures into a video, one image or a numbered image series with
// FFmpeg's libraries, the kind chosen by the file name.
#ifndef ZUB_CLI_MEDIA_WRITER_H
#define ZUB_CLI_MEDIA_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "ffmpeg_handles.h"

namespace zub::cli {

class MediaWriter {
public:
    // The container is FFmpeg's muxer name, or empty to choose it by the
    // path: .mp4/.mov (and mpegts, flv): H.264 4:2:0; .mkv/.avi (and nut):
    // lossless FFV1; a name with a % pattern: a numbered series of the images
    // its extension names; any other image name: one image, the last picture
    // written. "-" is standard output. Throws CliError(kExitOutput) when the
    // file cannot be created or no encoder fits.
    MediaWriter(const std::string& path, const std::string& container, int width, int height, AVRational frameRate);
    // Without Finish the file is incomplete; it is removed when this writer
    // created it (a file it replaced stays, as far as it was written).
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // Whether the encoding needs even sides and the pictures get one more
    // column or row, a copy of the last one.
    bool Padded() const { return m_encodedWidth != m_width || m_encodedHeight != m_height; }
    int EncodedWidth() const { return m_encodedWidth; }
    int EncodedHeight() const { return m_encodedHeight; }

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
    int m_encodedWidth;
    int m_encodedHeight;
    bool m_singleImage = false;
    bool m_removeUnfinished = false;
    bool m_pending = false;
    bool m_finished = false;
    int64_t m_nextPts = 0;
    OutputFormat m_format;
    CodecContext m_codec;
    AVStream* m_stream = nullptr;  // owned by m_format
    Frame m_frame;
    Packet m_packet;
    Scaler m_scaler;
    std::vector<uint8_t> m_padded;
};

}  // namespace zub::cli

#endif
