#include "zub_ifisheye.h"

#include <display_library.h>
#include <fisheye_dlg.h>
#include <host_handles.h>

#include <cstddef>
#include <exception>

namespace zub {

namespace {

// The bytes of a record that are read: up to the reserved tail.
constexpr int32_t kAlignInfoReadBytes = offsetof(FisheyeAlignInfo, byReserved);

// The host's callers are C: no exception may unwind into them. An operation
// that fails so leaves the viewer as the failure left it.
template <class Operation>
void WithoutExceptions(Operation operation) noexcept {
    try {
        operation();
    } catch (const std::exception&) {
    }
}

}  // namespace

ZubIFishEye::ZubIFishEye() = default;

ZubIFishEye::~ZubIFishEye() { DestroyWnd(0); }

ZF_HWND ZubIFishEye::CreateWnd(int32_t, ZF_HWND hParent) {
    if (!hParent) return nullptr;
    DestroyWnd(0);
    // No exception may unwind into the host.
    try {
        auto viewer = std::make_unique<CFishEyeDlg>();
        {
            const std::lock_guard<std::mutex> hold(m_viewerLock);
            m_pDlg = std::move(viewer);
        }
        // Without a window the viewer object stays until DestroyWnd, but no viewer lives.
        if (!m_pDlg->Create(FromHost(hParent))) return nullptr;
    } catch (const std::exception&) {
        DetachViewer();
        return nullptr;
    }
    // What the host set before there was a viewer holds for this one.
    m_pDlg->SetHost(m_pHost);
    m_pDlg->SetSurfaceMode(m_bSurfaceMode);
    if (m_renderer) m_pDlg->SetRenderer(*m_renderer);
    m_pDlg->ShowWindow(platform::kSwShow);
    return ToHost(m_pDlg->GetSafeHwnd());
}

void ZubIFishEye::DestroyWnd(int32_t) {
    if (!m_pDlg) return;
    // The host may call this from inside a dialog or menu that a handler of
    // the viewer runs: the window goes now, the object once that handler has
    // returned.
    CFishEyeDlg* viewer = DetachViewer().release();
    viewer->Close();
    viewer->DeleteWhenIdle();
}

std::unique_ptr<CFishEyeDlg> ZubIFishEye::DetachViewer() {
    // A frame being copied in on another thread finishes first.
    const std::lock_guard<std::mutex> hold(m_viewerLock);
    return std::move(m_pDlg);
}

bool ZubIFishEye::SetHost(IFishEyeHost* pHost) {
    m_pHost = pHost;
    if (m_pDlg) m_pDlg->SetHost(pHost);
    return true;
}

void ZubIFishEye::MoveWnd(int32_t, const ZF_RECT* pRect) {
    if (!m_pDlg || !pRect) return;
    const int64_t width = int64_t{pRect->right} - pRect->left, height = int64_t{pRect->bottom} - pRect->top;
    // A size beyond 32 bits is no window size.
    if (width != static_cast<int32_t>(width) || height != static_cast<int32_t>(height)) return;
    WithoutExceptions([&] {
        m_pDlg->MoveWindow(pRect->left, pRect->top, static_cast<int32_t>(width), static_cast<int32_t>(height), true);
    });
}

void ZubIFishEye::InputFrame(int32_t, const uint8_t* pData, int32_t nWidth, int32_t nHeight, int32_t nFormat) {
    const std::lock_guard<std::mutex> hold(m_viewerLock);
    if (m_pDlg) WithoutExceptions([&] { m_pDlg->InputFrame(pData, nWidth, nHeight, nFormat); });
}

void ZubIFishEye::SetAlignInfo(int32_t, int32_t nKind, int32_t nLength, const FisheyeAlignInfo* pInfo) {
    // A shorter record does not hold the circle.
    if (nLength < kAlignInfoReadBytes) return;
    if (m_pDlg) WithoutExceptions([&] { m_pDlg->SetAlignInfo(nKind, pInfo); });
}

void ZubIFishEye::SetRenderer(Renderer renderer) {
    m_renderer = renderer;
    if (m_pDlg) m_pDlg->SetRenderer(renderer);
}

bool ZubIFishEye::SetDDrawMode(int32_t, int32_t bEnable) {
    // Without the display library the bitmap path stays.
    const bool enable = bEnable != 0 && DisplayLibrary::Instance().HasSurfacePath();
    m_bSurfaceMode = enable;
    if (m_pDlg) m_pDlg->SetSurfaceMode(enable);
    return enable;
}

}  // namespace zub
