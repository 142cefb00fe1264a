// Handles, geometry and the message and command numbers of the window system.
// Numbers keep their Windows values on every backend.
#ifndef ZUB_PLATFORM_TYPES_H
#define ZUB_PLATFORM_TYPES_H

#include <platform/window_handles.h>

#include <cstdint>

namespace zub::platform {

// Hwnd, Hmenu and Rect come from the backend (window_handles.h).

struct Point {
    int32_t x;
    int32_t y;
};

// Opaque handles of the drawing and loader services.
using Hdc = struct Hdc__*;
using Hcursor = struct Hcursor__*;
using Hmodule = struct Hmodule__*;
using Hdrawdib = struct Hdrawdib__*;

// Window messages.
inline constexpr unsigned kWmDestroy = 0x0002;
inline constexpr unsigned kWmSize = 0x0005;
inline constexpr unsigned kWmPaint = 0x000F;
inline constexpr unsigned kWmClose = 0x0010;
inline constexpr unsigned kWmSetCursor = 0x0020;
inline constexpr unsigned kWmIconEraseBkgnd = 0x0027;
inline constexpr unsigned kWmNcDestroy = 0x0082;
inline constexpr unsigned kWmKeyDown = 0x0100;
inline constexpr unsigned kWmInitDialog = 0x0110;
inline constexpr unsigned kWmCommand = 0x0111;
inline constexpr unsigned kWmSysCommand = 0x0112;
inline constexpr unsigned kWmTimer = 0x0113;
inline constexpr unsigned kWmUninitMenuPopup = 0x0125;
inline constexpr unsigned kWmMouseMove = 0x0200;
inline constexpr unsigned kWmLButtonDown = 0x0201;
inline constexpr unsigned kWmLButtonUp = 0x0202;
inline constexpr unsigned kWmRButtonDown = 0x0204;
inline constexpr unsigned kWmRButtonUp = 0x0205;
inline constexpr unsigned kWmMouseWheel = 0x020A;
// Clicks a button control as the user would.
inline constexpr unsigned kBmClick = 0x00F5;

// Notification code of a button click (high word of WM_COMMAND's wParam).
inline constexpr unsigned kBnClicked = 0;
// WM_SYSCOMMAND of the window's close box.
inline constexpr uintptr_t kScClose = 0xF060;

// Dialog command ids.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Show commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMaximize = 3;

// Virtual keys.
inline constexpr unsigned kVkReturn = 0x0D;
inline constexpr unsigned kVkEscape = 0x1B;

// Menu flags.
inline constexpr unsigned kMfString = 0x0000;
inline constexpr unsigned kMfChecked = 0x0008;
inline constexpr unsigned kMfPopup = 0x0010;
inline constexpr unsigned kMfByPosition = 0x0400;
inline constexpr unsigned kTpmReturnCmd = 0x0100;

// Packing and unpacking of message parameters, as the window system does it.
constexpr unsigned LowWord(uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
constexpr unsigned HighWord(uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
constexpr uintptr_t MakeWParam(unsigned low, unsigned high) {
    return static_cast<uintptr_t>(((high & 0xFFFF) << 16) | (low & 0xFFFF));
}
// Client coordinates of a mouse message are signed 16-bit values.
constexpr Point PointFromLParam(intptr_t lp) {
    return {static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF)};
}
constexpr intptr_t MakeLParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                 static_cast<uint16_t>(x));
}
// The wheel delta is the signed high word of wParam.
constexpr int WheelDelta(uintptr_t wp) { return static_cast<int16_t>((wp >> 16) & 0xFFFF); }

}  // namespace zub::platform

#endif
