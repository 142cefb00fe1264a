/*
 * Runs the main window and feeds the fisheye component. Open creates the window, then the
 * component and its viewer, and starts a timer; each tick passes one frame from the source to the
 * component, and the first frame also settles the alignment circle. Window messages reach the
 * object through the pointer kept in the window's user data, while the component calls back
 * through GetContextMenu and Notify. Close undoes the component's part and may run from WM_DESTROY
 * or the destructor, whichever comes first.
 */
#include "host_app.h"

#include "align_store.h"
#include "circle_search.h"

namespace zub::host {

namespace {

constexpr const char* kClassName = "ZubFisheyeHost";
constexpr UINT_PTR kFrameTimer = 1;
// About 30 frames a second.
constexpr UINT kFramePeriodMs = 33;
constexpr UINT kIdExit = 100;
constexpr UINT kIdSurfaceDrawing = 200;

// "File" > "Exit", "View" > "Surface drawing".
void AppendHostEntries(HMENU file, HMENU view) {
    ::AppendMenuA(file, MF_STRING, kIdExit, "Exit");
    ::AppendMenuA(view, MF_STRING, kIdSurfaceDrawing, "Surface drawing");
}

HMENU MakeMenuBar() {
    const HMENU bar = ::CreateMenu(), file = ::CreatePopupMenu(), view = ::CreatePopupMenu();
    AppendHostEntries(file, view);
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "View");
    return bar;
}

// The same entries as a popup with two submenus, which the component extends
// by its "Fisheye Option" for as long as its menu is shown.
HMENU MakeContextMenu() {
    // These are menus of their own, since a popup belongs to the menu it is appended to; the
    // shared command ids let OnCommand serve both sets.
    const HMENU popup = ::CreatePopupMenu(), file = ::CreatePopupMenu(), view = ::CreatePopupMenu();
    AppendHostEntries(file, view);
    ::AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    ::AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "View");
    return popup;
}

}  // namespace

HostApp::HostApp(std::unique_ptr<FrameSource> source, std::string alignPath)
    : m_source(std::move(source)), m_alignPath(std::move(alignPath)), m_contextMenu(MakeContextMenu()) {}

// Close comes first so that the component is released while m_library, destroyed after this body,
// still has the DLL loaded.
HostApp::~HostApp() {
    Close();
    // WM_NCDESTROY clears m_hWnd, so a window the user has already closed is not destroyed again.
    // The menu bar goes with its window, but the context menu is attached to none and has to be
    // destroyed separately.
    if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
    ::DestroyMenu(m_contextMenu);
}

