// The pointer and the window that captured it.
#ifndef ZUB_PLATFORM_HEADLESS_POINTER_H
#define ZUB_PLATFORM_HEADLESS_POINTER_H

#include <platform/types.h>

namespace zub::platform::headless {

void SetPointer(Point screen);
// Moves the pointer to the point of a mouse message sent to the window.
void FollowMouseMessage(Hwnd hWnd, unsigned message, intptr_t lParam);

void SetCaptureWindow(Hwnd hWnd);
Hwnd CaptureWindow();
// A destroyed window loses the capture.
void ForgetCapture(Hwnd hWnd);

}  // namespace zub::platform::headless

#endif
