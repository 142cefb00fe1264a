// Decodes the pictures of a video or still image file with FFmpeg's libraries
// into host frames.
#ifndef ZUB_CLI_MEDIA_READER_H
#define ZUB_CLI_MEDIA_READER_H

#include <cstdint>
#include <string>

#include "ffmpeg_handles.h"

namespace zub::cli {

class MediaReader {
public:
    // Opens the file's best video stream; throws CliError(kExitInput) when
    // the file is missing or holds no decodable video.
    explicit MediaReader(const std::string& path);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The stream's frame rate, 30 per second when the file does not say.
    AVRational FrameRate() const { return m_frameRate; }
    // Frames in the stream as the container states them or as its duration
    // gives them; 0 when unknown.
    int64_t FrameCount() const { return m_frameCount; }

    // Decodes the next picture into hostFrame, Width() x Height() pixels of
    // blue, green, red with the rows bottom-up, scaled to that size if the
    // stream changes its size. False at the end of the stream; throws
    // CliError(kExitInput) for undecodable data.
    bool Read(uint8_t* hostFrame);

private:
    void ToHostFrame(uint8_t* hostFrame);
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::string m_path;
    InputFormat m_format;
    CodecContext m_codec;
    Packet m_packet;
    Frame m_frame;
    Scaler m_scaler;
    int m_stream = -1;
    bool m_drained = false;
    int m_width = 0;
    int m_height = 0;
    AVRational m_frameRate = {30, 1};
    int64_t m_frameCount = 0;
};

}  // namespace zub::cli

#endif
