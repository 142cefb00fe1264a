// Encodes pictures into a video, one image or a numbered image series with
// FFmpeg's libraries, the kind chosen by the file name.
#ifndef ZUB_CLI_MEDIA_WRITER_H
#define ZUB_CLI_MEDIA_WRITER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encoder_choice.h"
#include "ffmpeg_handles.h"
#include "series_name.h"

namespace zub::cli {

class MediaWriter {
public:
    // The container is FFmpeg's muxer name, or empty to choose it by the
    // path: .mp4/.mov (and mpegts, flv): H.264 4:2:0; .mkv/.avi (and nut):
    // lossless FFV1; a name with a % pattern: a numbered series of the images
    // its extension names; any other image name: one image, the last picture
    // written. "-" is standard output. converters is how many pictures can
    // be converted at once (see Convert). The choice names another encoder,
    // pixel format or settings. Throws CliError(kExitOutput) when the file
    // cannot be created or no encoder fits, CliError(kExitUsage) for a choice
    // the encoder or the container cannot take.
    MediaWriter(const std::string& path, const std::string& container, int width, int height, AVRational frameRate,
                int converters = 1, const EncoderChoice& choice = {});
    // The file is written under a temporary name beside it and takes its
    // own at Finish; without Finish the temporary file, or the pictures of a
    // series made, are removed and a file of that name stays as it was.
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // Whether the encoding needs even sides and the pictures get one more
    // column or row, a copy of the last one.
    bool Padded() const { return m_encodedWidth != m_width || m_encodedHeight != m_height; }
    int EncodedWidth() const { return m_encodedWidth; }
    int EncodedHeight() const { return m_encodedHeight; }

    // Turns one picture, width x height pixels of red, green, blue, rows
    // top-down, into the encoder's pixel format, held by the given converter
    // until its next Convert. Each converter has a context and frame of its
    // own, so different converters may run at once on different threads.
    void Convert(int converter, const uint8_t* rgb);
    // Encodes the picture the converter holds as the next one of the file:
    // one call at a time, in the pictures' order.
    void Encode(int converter);
    // Convert and Encode with the first converter.
    void Write(const uint8_t* rgb);
    // Flushes the encoder and completes the file.
    void Finish();

private:
    // What one picture is converted with and into.
    struct Converter {
        Scaler scaler;  // none for yuv420p, which RgbToYuv420 makes
        Frame frame;
        std::vector<uint8_t> padded;  // the picture with its last column and row repeated
    };

    void OpenEncoder(AVRational frameRate, int converters, const EncoderChoice& choice);
    // Closes the file and removes what this writer made of an unfinished one.
    void TakeBack();
    void Send(const AVFrame* frame);
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::string m_path;
    int m_width;
    int m_height;
    int m_encodedWidth;
    int m_encodedHeight;
    bool m_singleImage = false;
    std::string m_writingPath;  // the temporary name; empty for standard output and a series
    std::string m_finalPath;    // the file the output names, a link followed
    std::optional<SeriesName> m_series;     // a numbered series of pictures
    std::vector<std::string> m_seriesMade;  // its files that this run made
    bool m_finished = false;
    int64_t m_nextPts = 0;
    OutputFormat m_format;
    CodecContext m_codec;
    AVStream* m_stream = nullptr;  // owned by m_format
    Packet m_packet;
    std::vector<Converter> m_converters;
    Frame m_last;  // a single image: the last picture encoded, written at Finish
};

}  // namespace zub::cli

#endif
