// Conversions between the framework's opaque handles and the Win32 ones they
// stand for.
#ifndef ZUB_PLATFORM_WIN32_HANDLES_H
#define ZUB_PLATFORM_WIN32_HANDLES_H

#include <platform/types.h>
#include <vfw.h>
#include <windows.h>

namespace zub::platform::win32 {

inline HDC ToWin(Hdc h) { return reinterpret_cast<HDC>(h); }
inline Hdc FromWin(HDC h) { return reinterpret_cast<Hdc>(h); }
inline HCURSOR ToWin(Hcursor h) { return reinterpret_cast<HCURSOR>(h); }
inline Hcursor FromWin(HCURSOR h) { return reinterpret_cast<Hcursor>(h); }
inline HMODULE ToWin(Hmodule h) { return reinterpret_cast<HMODULE>(h); }
inline Hmodule FromWin(HMODULE h) { return reinterpret_cast<Hmodule>(h); }
// HDRAWDIB is a plain HANDLE, so it gets a name of its own.
inline HDRAWDIB ToDrawDib(Hdrawdib h) { return reinterpret_cast<HDRAWDIB>(h); }
inline Hdrawdib FromDrawDib(HDRAWDIB h) { return reinterpret_cast<Hdrawdib>(h); }

}  // namespace zub::platform::win32

#endif
