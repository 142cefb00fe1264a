/*
 * Answers liveness from a set and turns each accepted stretch into a list entry, so display tests
 * need no real window.
 */
#include "recording_window.h"

#include <window_output.h>

#include <cstddef>

namespace zub::ddraw {

namespace test {

RecordingWindows& Windows() {
    static RecordingWindows windows;
    return windows;
}

}  // namespace test

bool IsLiveWindow(ZB_HWND window) { return test::Windows().live.count(window) != 0; }

bool StretchToWindow(ZB_HWND window, const ZB_RECT& destination, const uint8_t* rgbTopDown, int32_t width,
                     int32_t height) {
    test::RecordingWindows& w = test::Windows();
    if (w.failStretch || !w.live.count(window)) return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    // The pixels are copied from the caller's buffer, so an entry stays readable after that buffer
    // is reused or freed.
    w.calls.push_back({window, destination, width, height, {rgbTopDown, rgbTopDown + bytes}});
    return true;
}

}  // namespace zub::ddraw
