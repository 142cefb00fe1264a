// One viewer of the component in a headless host window of the element's
// output size, driven through the public interface only.
#ifndef ZUB_GST_HEADLESS_VIEWER_H
#define ZUB_GST_HEADLESS_VIEWER_H

#include <ZubFisheye.h>

#include <cstdint>
#include <stdexcept>

#include "mouse_message.h"
#include "settings.h"

namespace zub::gst {

class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessViewer {
public:
    // Opens the viewer filling a width x height host window. Throws
    // ViewerError when the component gives no viewer or the viewer does not
    // take that size.
    HeadlessViewer(int width, int height);

    void SetMode(Mode mode);
    void SetSurface(bool surface);
    // Hands the circle in as a host with a stored alignment does; the
    // component takes it once it has a frame.
    void SetCircle(int centreRow, int centreCol, int radius);
    // Starts the views afresh in the given mode, with maps built for the
    // circle in force at the next processed frame.
    void ResetViews(Mode mode);
    void Input(const uint8_t* hostFrame, int width, int height);
    void Send(const MouseMessage& message);
    // Runs the window system for that much virtual time.
    void Advance(int milliseconds);
    // The viewer's client area, red, green, blue, rows top-down, of the
    // size the viewer was opened at.
    void ReadPixels(uint8_t* rgb) const;

private:
    void Fill();

    int m_width;
    int m_height;
    host::HostWindow m_window;
    host::Component m_fisheye;
    ZF_HWND m_viewer = nullptr;
};

}  // namespace zub::gst

#endif
