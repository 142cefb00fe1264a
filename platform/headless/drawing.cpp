// Drawing contexts, single pixels and invalidation.
#include "drawing.h"

#include <platform/graphics.h>

#include "handles.h"

namespace zub::platform {

using namespace headless;

namespace {

struct Context {
    Hwnd hWnd;
};

HandleTable<Hdc, Context>& Contexts() {
    static HandleTable<Hdc, Context> table;
    return table;
}

// An unknown window gets a null context, which WindowOfContext answers with null, so SetPixel does
// nothing with it.
Hdc OpenContext(Hwnd hWnd) {
    return LookUpWindow(hWnd) ? Contexts().Add(std::make_unique<Context>(Context{hWnd})) : nullptr;
}

}  // namespace

namespace headless {

// The context stores only the window's handle and looks it up on each call, so a context that
// outlives its window yields null instead of a dangling pointer.
Window* WindowOfContext(Hdc hdc) {
    const Context* context = hdc ? Contexts().Find(hdc) : nullptr;
    return context ? LookUpWindow(context->hWnd) : nullptr;
}

}  // namespace headless

WindowDC::WindowDC(Hwnd hWnd) : m_hWnd(hWnd), m_hdc(OpenContext(hWnd)) {}

WindowDC::~WindowDC() { Contexts().Remove(m_hdc); }

// Beginning to paint validates the window, as it does on the window system.
PaintDC::PaintDC(Hwnd hWnd) : m_hWnd(hWnd), m_hdc(OpenContext(hWnd)), m_state(nullptr) { ValidateWindow(hWnd); }

PaintDC::~PaintDC() { Contexts().Remove(m_hdc); }

void SetPixel(Hdc hdc, int x, int y, uint32_t colour) {
    Window* w = WindowOfContext(hdc);
    if (!w || x < 0 || y < 0 || x >= w->clientWidth || y >= w->clientHeight) return;
    // Rows are packed without padding: in a client area 10 wide, the pixel at 2, 1 starts at byte
    // (1 * 10 + 2) * 3 = 36.
    uint8_t* pixel = &w->pixels[(static_cast<size_t>(y) * w->clientWidth + x) * 3];
    // The lowest byte of the colour is stored first, so 0x0000FF sets pixel[0] to 255.
    pixel[0] = static_cast<uint8_t>(colour);
    pixel[1] = static_cast<uint8_t>(colour >> 8);
    pixel[2] = static_cast<uint8_t>(colour >> 16);
}

void InvalidateAllWindows() {
    for (Hwnd hWnd : AllWindows()) InvalidateWindow(hWnd);
}

}  // namespace zub::platform
