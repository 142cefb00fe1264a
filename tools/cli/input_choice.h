// What the command line says of how its input is read: the demuxer and, for
// raw video and cameras, the picture size, pixel format and frame rate, in
// FFmpeg's spellings; and how long a network input may stay silent.
#ifndef ZUB_CLI_INPUT_CHOICE_H
#define ZUB_CLI_INPUT_CHOICE_H

#include <cstdint>
#include <optional>
#include <string>

namespace zub::cli {

struct InputChoice {
    std::string format;                // -f before -i: FFmpeg's demuxer name; empty: probed
    std::string size;                  // -s before -i: WIDTHxHEIGHT
    std::string pixelFormat;           // -pix_fmt before -i
    std::string rate;                  // -r or -framerate before -i
    std::optional<int64_t> timeoutUs;  // -timeout
    // -max_pixels: a picture of more pixels is refused before it is decoded,
    // so that a small file cannot claim gigabytes.
    int64_t maxPixels = kDefaultMaxPixels;

    static constexpr int64_t kDefaultMaxPixels = 100'000'000;
};

}  // namespace zub::cli

#endif
