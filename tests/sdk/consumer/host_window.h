/* The little a test host needs of its window system, in C for both hosts:
 * a parent window that records the commands posted to it, the viewer's
 * client size and pixels, a right press, and running the viewer's ticks. */
#ifndef SDK_HOST_WINDOW_H
#define SDK_HOST_WINDOW_H

#include <ZubFisheye.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A visible top-level window with a client area of width x height. */
ZF_HWND HostWindowCreate(int width, int height);
void HostWindowDestroy(ZF_HWND window);
/* Nonzero when the window's client area is width x height. */
int HostWindowHasClientSize(ZF_HWND window, int width, int height);
/* A right-button press at client (x, y), sent as the window system sends it. */
void HostWindowRightPress(ZF_HWND window, int x, int y);
/* Runs the window system until the messages posted so far are handled;
 * returns how many WM_COMMAND messages the window made by HostWindowCreate
 * received since it was made, and the first parameter of the last one. */
int HostWindowCommands(unsigned* lastId);
/* Runs the window system until the viewer has handled one more timer tick. */
void HostWindowRunTick(ZF_HWND viewer);
/* The client pixel (x, y) of the window as red, green, blue; nonzero when
 * it could be read. */
int HostWindowPixel(ZF_HWND window, int x, int y, uint8_t rgb[3]);

#ifdef __cplusplus
}
#endif

#endif
