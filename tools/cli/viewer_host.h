// The component in a headless host window, driven through its public
// interface only: frames in, virtual time on, the viewer's pixels out.
#ifndef ZUB_CLI_VIEWER_HOST_H
#define ZUB_CLI_VIEWER_HOST_H

#include <ZubFisheye.h>
#include <headless_host/viewer_handles.h>

#include <cstdint>
#include <optional>

#include "circle.h"
#include "options.h"

namespace zub::cli {

class ViewerHost {
public:
    // Opens the viewer in a host window of the given size (without one, 650 x
    // 530, the layouts' own extent), moved to fill it, in the given mode and
    // drawing path. Throws CliError(kExitFailure) when the component fails.
    ViewerHost(const std::optional<Size>& size, Mode mode, bool surface);
    ~ViewerHost();
    ViewerHost(const ViewerHost&) = delete;
    ViewerHost& operator=(const ViewerHost&) = delete;

    // Size of the viewer's client area: the size of every picture ReadPixels gives.
    Size PictureSize() const { return m_pictureSize; }

    void InputFrame(const uint8_t* hostFrame, int width, int height);
    // Hands the circle in as a host with a stored alignment does.
    void SetAlignInfo(const Circle& circle);
    // One frame period of virtual time: the viewer processes the waiting frame.
    void Tick();
    // The viewer's client area, red, green, blue, rows top-down.
    void ReadPixels(uint8_t* rgb) const;

private:
    host::HostWindow m_window;
    host::Component m_fisheye;
    ZF_HWND m_viewer = nullptr;
    Size m_pictureSize{};
};

}  // namespace zub::cli

#endif
