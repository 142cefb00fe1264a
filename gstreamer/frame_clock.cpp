/*
 * Turns buffer timestamps into whole milliseconds, keeping the remainder so that rounding does not
 * add up to drift.
 */
#include "frame_clock.h"

#include <algorithm>

namespace zub::gst {
namespace {

constexpr uint64_t kNsPerMs = 1000000;

}  // namespace

int FrameClock::Step(std::optional<uint64_t> timestamp, std::optional<uint64_t> duration) {
    uint64_t elapsedNs;
    if (!timestamp) {
        elapsedNs = duration.value_or(kFramePeriodMs * kNsPerMs);
    } else if (!m_last) {
        elapsedNs = kFramePeriodMs * kNsPerMs;
    } else if (*timestamp < *m_last) {
        // Time went back: count from here.
        m_carryNs = 0;
        elapsedNs = 0;
    } else {
        elapsedNs = *timestamp - *m_last;
    }
    if (timestamp) m_last = timestamp;
    // From an empty carry, buffers 33,366,700 ns apart give 33, 33, then 34 ms as the remainder
    // passes one millisecond; a capped step leaves no remainder.
    const uint64_t total = std::min<uint64_t>(elapsedNs + m_carryNs, kMaxStepMs * kNsPerMs);
    m_carryNs = total % kNsPerMs;
    return static_cast<int>(total / kNsPerMs);
}

void FrameClock::Restart() {
    m_last.reset();
    m_carryNs = 0;
}

}  // namespace zub::gst
