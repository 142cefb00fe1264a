// ZubIFishEye, the one implementation of IFishEye: it owns the viewer.
#ifndef ZUB_COMPONENT_ZUB_IFISHEYE_H
#define ZUB_COMPONENT_ZUB_IFISHEYE_H

#include <ZubFisheye.h>
#include <renderer.h>

#include <memory>
#include <mutex>
#include <optional>

namespace zub {

class CFishEyeDlg;

class ZubIFishEye final : public IFishEye {
public:
    ZubIFishEye();
    ~ZubIFishEye();

    ZF_HWND FISHEYE_API CreateWnd(int32_t nReserved, ZF_HWND hParent) override;
    void FISHEYE_API DestroyWnd(int32_t nReserved) override;
    bool FISHEYE_API SetHost(IFishEyeHost* pHost) override;
    void FISHEYE_API MoveWnd(int32_t nReserved, const ZF_RECT* pRect) override;
    void FISHEYE_API InputFrame(int32_t nReserved, const uint8_t* pData, int32_t nWidth, int32_t nHeight,
                                int32_t nFormat) override;
    void FISHEYE_API SetAlignInfo(int32_t nReserved, int32_t nKind, int32_t nLength,
                                  const FisheyeAlignInfo* pInfo) override;
    bool FISHEYE_API SetDDrawMode(int32_t nReserved, int32_t bEnable) override;

    CFishEyeDlg* Viewer() const { return m_pDlg.get(); }
    // The renderer of the viewer, and of the viewers CreateWnd makes later.
    void SetRenderer(Renderer renderer);

private:
    // Takes the viewer out of InputFrame's reach.
    std::unique_ptr<CFishEyeDlg> DetachViewer();

    // Changed only under m_viewerLock, on the window's thread; InputFrame,
    // which may come from any thread, reads it under the lock.
    std::unique_ptr<CFishEyeDlg> m_pDlg;
    std::mutex m_viewerLock;
    // Kept for the viewers CreateWnd makes.
    IFishEyeHost* m_pHost = nullptr;
    bool m_bSurfaceMode = false;
    std::optional<Renderer> m_renderer;
};

}  // namespace zub

#endif
