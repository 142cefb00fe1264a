// How many output pictures each input frame makes when the output runs at a
// rate of its own (-r): every picture shows the input frame of its time, so
// frames are repeated or dropped, as ffmpeg's constant-rate output does.
#ifndef ZUB_CLI_OUTPUT_PACE_H
#define ZUB_CLI_OUTPUT_PACE_H

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

namespace zub::cli {

class OutputPace {
public:
    OutputPace(AVRational input, AVRational output) : m_input(input), m_output(output) {}
    // The pictures of the next input frame: those whose time falls within it
    // (0: dropped, more than 1: repeated).
    int64_t Next();
    // The pictures of the first `frames` input frames.
    int64_t PicturesOf(int64_t frames) const;

private:
    AVRational m_input, m_output;
    int64_t m_frames = 0;
    int64_t m_pictures = 0;
};

}  // namespace zub::cli

#endif
