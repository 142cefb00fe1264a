// The demo host: a resizable main window that the viewer fills, a menu of its
// own (also offered in the viewer's right-button menu), frames every 33 ms,
// and the alignment record kept beside the program.
#ifndef ZUB_FISHEYE_HOST_HOST_APP_H
#define ZUB_FISHEYE_HOST_HOST_APP_H

#include <ZubFisheye.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "component_library.h"
#include "frame_source.h"

namespace zub::host {

class HostApp final : public IFishEyeHost {
public:
    HostApp(std::unique_ptr<FrameSource> source, std::string alignPath);
    ~HostApp();
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // Loads the component and opens the windows; false with a message when
    // something is missing.
    bool Open(int showCommand, std::string& error);

    ZF_HMENU FISHEYE_HOSTCALL GetContextMenu(bool bReserved, ZF_HWND* phTarget) override;
    int32_t FISHEYE_HOSTCALL Notify(int32_t nReserved, int32_t nKind, int32_t nLength,
                                    const FisheyeAlignInfo* pInfo) override;

private:
    static LRESULT CALLBACK Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnFrameTimer();
    void OnCommand(UINT id);
    void FitViewer();
    void SetSurfaceDrawing(bool on);
    void Close();

    std::unique_ptr<FrameSource> m_source;
    std::string m_alignPath;
    ComponentLibrary m_library;
    IFishEye* m_fisheye = nullptr;
    HWND m_hWnd = nullptr;
    HWND m_viewer = nullptr;
    HMENU m_contextMenu = nullptr;  // the host's entries as one popup, for the viewer's right button
    std::vector<uint8_t> m_frame;
    bool m_firstFrameDone = false;
    bool m_surface = false;
};

}  // namespace zub::host

#endif
