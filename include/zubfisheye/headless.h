/* Host side of the headless window backend: what a Linux host program or a
 * test uses to stand in for the window system around the component.
 *
 * Windows here live in memory. Each has a client-area framebuffer (RGB, rows
 * top-down, 3 bytes per pixel, black at first) that the component draws into.
 * Time is virtual: nothing happens between calls; ZubHeadless_Advance runs the
 * posted messages, the paints and the timers that fall due. User input is
 * scripted: the host sends mouse and keyboard messages, and responders stand
 * in for the modal parts of the window system (popup menus, the open-file
 * dialog, modal dialogs).
 *
 * Everything runs on the calling thread, but for the copies of whole pixel
 * rows, to which a host may lend its threads (ZubHeadless_SetRowRunner).
 * Window and menu handles are opaque; every function accepts unknown or stale
 * handles and then fails quietly (0, -1 or null, as documented). */
#ifndef ZUBFISHEYE_HEADLESS_H
#define ZUBFISHEYE_HEADLESS_H

#include <stddef.h>
#include <stdint.h>

#define ZUB_HEADLESS_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Host windows ------------------------------------------------------ */

/* A visible top-level window without caption or border at screen (0, 0):
 * its client area is width x height. Its handle is a valid hParent for
 * IFishEye::CreateWnd. Null for a negative size. */
ZUB_HEADLESS_API void* ZubHeadless_CreateWindow(int width, int height);
/* Destroys any window with its children and owned popups (as the window
 * system does: WM_DESTROY to the window, then to its children). */
ZUB_HEADLESS_API void ZubHeadless_DestroyWindow(void* window);

/* Receives every message sent or posted to a host window made by
 * ZubHeadless_CreateWindow; posted ones (such as the commands the viewer
 * forwards) arrive during ZubHeadless_Advance. Destroying the window reports
 * WM_DESTROY too, so the context must outlive the window or the callback be
 * removed first. */
typedef void (*ZubHeadlessWindowCallback)(void* context, void* window, unsigned message, uintptr_t wParam,
                                          intptr_t lParam);
/* Nonzero on success; null removes the callback. Fails for windows that are
 * not host windows. */
ZUB_HEADLESS_API int ZubHeadless_SetWindowCallback(void* window, ZubHeadlessWindowCallback callback, void* context);

/* ---- Messages and the virtual clock ------------------------------------ */

/* Runs the window system for that much virtual time (negative counts as 0):
 * first the posted messages, then the paints of invalidated visible windows,
 * then each timer that falls due, in order of due time (equal times: in order
 * of creation), each followed again by the posted messages and paints. */
ZUB_HEADLESS_API void ZubHeadless_Advance(int milliseconds);
/* Virtual time in milliseconds since the process started. */
ZUB_HEADLESS_API int64_t ZubHeadless_GetTime(void);

/* Sends a message to a window and returns its result (0 for an unknown
 * window). A mouse message also moves the pointer to its point: client
 * coordinates of that window, screen coordinates for WM_MOUSEWHEEL. A button
 * control answers BM_CLICK (0x00F5) by sending its parent WM_COMMAND with its
 * id and BN_CLICKED. */
