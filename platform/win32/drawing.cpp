// Device contexts, pixels and DrawDib on GDI and the video library.
#include <platform/graphics.h>
#include <vfw.h>
#include <windows.h>

#include "handles.h"

namespace zub::platform {

// Wraps GDI and DrawDib behind the framework's opaque handles. WindowDC and PaintDC obtain a
// context when constructed and give it back when destroyed, so the value from Get() must not
// outlive its object. The size check here backs DrawDibDraw, which hands the caller's header to
// the system through a pointer cast.
static_assert(sizeof(BitmapInfoHeader) == sizeof(BITMAPINFOHEADER), "same header as the system's");

using win32::FromDrawDib;
using win32::FromWin;
using win32::ToDrawDib;
using win32::ToWin;

WindowDC::WindowDC(Hwnd hWnd) : m_hWnd(hWnd), m_hdc(FromWin(::GetDC(hWnd))) {}

WindowDC::~WindowDC() {
    if (m_hdc != nullptr) ::ReleaseDC(m_hWnd, ToWin(m_hdc));
}

// BeginPaint runs in the body because m_state is initialised after m_hdc and must exist first.
PaintDC::PaintDC(Hwnd hWnd) : m_hWnd(hWnd), m_hdc(nullptr), m_state(new PAINTSTRUCT{}) {
    m_hdc = FromWin(::BeginPaint(hWnd, static_cast<PAINTSTRUCT*>(m_state)));
}

PaintDC::~PaintDC() {
    PAINTSTRUCT* paint = static_cast<PAINTSTRUCT*>(m_state);
    // EndPaint reads the record that BeginPaint filled, so the record is freed only afterwards.
    if (m_hdc != nullptr) ::EndPaint(m_hWnd, paint);
    delete paint;
}

void SetPixel(Hdc hdc, int x, int y, uint32_t colour) { ::SetPixel(ToWin(hdc), x, y, colour); }

void InvalidateAllWindows() { ::InvalidateRect(nullptr, nullptr, FALSE); }

Hdrawdib DrawDibOpen() { return FromDrawDib(::DrawDibOpen()); }

bool DrawDibDraw(Hdrawdib hdd, Hdc hdc, int xDst, int yDst, int dxDst, int dyDst, const BitmapInfoHeader* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, unsigned flags) {
    // The system's prototype is not const-correct; it only reads the header and bits.
    BITMAPINFOHEADER* systemHeader = reinterpret_cast<BITMAPINFOHEADER*>(const_cast<BitmapInfoHeader*>(header));
    // Shrinking keeps whole source pixels instead of merging them.
    const int previousMode = ::SetStretchBltMode(ToWin(hdc), COLORONCOLOR);
    const bool drawn = ::DrawDibDraw(ToDrawDib(hdd), ToWin(hdc), xDst, yDst, dxDst, dyDst, systemHeader,
                                     const_cast<void*>(bits), xSrc, ySrc, dxSrc, dySrc, flags) != FALSE;
    // Zero means the mode was never changed; otherwise the context gets back the mode it came
    // with.
    if (previousMode != 0) ::SetStretchBltMode(ToWin(hdc), previousMode);
    return drawn;
}

bool DrawDibClose(Hdrawdib hdd) { return ::DrawDibClose(ToDrawDib(hdd)) != FALSE; }

}  // namespace zub::platform
