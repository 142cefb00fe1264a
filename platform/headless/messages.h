// Message delivery, the queue of posted messages and the virtual clock.
#ifndef ZUB_PLATFORM_HEADLESS_MESSAGES_H
#define ZUB_PLATFORM_HEADLESS_MESSAGES_H

#include <platform/types.h>

#include <cstdint>

namespace zub::platform::headless {

// Delivers at once: to the dialog of a dialog window, to the callback of a
// host window, or to the control itself. 0 for an unknown window.
intptr_t SendToWindow(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam);
// Queues for ZubHeadless_Advance; false for an unknown window.
bool PostToWindow(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam);
void DropPostedMessages(Hwnd hWnd);

// Runs the posted messages and then one paint pass, until nothing is posted.
void RunPendingMessages();
void AdvanceClock(int milliseconds);
int64_t Now();

}  // namespace zub::platform::headless

#endif
