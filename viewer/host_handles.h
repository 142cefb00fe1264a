// The host's window and menu handles under the window framework's names: the
// same objects, typed by each side's header.
#ifndef ZUB_VIEWER_HOST_HANDLES_H
#define ZUB_VIEWER_HOST_HANDLES_H

#include <ZubFisheye.h>
#include <platform/types.h>

namespace zub {

inline platform::Hwnd FromHost(ZF_HWND window) { return reinterpret_cast<platform::Hwnd>(window); }
inline platform::Hmenu FromHost(ZF_HMENU menu) { return reinterpret_cast<platform::Hmenu>(menu); }
inline ZF_HWND ToHost(platform::Hwnd window) { return reinterpret_cast<ZF_HWND>(window); }

}  // namespace zub

#endif
