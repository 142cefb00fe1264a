// Decodes the pictures of a video or still image file, standard input, a
// network stream or a capture device with FFmpeg's libraries into host frames.
#ifndef ZUB_CLI_MEDIA_READER_H
#define ZUB_CLI_MEDIA_READER_H

#include <zubfisheye/engine.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "ffmpeg_handles.h"
#include "input_choice.h"
#include "source_frame.h"

namespace zub::cli {

class MediaReader {
public:
    // Opens the best video stream of a file, "-" (standard input), a URL of
    // FFmpeg's protocols or a /dev/video* device; throws CliError(kExitInput)
    // when it is missing or holds no decodable video.
    // The choice names the demuxer and what raw video and cameras cannot
    // tell (throws CliError(kExitUsage) for a demuxer FFmpeg lacks or a
    // setting it does not take); a network stream silent for its timeout
    // gives up, where its protocol has a timeout.
    explicit MediaReader(const std::string& path, const InputChoice& choice = {});
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The stream's frame rate, 30 per second when the file does not say.
    AVRational FrameRate() const { return m_frameRate; }
    // Frames in the stream as the container states them or as its duration
    // gives them; 0 when unknown.
    int64_t FrameCount() const { return m_frameCount; }

    // Decodes the next picture into the slot: an 8-bit 4:2:0 picture of
    // Width() x Height() as the decoder made it, with `yuv` saying its
    // colours, anything else as a host frame, Width() x Height() pixels of
    // blue, green, red with the rows bottom-up, scaled to that size if the
    // stream changes its size, `yuv` empty. False at the end of the stream;
    // throws CliError(kExitInput) for undecodable data.
    // After a stop is asked for (Cancel, or an interrupt of the program) it
    // also ends where the stream stands.
    bool Read(FrameSlot& slot);

    // Reads from startUs into the stream on (from its first timestamp): it
    // seeks where the stream lets it and drops the pictures before.
    void StartAt(int64_t startUs);

    // Asks a Read blocked on a stalled stream, from another thread, to give up.
    void Cancel() { m_cancelled.store(true); }

private:
    static int OnBlockingCall(void* reader);
    bool Stopping() const;
    void ToFrame(FrameSlot& slot);
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::string m_path;
    InputFormat m_format;
    CodecContext m_codec;
    Packet m_packet;
    Frame m_frame;
    Frame m_converted;  // made on the first picture
    Scaler m_scaler;
    // The decoded pictures m_scaler is made for.
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    int m_scaledFormat = -1;
    int m_stream = -1;
    int64_t m_dropBefore = AV_NOPTS_VALUE;  // pictures before this time (stream time base) are dropped
    bool m_drained = false;
    int m_width = 0;
    int m_height = 0;
    AVRational m_frameRate = {30, 1};
    int64_t m_frameCount = 0;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace zub::cli

#endif
