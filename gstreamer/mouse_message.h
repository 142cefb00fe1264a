// Mouse messages as the viewer window takes them: the window system's
// message numbers and parameter packing.
#ifndef ZUB_GST_MOUSE_MESSAGE_H
#define ZUB_GST_MOUSE_MESSAGE_H

#include <cstdint>

namespace zub::gst {

inline constexpr unsigned kWmMouseMove = 0x0200;
inline constexpr unsigned kWmLButtonDown = 0x0201;
inline constexpr unsigned kWmLButtonUp = 0x0202;
inline constexpr unsigned kWmMouseWheel = 0x020A;
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr int kWheelDelta = 120;

struct MouseMessage {
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const MouseMessage&) const = default;
};

// Points travel as two signed 16-bit coordinates, x in the low word.
constexpr intptr_t PackPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
// The wheel's signed delta goes in the high word, the key state in the low.
constexpr uintptr_t PackWheel(int delta, uintptr_t keys) {
    return (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | (keys & 0xFFFF);
}

}  // namespace zub::gst

#endif
