// The remaining services of the window system: messages to other windows, the
// pointer, cursors, the open-file dialog and the module loader.
#ifndef ZUB_PLATFORM_SYSTEM_H
#define ZUB_PLATFORM_SYSTEM_H

#include <platform/types.h>

#include <cstdint>
#include <string>

namespace zub::platform {

bool PostMessage(Hwnd hWnd, unsigned message, uintptr_t wParam, intptr_t lParam);
bool MoveWindow(Hwnd hWnd, int x, int y, int width, int height, bool repaint);
bool IsWindow(Hwnd hWnd);

// Pointer position in screen coordinates.
Point GetCursorPos();

enum class StandardCursor { Arrow, Move, SizeHorizontal, SizeVertical };
// Null when the file cannot be loaded.
Hcursor LoadCursorFromFile(const char* path);
Hcursor LoadStandardCursor(StandardCursor which);
// Installs the cursor as the pointer shape of the window's class; returns the
// one it replaces (null: the system's default).
Hcursor SetClassCursor(Hwnd hWnd, Hcursor cursor);
// Frees a cursor loaded from a file (the standard cursors are shared and stay).
void DestroyCursor(Hcursor cursor);

struct OpenFileRequest {
    const char* filter;         // "Name|pattern|...||"
    const char* defaultExtension;
    const char* initialName;
    bool hideReadOnly;
};
// Shows the modal open-file dialog; true and the chosen path when the user
// chose a file.
bool GetOpenFileName(Hwnd owner, const OpenFileRequest& request, std::string* path);

// Loads a module that lies beside this component, by its file name (e.g.
// "ZubDDrawV2.dll"); null when it is missing. Never searches other folders.
Hmodule LoadModuleBesideComponent(const char* fileName);
void* GetProcAddress(Hmodule module, const char* name);

}  // namespace zub::platform

#endif
