// CFishEyeDlg, the viewer window: a child dialog under a host window that
// hands its messages to the ViewerCore it owns and gives the core the window
// to draw into, 30 times a second; it runs the context menu, the alignment
// dialog and Open File itself.
#ifndef ZUB_VIEWER_FISHEYE_DLG_H
#define ZUB_VIEWER_FISHEYE_DLG_H

#include <ZubFisheye.h>
#include <display_library.h>
#include <platform/dialog.h>
#include <zub_ddraw_manager2.h>

#include <cstdint>

#include "viewer_core.h"
#include "viewer_window.h"

namespace zub {

// Identifiers of the viewer's timers.
inline constexpr uintptr_t kFrameTimer = 100;
inline constexpr uintptr_t kPanTimer = 1;
inline constexpr unsigned kTimerPeriodMs = 33;

class CFishEyeDlg : public platform::Dialog, private ViewerWindow {
public:
    explicit CFishEyeDlg(platform::Dialog* parent = nullptr);
    ~CFishEyeDlg() override;

    // The host is done with the viewer: it is told nothing more, and the
    // window goes with any dialog or menu open on it.
    void Close();
    // Frame and circle input from the host (IFishEye). InputFrame may be
    // called from any thread; everything else runs on the window's thread.
    void InputFrame(const uint8_t* pData, int32_t nWidth, int32_t nHeight, int32_t nFormat) {
        m_core.InputFrame(pData, nWidth, nHeight, nFormat);
    }
    void SetAlignInfo(int32_t nKind, const FisheyeAlignInfo* pInfo) { m_core.SetAlignInfo(nKind, pInfo); }
    void SetHost(IFishEyeHost* host) { m_pHost = host; }
    void SetSurfaceMode(bool surface) { m_core.m_bSurfaceMode = surface; }
    void SetRenderer(Renderer renderer) { m_core.SetRenderer(renderer); }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    intptr_t WindowProc(const platform::Message& message) override;

private:
    // The behaviour tests read and set the viewer's inner state through it.
    friend struct ViewerInside;

    // ViewerWindow.
    Size ClientSize() const override;
    int32_t StartPanTimer() override;
    void StopTimer(int32_t id) override;
    void InvalidateAll() override;
    void Maximize() override;
    void Move(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DrawBitmap(const uint8_t* bits, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, int32_t dstWidth,
                    int32_t dstHeight) override;
    bool HasSurfacePath() const override;
    bool DrawSurface(const uint8_t* bgr, Size source, int32_t x, int32_t y, Size destination) override;

    // Sizes the window just made so that its client area is the layouts'
    // extent at the template's own scale for the screen.
    void OpenAtLayoutExtent();

    // The context menu and the commands the window runs itself.
    void BuildOptionMenu(platform::Hmenu popup);
    bool DispatchMenuCommand(int id);
    void OnOpenFile();
    void OnReleaseBuffers();
    void OnImageAlignment();
    void OnOKButton();

    intptr_t OnPaint(const platform::Message& message);
    intptr_t OnSize(const platform::Message& message);
    intptr_t OnClose(const platform::Message& message);
    intptr_t OnDestroy(const platform::Message& message);
    intptr_t OnNcDestroy(const platform::Message& message);
    // What the viewer's end releases, once, at the first of the two messages.
    void EndViewer();
    intptr_t OnFrameTimer(const platform::Message& message);
    intptr_t OnLButtonDown(const platform::Message& message);
    intptr_t OnLButtonUp(const platform::Message& message);
    intptr_t OnMouseMove(const platform::Message& message);
    intptr_t OnMouseWheel(const platform::Message& message);
    intptr_t OnRButtonDown(const platform::Message& message);
    // The mode and window commands, run by the core.
    void OnFillWindow() { m_core.SetFillWindow(!m_core.m_state.fillWindow); }
    void OnModeM1() { m_core.EnterMode(Mode::kM1); }
    void OnModeM2() { m_core.EnterMode(Mode::kM2); }
    void OnModeM3() { m_core.EnterMode(Mode::kM3); }
    void OnFullScreen() { m_core.OnFullScreen(); }
    void OnAutoPanOn() { m_core.OnAutoPanOn(); }
    void OnAutoPanOff() { m_core.OnAutoPanOff(); }
    void OnResetView() { m_core.OnResetView(); }

    ViewerCore m_core{*this};
    platform::Hmodule m_hDisplayLib = nullptr;
    platform::Hdrawdib m_hDrawDib = nullptr;
    IFishEyeHost* m_pHost = nullptr;
    FisheyeAlignInfo m_alignInfo = {};
    CZubDDrawManager2 m_ddraw;
    ColorConverterHandle m_pColor;
    platform::Control m_btnOK;
    // The converted copy of the image being drawn on the surface path, kept
    // between draws so that the frame path does not allocate.
    ByteBuffer m_convertScratch;
    // Destination rectangle of the surface path (*g_prcDraw).
    platform::Rect m_rcDraw = {0, 0, 0, 0};
    // The dialog or the popup menu a handler of the viewer runs, which the
    // end of the window ends as if the user cancelled it.
    platform::Dialog* m_pAlignDialog = nullptr;
    bool m_bMenuOpen = false;
    // The window is gone: handlers still on the stack return at once.
    bool m_bClosed = false;
};

}  // namespace zub

#endif
