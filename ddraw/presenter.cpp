/*
 * Keeps one RGB surface in memory and draws it into the attached window. The calls build on each
 * other: a window must be attached before initializing, a surface needs an initialized presenter,
 * an upload fills the surface with a reduced copy of the frame, and presenting stretches that copy
 * into the window. A call made out of order returns a negative status and leaves the earlier state
 * as it was. Successful steps also record their figures in the shared statistics.
 */
#include "presenter.h"

#include "frame_reduction.h"
#include "test_hooks.h"
#include "window_output.h"

#include <new>

namespace zub::ddraw {

namespace {

// Statuses.
constexpr int32_t kOk = 0;
// Failures are negative because callers test the result with < 0.
constexpr int32_t kInjectedFailure = -1;
constexpr int32_t kWrongState = -2;
constexpr int32_t kBadArgument = -3;
constexpr int32_t kOutOfMemory = -4;
constexpr int32_t kWindowFailed = -5;

// Surfaces stay well below 2^31 bytes.
constexpr int32_t kMaxSurfaceSide = 16384;

bool SameRect(const ZB_RECT& a, const ZB_RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Answers 1 or 0 instead of a status, so the caller compares with 0 here. A refused handle leaves
// the window attached before in place.
int32_t ZUBDDRAW_API ZubDDrawPresenter::AttachWindow(ZB_HWND window) {
    if (ShouldFail(kZubDDrawFailAttachWindow) || !window || !IsLiveWindow(window)) return 0;
    m_window = window;
    return 1;
}

int32_t ZUBDDRAW_API ZubDDrawPresenter::Initialize() {
    if (ShouldFail(kZubDDrawFailInitialize)) return kInjectedFailure;
    if (!m_window) return kWrongState;
    m_initialized = true;
    return kOk;
}

int32_t ZUBDDRAW_API ZubDDrawPresenter::IsInitialized(int32_t) { return m_initialized ? 1 : 0; }

// Works in any state and drops the surface and upload too. The attached window is kept, so
// Initialize can follow without another AttachWindow.
int32_t ZUBDDRAW_API ZubDDrawPresenter::Shutdown() {
    ++Stats().shutdownCalls;
    m_surface = {};
    m_hasSurface = m_hasUpload = m_initialized = false;
    return kOk;
}

int32_t ZUBDDRAW_API ZubDDrawPresenter::CreateSurface(int32_t format, int32_t width, int32_t height, int32_t) {
    if (ShouldFail(kZubDDrawFailCreateSurface)) return kInjectedFailure;
    if (!m_initialized) return kWrongState;
    if (format != kZubSurfaceRgb24 || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide) {
        return kBadArgument;
    }
    // Built aside and moved in only once its memory is there, so running out of memory leaves the
    // previous surface and upload usable.
    Surface surface{width, height, {}};
    try {
        // The product is taken in size_t; the largest surface, 16384 x 16384, needs 805306368
        // bytes.
        surface.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    m_surface = std::move(surface);
    m_hasSurface = true;
    // The new pixels hold no frame yet, so Present is refused until the next upload.
    m_hasUpload = false;
    ZubDDrawStats& s = Stats();
    ++s.surfacesCreated;
    s.surfaceFormat = format;
    s.surfaceWidth = width;
    s.surfaceHeight = height;
    return kOk;
}

int32_t ZUBDDRAW_API ZubDDrawPresenter::DestroySurface(int32_t) {
    ++Stats().destroySurfaceCalls;
    if (!m_hasSurface) return kWrongState;
    m_surface = {};
    m_hasSurface = m_hasUpload = false;
    return kOk;
}

int32_t ZUBDDRAW_API ZubDDrawPresenter::UploadFrame(ZB_HWND window, const uint8_t* pixels, int32_t level, int32_t mode,
                                                    const ZB_RECT* source, int32_t) {
    if (ShouldFail(kZubDDrawFailUploadFrame)) return kInjectedFailure;
    if (!m_hasSurface || window != m_window) return kWrongState;
    const std::optional<Reduction> reduction = ReductionOfLevel(level);
    if (!pixels || !source || !reduction || (mode != kZubUploadMode10 && mode != kZubUploadMode11)) {
        return kBadArgument;
    }
    const ZB_RECT& r = *source;
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top) return kBadArgument;
    // Whole blocks only: a source 1921 wide reduced by 2 columns gives 960, and the odd last
    // column adds no output pixel.
    const int32_t width = (r.right - r.left) / reduction->columns;
    const int32_t height = (r.bottom - r.top) / reduction->rows;
    // The reduced size has to fit the surface, not the source size, so a frame larger than the
    // surface passes if its reduction is small enough. A source smaller than one block gives 0 and
    // is refused.
    if (width == 0 || height == 0 || width > m_surface.width || height > m_surface.height) return kBadArgument;

    // Rows are taken to be as long as the rectangle's right edge, so that edge must be the end of
    // the frame's rows. The 64-bit type keeps the offset of the first pixel from overflowing.
    const int64_t stride = static_cast<int64_t>(r.right) * 3;
    ReduceFrame(pixels + r.top * stride + static_cast<int64_t>(r.left) * 3, stride, r.right - r.left,
                r.bottom - r.top, *reduction, m_surface.pixels.data());
    // Present reads the surface as rows of this reduced width, not of the surface's own width.
    m_upload = {r, width, height, mode};
    m_hasUpload = true;
    ZubDDrawStats& s = Stats();
    ++s.uploadCalls;
    s.uploadLevel = level;
    s.uploadMode = mode;
    s.uploadedWidth = width;
    s.uploadedHeight = height;
    return kOk;
}

int32_t ZUBDDRAW_API ZubDDrawPresenter::Present(ZB_HWND window, const ZB_RECT* source, const ZB_RECT* destination,
                                                int32_t) {
    if (ShouldFail(kZubDDrawFailPresent)) return kInjectedFailure;
    if (!m_hasUpload || window != m_window) return kWrongState;
    // The source must be the very rectangle last uploaded; it only confirms which frame is meant,
    // as the pixels come from the surface.
    if (!source || !destination || !SameRect(*source, m_upload.source)) return kBadArgument;
    if (destination->right <= destination->left || destination->bottom <= destination->top) return kBadArgument;
    if (!StretchToWindow(window, *destination, m_surface.pixels.data(), m_upload.width, m_upload.height)) {
        return kWindowFailed;
    }
    ZubDDrawStats& s = Stats();
    ++s.presentCalls;
    s.presentDestination = *destination;
    return kOk;
}

}  // namespace zub::ddraw