bool HostApp::Open(int showCommand, std::string& error) {
    if (!m_library.Loaded()) {
        error = "ZubFisheye.dll was not found beside the program in " + ProgramFolder();
        return false;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostApp::Procedure;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc);
    // The viewer's layouts are drawn for 650 x 530; a client of 1.2 times that
    // shows every view in its own proportions and fits a 768-row screen.
    RECT frame{0, 0, 780, 636};
    ::AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    // AdjustWindowRect moves left and top below zero, so the outer size is the difference of the
    // edges. Passing `this` lets Procedure tie the window to the object before this call returns.
    m_hWnd = ::CreateWindowExA(0, kClassName, "ZubFisheye demo host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                               nullptr, MakeMenuBar(), wc.hInstance, this);
    if (m_hWnd == nullptr) {
        error = "the main window could not be created";
        return false;
    }
    m_fisheye = m_library.create();
    m_viewer = m_fisheye != nullptr ? m_fisheye->CreateWnd(0, m_hWnd) : nullptr;
    if (m_viewer == nullptr) {
        error = "the component could not open its viewer";
        return false;
    }
    m_fisheye->SetHost(this);
    // Any WM_SIZE that came before m_fisheye was set did nothing, so the viewer gets its first
    // size here, before the window is shown.
    FitViewer();
    ::ShowWindow(m_hWnd, showCommand);
    ::UpdateWindow(m_hWnd);
    ::SetTimer(m_hWnd, kFrameTimer, kFramePeriodMs, nullptr);
    return true;
}

void HostApp::Close() {
    // A null m_fisheye means nothing was created or it is already closed, which makes repeated
    // calls harmless.
    if (m_fisheye == nullptr) return;
    ::KillTimer(m_hWnd, kFrameTimer);
    // The viewer is closed while the component still exists; after the release the pointer must
    // not be used.
    m_fisheye->DestroyWnd(0);
    m_library.release(m_fisheye);
    m_fisheye = nullptr;
    m_viewer = nullptr;
}

// Hands out the same menu each time and keeps ownership of it, with the main window as the target.
ZF_HMENU FISHEYE_HOSTCALL HostApp::GetContextMenu(bool, ZF_HWND* phTarget) {
    *phTarget = m_hWnd;
    return m_contextMenu;
}

// Only an alignment record of exactly the expected size is stored, under the source's name, where
// OnFrameTimer looks for it in a later run; other notifications are ignored.
int32_t FISHEYE_HOSTCALL HostApp::Notify(int32_t, int32_t nKind, int32_t nLength, const FisheyeAlignInfo* pInfo) {
    if (nKind == FISHEYE_KIND_ALIGNINFO && nLength == sizeof(FisheyeAlignInfo) && pInfo != nullptr)
        SaveAlignRecord(m_alignPath, m_source->Name(), *pInfo);
    return 0;
}

void HostApp::OnFrameTimer() {
    // A failed read leaves m_firstFrameDone unset, so the circle is still looked for when a later
    // tick brings a frame.
    if (m_fisheye == nullptr || !m_source->Next(m_frame)) return;
    m_fisheye->InputFrame(0, m_frame.data(), m_source->Width(), m_source->Height(), FISHEYE_FORMAT_BGR24);
    if (m_firstFrameDone) return;
    // Set before the search and whatever its outcome: a source without a circle is not searched
    // again on every tick.
    m_firstFrameDone = true;
    // The circle of this source's last alignment, else the one the source
    // knows, else the one found in the first frame.
    std::optional<FisheyeAlignInfo> circle = LoadAlignRecord(m_alignPath, m_source->Name());
    if (!circle) circle = m_source->KnownCircle();
    // The costliest choice comes last, as it examines the whole picture.
    if (!circle) circle = FindCircle(m_frame, m_source->Width(), m_source->Height());
    if (circle) m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof *circle, &*circle);
}

void HostApp::SetSurfaceDrawing(bool on) {
    // The state is what the component returns, not what was asked for, and both menus are then
    // marked from it.
    m_surface = m_fisheye != nullptr && m_fisheye->SetDDrawMode(0, on);
    const UINT check = m_surface ? MF_CHECKED : MF_UNCHECKED;
    ::CheckMenuItem(::GetMenu(m_hWnd), kIdSurfaceDrawing, MF_BYCOMMAND | check);
    ::CheckMenuItem(m_contextMenu, kIdSurfaceDrawing, MF_BYCOMMAND | check);
}

void HostApp::OnCommand(UINT id) {
    switch (id) {
        // Leads to WM_DESTROY, where the component is closed and the message loop told to quit.
        case kIdExit: ::DestroyWindow(m_hWnd); break;
        case kIdSurfaceDrawing: SetSurfaceDrawing(!m_surface); break;
        default: break;  // 0: the viewer's menu was dismissed
    }
}

void HostApp::FitViewer() {
    if (m_fisheye == nullptr) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_fisheye->MoveWnd(0, &client);
}

LRESULT CALLBACK HostApp::Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // CreateWindowExA has not returned yet, so m_hWnd is set here for the messages Handle gets
    // during creation. Messages that arrive even before this one find no pointer and take the
    // default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<HostApp*>(create->lpCreateParams)->m_hWnd = hWnd;
    }
    auto* self = reinterpret_cast<HostApp*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    return self != nullptr ? self->Handle(message, wParam, lParam) : ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT HostApp::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: FitViewer(); return 0;
        case WM_TIMER:
            if (wParam == kFrameTimer) OnFrameTimer();
            return 0;
        case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
        case WM_DESTROY:
            // A window gets WM_DESTROY before its child windows are destroyed, so the component
            // can still close its viewer in order.
            Close();
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
            m_hWnd = nullptr;
            break;
        default: break;
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

}  // namespace zub::host
