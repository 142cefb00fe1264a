/*
 * Draws frames through a presenter from the display library, which it creates, keeps and releases.
 * Draw first has Prepare find or build a presenter with a fitting surface, then picks a reduction
 * level, uploads the frame and presents it. Prepare keeps the current presenter while the size and
 * format suit, and otherwise closes it and starts anew. Each failing step writes its own code to
 * the optional error pointer.
 */
#include "zub_ddraw_manager2.h"

#include "display_library.h"

namespace zub {

namespace {

void SetError(int32_t* pnError, int32_t code) {
    if (pnError) *pnError = code;
}

// The window framework's handle and the display library's name one window.
ZB_HWND ToDisplay(platform::Hwnd window) { return reinterpret_cast<ZB_HWND>(window); }

}  // namespace

// Compares the destination with halves, quarters, eighths and sixteenths of the source; the width
// picks the line and the height one of its two codes. For 1920 x 1080 into 800 x 600, 800 is not
// above 960 but is above 480, and 600 is above 540, so the code is 3. At a sixteenth of the width
// or less the height is not looked at and the code is 0.
int32_t ReductionLevel(int32_t width, int32_t height, int32_t dw, int32_t dh) {
    if (dw > width / 2) return dh > height / 2 ? 0 : 5;
    if (dw > width / 4) return dh > height / 2 ? 3 : 1;
    if (dw > width / 8) return dh > height / 4 ? 4 : 2;
    if (dw > width / 16) return dh > height / 8 ? 7 : 6;
    return 0;
}

CZubDDrawManager2::~CZubDDrawManager2() { Close(); }

bool CZubDDrawManager2::Draw(platform::Hwnd window, const uint8_t* pixels, int32_t width, int32_t height,
                             int32_t format, const platform::Rect* destination, bool bMode11, int32_t /*reserved*/,
                             int32_t* pnError) {
    SetError(pnError, kDDrawOk);
    if (!pixels || width <= 0 || height <= 0 || !destination) {
        SetError(pnError, kDDrawBadArguments);
        return false;
    }
    if (!Prepare(window, width, height, format, pnError)) return false;
    if (!m_pPresenter) {
        SetError(pnError, kDDrawPresenterMissing);
        return true;
    }
    // Both calls get this same whole-frame rectangle, since the presenter refuses to present a
    // source other than the one uploaded.
    const ZB_RECT source = {0, 0, width, height};
    const ZB_RECT target = {destination->left, destination->top, destination->right, destination->bottom};
    const int32_t level = ReductionLevel(width, height, target.right - target.left, target.bottom - target.top);
    if (m_pPresenter->UploadFrame(ToDisplay(window), pixels, level, bMode11 ? 11 : 10, &source, 1) < 0) {
        SetError(pnError, kDDrawUploadFailed);
        return false;
    }
    if (m_pPresenter->Present(ToDisplay(window), &source, &target, 1) < 0) {
        SetError(pnError, kDDrawPresentFailed);
        return false;
    }
    return true;
}

bool CZubDDrawManager2::Prepare(platform::Hwnd window, int32_t width, int32_t height, int32_t format,
                                int32_t* pnError) {
    SetError(pnError, kDDrawOk);
    // The surface may be larger than the frame: one made for 1920 x 1080 also serves 1280 x 720. A
    // frame exceeding it in either direction needs a new one.
    if (m_pPresenter && width <= m_nWidth && height <= m_nHeight && format == m_nFormat) return true;
    Close();
    // Back to the empty state, so a failure below leaves no size or format of the closed surface
    // behind.
    m_nFormat = 2;
    m_nWidth = 0;
    m_nHeight = 0;
    m_bSurface = false;
    // Multiplied in 64 bits so that a large size cannot wrap round to 0.
    if (static_cast<int64_t>(width) * height == 0) {
        SetError(pnError, kDDrawBadArguments);
        return false;
    }
    const DisplayLibrary& lib = DisplayLibrary::Instance();
    m_pPresenter = lib.createPresenter ? lib.createPresenter(kZubDDrawPresenterKind) : nullptr;
    if (!m_pPresenter) {
        SetError(pnError, kDDrawNoPresenter);
        return false;
    }
    // Releases the half-built presenter, so a failed Prepare leaves m_pPresenter null and the next
    // call starts from the beginning.
    const auto fail = [&](int32_t code) {
        Close();
        SetError(pnError, code);
        return false;
    };
    if (m_pPresenter->AttachWindow(ToDisplay(window)) == 0) return fail(kDDrawAttachFailed);
    if (m_pPresenter->Initialize() < 0) return fail(kDDrawInitializeFailed);
    if (m_pPresenter->CreateSurface(format, width, height, 0) < 0) return fail(kDDrawSurfaceFailed);
    // Recorded only after the surface exists, because the reuse test above and Close rely on these
    // fields.
    m_nFormat = format;
    m_nWidth = width;
    m_nHeight = height;
    m_bSurface = true;
    return true;
}

// Undoes only the steps that succeeded, in reverse order: surface, initialization, presenter.
// After a failed AttachWindow, for example, only the release runs. Does nothing without a
// presenter, so repeated calls and the destructor are covered.
void CZubDDrawManager2::Close() {
    if (!m_pPresenter) return;
    if (m_pPresenter->IsInitialized(1) != 0) {
        if (m_bSurface) {
            m_pPresenter->DestroySurface(1);
            m_bSurface = false;
        }
        m_pPresenter->Shutdown();
    }
    // The library is loaded whenever a presenter exists.
    DisplayLibrary::Instance().releasePresenter(m_pPresenter, kZubDDrawPresenterKind);
    m_pPresenter = nullptr;
}

}  // namespace zub