ZUB_HEADLESS_API intptr_t ZubHeadless_SendMessage(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

/* ---- Pixels ------------------------------------------------------------ */

/* Client-area size; nonzero on success. */
ZUB_HEADLESS_API int ZubHeadless_GetClientSize(void* window, int* width, int* height);
/* Copies the w x h rectangle at (x, y) of the client area into rgb (w * h * 3
 * bytes, top-down, red, green, blue). Zero for an unknown window or a
 * rectangle not wholly inside the client area. */
ZUB_HEADLESS_API int ZubHeadless_ReadPixels(void* window, int x, int y, int w, int h, uint8_t* rgb);
/* Draws a top-down RGB image of srcWidth x srcHeight stretched into the
 * rectangle (x, y, w, h) of the client area, clipped to it, with exactly the
 * pixels DrawDibDraw gives for the same picture: destination pixel (row i,
 * column j) of the rectangle takes source column (j * srcWidth) / w and source
 * row (i * srcHeight) / h, integer division. Nonzero on success. */
ZUB_HEADLESS_API int ZubHeadless_StretchPixels(void* window, int x, int y, int w, int h, const uint8_t* rgbTopDown,
                                               int srcWidth, int srcHeight);

/* Runs band(context, first, last) over bands that together make rows
 * 0..rows - 1, each band once, on whatever threads the host chooses, and
 * returns when every band has run. rowBytes is what one row moves. */
typedef void (*ZubHeadlessRowBand)(void* context, int first, int last);
typedef void (*ZubHeadlessRowRunner)(int rows, size_t rowBytes, ZubHeadlessRowBand band, void* context);
/* Whole rows of pixels (a picture drawn at its own width, ZubHeadless_ReadPixels)
 * are then copied through the runner, while the call waits; null, the default,
 * copies them on the calling thread. Each band copies rows of its own, so the
 * pixels are the same either way. */
ZUB_HEADLESS_API void ZubHeadless_SetRowRunner(ZubHeadlessRowRunner runner);

/* ---- Window queries ---------------------------------------------------- */

ZUB_HEADLESS_API int ZubHeadless_IsWindow(void* window);
/* Live windows of every kind: host windows, dialogs and their controls. */
ZUB_HEADLESS_API int ZubHeadless_CountWindows(void);
ZUB_HEADLESS_API int ZubHeadless_CountTimers(void);
/* DrawDib handles opened and not yet closed. */
ZUB_HEADLESS_API int ZubHeadless_CountOpenDrawDibs(void);
/* Window rectangle: position in the parent's client area (screen for
 * top-level windows) and outer size. Nonzero on success. */
ZUB_HEADLESS_API int ZubHeadless_GetWindowRect(void* window, int* x, int* y, int* width, int* height);
/* Nonzero when the window and all its parents are shown. */
ZUB_HEADLESS_API int ZubHeadless_IsWindowVisible(void* window);
/* The child control with that id, or null. */
ZUB_HEADLESS_API void* ZubHeadless_GetDlgItem(void* dialog, int controlId);
/* The first live top-level window with exactly that caption, or null. */
ZUB_HEADLESS_API void* ZubHeadless_FindWindow(const char* caption);
/* Copies the caption (truncated, always terminated when size > 0); returns
 * its full length, -1 for an unknown window. */
ZUB_HEADLESS_API int ZubHeadless_GetWindowText(void* window, char* text, int size);
/* Name of the cursor of the window's class, as the pointer shows it over the
 * window: the file name it was loaded from, or "arrow", "move",
 * "size-horizontal", "size-vertical". Copied like ZubHeadless_GetWindowText. */
ZUB_HEADLESS_API int ZubHeadless_GetCursorName(void* window, char* name, int size);
/* The window that captured the pointer, or null. */
ZUB_HEADLESS_API void* ZubHeadless_GetCapture(void);

/* ---- Menus (the host's side of IFishEyeHost::GetContextMenu) ------------ */

ZUB_HEADLESS_API void* ZubHeadless_CreatePopupMenu(void);
/* Appends a text entry with a command id; nonzero on success. */
ZUB_HEADLESS_API int ZubHeadless_AppendMenuItem(void* menu, const char* label, unsigned id);
/* Appends a submenu entry; the menu then owns the submenu. */
ZUB_HEADLESS_API int ZubHeadless_AppendSubmenu(void* menu, const char* label, void* submenu);
/* Number of entries, -1 for an unknown menu. */
ZUB_HEADLESS_API int ZubHeadless_GetMenuItemCount(void* menu);
/* Entry at index: label (copied like ZubHeadless_GetWindowText), command id
 * (0 for a submenu entry) and submenu (null for a text entry); each output may
 * be null. Nonzero on success. */
ZUB_HEADLESS_API int ZubHeadless_GetMenuItem(void* menu, int index, char* label, int labelSize, unsigned* id,
                                             void** submenu);
/* Nonzero when the entry at index shows a check mark. */
ZUB_HEADLESS_API int ZubHeadless_IsMenuItemChecked(void* menu, int index);
/* Destroys the menu and its submenus; nonzero on success. */
ZUB_HEADLESS_API int ZubHeadless_DestroyMenu(void* menu);

/* ---- Responders: the user's part of the modal services ------------------ */

/* Called when a popup menu is tracked, with the menu and the screen point of
 * its top-left corner; returns the chosen command id, 0 to dismiss it.
 * Without a responder every menu is dismissed. */
typedef unsigned (*ZubHeadlessMenuResponder)(void* context, void* menu, int x, int y);
ZUB_HEADLESS_API void ZubHeadless_SetMenuResponder(ZubHeadlessMenuResponder responder, void* context);

/* What the component asked of the open-file dialog. */
typedef struct ZubHeadlessOpenFileRequest {
    void* owner;
    const char* filter; /* "Name|pattern|...||" */
    const char* defaultExtension;
    const char* initialName;
    int hideReadOnly;
} ZubHeadlessOpenFileRequest;
/* Returns nonzero for a chosen file, whose path it writes into path (pathSize
 * bytes, terminated); zero for Cancel. Without a responder the dialog is
 * cancelled. */
typedef int (*ZubHeadlessOpenFileResponder)(void* context, const ZubHeadlessOpenFileRequest* request, char* path,
                                            int pathSize);
ZUB_HEADLESS_API void ZubHeadless_SetOpenFileResponder(ZubHeadlessOpenFileResponder responder, void* context);

/* Runs inside every modal dialog after its initialisation, with the dialog's
 * window: it plays the user, sending messages and calling ZubHeadless_Advance.
 * If the dialog has not ended when it returns, it ends as by Cancel (WM_COMMAND
 * IDCANCEL). Without a script modal dialogs are cancelled at once. */
typedef void (*ZubHeadlessModalScript)(void* context, void* dialog);
ZUB_HEADLESS_API void ZubHeadless_SetModalScript(ZubHeadlessModalScript script, void* context);

#ifdef __cplusplus
}
#endif

#endif
