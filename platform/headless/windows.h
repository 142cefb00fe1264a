// The registry of in-memory windows: their tree, geometry, visibility, paint
// state and client-area framebuffer.
#ifndef ZUB_PLATFORM_HEADLESS_WINDOWS_H
#define ZUB_PLATFORM_HEADLESS_WINDOWS_H

#include <platform/dialog.h>
#include <platform/types.h>
#include <zubfisheye/headless.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zub::platform::headless {

// Class names, as the window system has them.
inline constexpr const char* kHostClass = "ZubHeadlessHost";
inline constexpr const char* kDialogClass = "#32770";
inline constexpr const char* kButtonClass = "Button";

// The widest and tallest window a screen holds, in pixels.
inline constexpr int kMaxWindowSide = 16384;
// The screen's work area: the coordinates top-level windows stand in.
inline constexpr Rect kWorkArea = {0, 0, kMaxWindowSide, kMaxWindowSide};

// Non-client border around the client area.
struct Frame {
    int left, top, right, bottom;
};

struct Window {
    Hwnd handle = nullptr;
    Hwnd parent = nullptr;  // child windows: the window whose client area holds this one
    Hwnd owner = nullptr;   // popups: the window that owns this one
    std::vector<Hwnd> children;
    std::string windowClass;
    std::string caption;
    uint32_t style = 0;
    int controlId = 0;
    // Window rectangle: position in the parent's client area (screen for
    // top-level windows) and outer size.
    int x = 0, y = 0, width = 0, height = 0;
    Frame frame{};
    bool invalid = true;  // waits for a WM_PAINT
    bool destroying = false;
    Dialog* dialog = nullptr;  // receives every message of a dialog window
    ZubHeadlessWindowCallback callback = nullptr;
    void* callbackContext = nullptr;
    // Client area, RGB, rows top-down.
    int clientWidth = 0, clientHeight = 0;
    std::vector<uint8_t> pixels;
};

struct WindowSpec {
    const char* windowClass;
    const char* caption;
    uint32_t style;
    int controlId;
    Hwnd parent;
    Hwnd owner;
    int x, y, clientWidth, clientHeight;
    Frame frame;
};

// Null when a child's parent is not a live window.
Hwnd CreateWindowRecord(const WindowSpec& request);
// Destroys the window as the window system does: its owned popups first,
// then WM_DESTROY to the window and after it to its children, then the
// records go with their timers, posted messages and capture. False for an
// unknown window or one already being destroyed.
bool DestroyWindowTree(Hwnd hWnd);

Window* LookUpWindow(Hwnd hWnd);
int CountWindows();
std::vector<Hwnd> AllWindows();  // in order of creation

// The first child with that control id, or null.
Hwnd FindControl(Hwnd parent, int controlId);
bool IsShownOnScreen(const Window& window);  // the window and all its parents
// The value, held within the range of int.
int SaturatedInt(int64_t value);
Point ClientOriginOnScreen(const Window& window);

// Moves and sizes the window rectangle (refused for a side beyond
// kMaxWindowSide; one ending past the coordinates is moved back to end at
// their last); the framebuffer keeps the content that still fits. Sends WM_SIZE when the client size changes, and
// invalidates the window when asked or when it grew.
void SetWindowRect(Hwnd hWnd, int x, int y, int width, int height, bool repaint);
// The window system's ShowWindow: previous visibility. A maximised child
// fills its parent and gets WM_SIZE with SIZE_MAXIMIZED.
bool ShowWindowRecord(Hwnd hWnd, int command);

void InvalidateWindow(Hwnd hWnd);
void ValidateWindow(Hwnd hWnd);

// WM_SIZE types.
inline constexpr uintptr_t kSizeRestored = 0;
inline constexpr uintptr_t kSizeMaximized = 2;

}  // namespace zub::platform::headless

#endif
