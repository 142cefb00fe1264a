// The viewer's virtual clock driven by the stream: each buffer moves it on by
// the time since the buffer before.
#ifndef ZUB_GST_FRAME_CLOCK_H
#define ZUB_GST_FRAME_CLOCK_H

#include <cstdint>
#include <optional>

namespace zub::gst {

class FrameClock {
public:
    // One frame period of the viewer's timers.
    static constexpr int kFramePeriodMs = 33;
    // A jump in the timestamps (a seek, a live source's gap) moves the clock
    // by at most this, so it never runs thousands of timer ticks at once.
    static constexpr int kMaxStepMs = 1000;

    // Milliseconds to run for a buffer with that timestamp (nanoseconds) and
    // duration. The first buffer, one without a timestamp and no duration, and
    // one after Restart, count one frame period; a timestamp before the last
    // counts nothing. Fractions of a millisecond carry over to the next buffer.
    int Step(std::optional<uint64_t> timestamp, std::optional<uint64_t> duration);
    void Restart();

private:
    std::optional<uint64_t> m_last;
    uint64_t m_carryNs = 0;
};

}  // namespace zub::gst

#endif
