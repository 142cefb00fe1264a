// Window, dialog and button style bits, with the window system's values.
#ifndef ZUB_PLATFORM_HEADLESS_WINDOW_STYLES_H
#define ZUB_PLATFORM_HEADLESS_WINDOW_STYLES_H

#include <cstdint>

namespace zub::platform::headless {

// Style masks that are combined with bitwise or into one 32-bit word, which the window records
// carry and test for child and visible windows.
inline constexpr uint32_t kWsPopup = 0x80000000;
inline constexpr uint32_t kWsChild = 0x40000000;
inline constexpr uint32_t kWsVisible = 0x10000000;
inline constexpr uint32_t kWsCaption = 0x00C00000;
inline constexpr uint32_t kWsSysMenu = 0x00080000;
inline constexpr uint32_t kWsTabStop = 0x00010000;
inline constexpr uint32_t kDsModalFrame = 0x00000080;
inline constexpr uint32_t kDsSetFont = 0x00000040;
// Zero adds no bit, so masking a style with this value cannot detect a push button.
inline constexpr uint32_t kBsPushButton = 0x00000000;
inline constexpr uint32_t kBsDefPushButton = 0x00000001;

}  // namespace zub::platform::headless

#endif
