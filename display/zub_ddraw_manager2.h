// Drives the display library's presenter: one presenter with one surface,
// reused while requests fit it and made anew when they do not.
#ifndef ZUB_DISPLAY_ZUB_DDRAW_MANAGER2_H
#define ZUB_DISPLAY_ZUB_DDRAW_MANAGER2_H

#include <ZubDDrawV2.h>
#include <platform/types.h>

#include <cstdint>

namespace zub {

// Error codes written to the optional pnError of Draw and Prepare.
enum DDrawError : int32_t {
    kDDrawOk = 0,
    kDDrawBadArguments = 1,
    kDDrawNoPresenter = 2,
    kDDrawAttachFailed = 3,
    kDDrawInitializeFailed = 4,
    kDDrawSurfaceFailed = 5,
    kDDrawPresenterMissing = 6,
    kDDrawUploadFailed = 7,
    kDDrawPresentFailed = 8,
};

// The level code that lets the presenter shrink a W x H source before scaling
// it into a dw x dh destination.
int32_t ReductionLevel(int32_t width, int32_t height, int32_t dw, int32_t dh);

class CZubDDrawManager2 {
public:
    CZubDDrawManager2() = default;
    virtual ~CZubDDrawManager2();
    CZubDDrawManager2(const CZubDDrawManager2&) = delete;
    CZubDDrawManager2& operator=(const CZubDDrawManager2&) = delete;

    // Presents width x height converted pixels into the destination rectangle
    // of the window; true when presented.
    bool Draw(platform::Hwnd window, const uint8_t* pixels, int32_t width, int32_t height, int32_t format,
              const platform::Rect* destination, bool bMode11, int32_t reserved, int32_t* pnError);
    // True when a presenter with a surface that fits exists afterwards.
    bool Prepare(platform::Hwnd window, int32_t width, int32_t height, int32_t format, int32_t* pnError);
    void Close();

    DDrawPresenter* m_pPresenter = nullptr;
    int32_t m_nFormat = 2;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    bool m_bSurface = false;
};

}  // namespace zub

#endif
