// Stand-in of the window system for the display library's logic: a set of
// live windows, and a record of what was stretched into them.
#ifndef ZUB_TESTS_DDRAW_RECORDING_WINDOW_H
#define ZUB_TESTS_DDRAW_RECORDING_WINDOW_H

#include <ZubDDrawV2.h>

#include <cstdint>
#include <set>
#include <vector>

namespace zub::ddraw::test {

struct StretchCall {
    ZB_HWND window;
    ZB_RECT destination;
    int32_t width, height;
    std::vector<uint8_t> rgb;  // the image as it was handed over
};

struct RecordingWindows {
    std::set<ZB_HWND> live;
    bool failStretch = false;
    std::vector<StretchCall> calls;
};

// Cleared by the test fixtures.
RecordingWindows& Windows();

}  // namespace zub::ddraw::test

#endif
