// Cursors: loaded from files or standard, installed per window class. Every
// window of a class shows the class's cursor, as on the window system, where
// all dialogs share one class.
#include "cursors.h"

#include <platform/system.h>

#include <utility>
#include <sys/stat.h>

#include <map>

#include "handles.h"
#include "windows.h"

namespace zub::platform {

using namespace headless;

namespace {

struct Cursor {
    std::string name;
};

HandleTable<Hcursor, Cursor>& Cursors() {
    static HandleTable<Hcursor, Cursor> table;
    return table;
}

// One cursor per name, made on first use.
Hcursor CursorNamed(const std::string& name) {
    static std::map<std::string, Hcursor> byName;
    const auto it = byName.find(name);
    if (it != byName.end()) return it->second;
    const Hcursor cursor = Cursors().Add(std::make_unique<Cursor>(Cursor{name}));
    byName.emplace(name, cursor);
    return cursor;
}

std::map<std::string, Hcursor>& ClassCursors() {
    static std::map<std::string, Hcursor> cursors;
    return cursors;
}

}  // namespace

namespace headless {

std::string ClassCursorName(Hwnd hWnd) {
    const Window* w = LookUpWindow(hWnd);
    if (!w) return "";
    const auto it = ClassCursors().find(w->windowClass);
    if (it == ClassCursors().end() || !it->second) return "arrow";
    const Cursor* cursor = Cursors().Find(it->second);
    return cursor ? cursor->name : "";
}

}  // namespace headless

Hcursor LoadCursorFromFile(const char* path) {
    struct stat info {};
    if (!path || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    return CursorNamed(path);
}

Hcursor LoadStandardCursor(StandardCursor which) {
    switch (which) {
        case StandardCursor::Arrow: return CursorNamed("arrow");
        case StandardCursor::Move: return CursorNamed("move");
        case StandardCursor::SizeHorizontal: return CursorNamed("size-horizontal");
        case StandardCursor::SizeVertical: return CursorNamed("size-vertical");
    }
    return nullptr;
}

Hcursor SetClassCursor(Hwnd hWnd, Hcursor cursor) {
    const Window* w = LookUpWindow(hWnd);
    if (!w) return nullptr;
    return std::exchange(ClassCursors()[w->windowClass], cursor);
}

// Cursors here are names, kept for the process.
void DestroyCursor(Hcursor) {}

}  // namespace zub::platform
