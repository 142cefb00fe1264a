// One viewer of the component in a headless host window, driven through the
// public interface only: frames in, virtual time on, the viewer's pixels out.
#ifndef ZUB_HEADLESS_HOST_HEADLESS_VIEWER_H
#define ZUB_HEADLESS_HOST_HEADLESS_VIEWER_H

#include <ZubFisheye.h>
#include <zubfisheye/engine.h>
#include <zubfisheye/render.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "headless_host/viewer_handles.h"

namespace zub::host {

struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

// How the viewer draws (ZubFisheye_SetRenderer's choices).
enum class Renderer { kOnePass = ZUBFISHEYE_RENDER_ONE_PASS, kExact = ZUBFISHEYE_RENDER_EXACT };

// The period of the viewer's frame timer.
inline constexpr int kFramePeriodMs = 33;

class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessViewer {
public:
    // Opens the viewer in a host window of the given size, moved to fill it,
    // in the given mode and drawing path, drawn by `renderer` or, without one,
    // by the component's own choice. Throws ViewerError when the window system
    // or the component fails or the viewer has no client area.
    HeadlessViewer(Size window, Mode mode, bool surface, std::optional<Renderer> renderer = std::nullopt);

    // Size of the viewer's client area: the size of every picture ReadPixels gives.
    Size PictureSize() const { return m_pictureSize; }

    void SetMode(Mode mode);
    void SetSurface(bool surface);
    void InputFrame(const uint8_t* hostFrame, int width, int height);
    // Hands the circle in as a host with a stored alignment does; the
    // component takes it once it has a frame.
    void SetAlignInfo(const Circle& circle);
    // Starts the views afresh in the given mode, with maps built for the
    // circle in force at the next processed frame.
    void ResetViews(Mode mode);
    // A window message to the viewer, such as the mouse's.
    void Send(unsigned message, uintptr_t wParam, intptr_t lParam);
    // Runs the window system for that much virtual time.
    void Advance(int milliseconds);
    // One frame period: the viewer processes the waiting frame.
    void Tick() { Advance(kFramePeriodMs); }
    // The viewer's client area, red, green, blue, rows top-down.
    void ReadPixels(uint8_t* rgb) const;

private:
    void Fill();

    Size m_windowSize;
    HostWindow m_window;
    Component m_fisheye;
    ZF_HWND m_viewer = nullptr;
    Size m_pictureSize{};
};

}  // namespace zub::host

#endif
