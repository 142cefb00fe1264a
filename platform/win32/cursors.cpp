// Cursors from files and the system's standard shapes, installed per window class.
#include <platform/system.h>
#include <windows.h>

#include "handles.h"

namespace zub::platform {

using win32::FromWin;
using win32::ToWin;

// Forwards cursor work to USER, converting handles on the way in and out. No state is kept here,
// so a caller that wants the old shape back must hold on to what SetClassCursor returns.
Hcursor LoadCursorFromFile(const char* path) { return FromWin(::LoadCursorFromFileA(path)); }

Hcursor LoadStandardCursor(StandardCursor which) {
    LPCSTR id = IDC_ARROW;
    switch (which) {
        case StandardCursor::Arrow: id = IDC_ARROW; break;
        case StandardCursor::Move: id = IDC_SIZEALL; break;
        case StandardCursor::SizeHorizontal: id = IDC_SIZEWE; break;
        case StandardCursor::SizeVertical: id = IDC_SIZENS; break;
    }
    return FromWin(::LoadCursorA(nullptr, id));
}

// The change reaches every window of the class, not just hWnd.
Hcursor SetClassCursor(Hwnd hWnd, Hcursor cursor) {
    return FromWin(reinterpret_cast<HCURSOR>(
        ::SetClassLongPtrA(hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(ToWin(cursor)))));
}

void DestroyCursor(Hcursor cursor) {
    if (cursor) ::DestroyCursor(ToWin(cursor));
}

}  // namespace zub::platform
