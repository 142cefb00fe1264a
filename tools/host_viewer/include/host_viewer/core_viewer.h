// One viewer of the component's viewer core, drawing into a picture in memory
// on a clock of its own: frames in, virtual time on, the picture out. It needs
// no window system and shares no lock with any other viewer, so a host runs
// one per picture it makes, each on a thread of its own.
#ifndef ZUB_HOST_VIEWER_CORE_VIEWER_H
#define ZUB_HOST_VIEWER_CORE_VIEWER_H

#include <renderer.h>
#include <view_aim.h>
#include <viewer_state.h>
#include <zubfisheye/engine.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zub {
class CanvasViewer;
}

namespace zub::host {

// The display modes of the viewer (kNone is none of them).
using Mode = zub::Mode;
using ViewAim = zub::ViewAim;

struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

// The period of the viewer's frame timer.
inline constexpr int kFramePeriodMs = 33;

class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything but InputFrame runs on the thread that drives the viewer.
class CoreViewer {
public:
    // Opens the viewer on a picture of the given size, in the given mode and
    // drawing path, drawn by `renderer` or, without one, by DefaultRenderer().
    // Throws ViewerError for a size without area.
    CoreViewer(Size picture, Mode mode, bool surface, std::optional<Renderer> renderer = std::nullopt);
    ~CoreViewer();
    CoreViewer(const CoreViewer&) = delete;
    CoreViewer& operator=(const CoreViewer&) = delete;

    // The size of every picture ReadPixels gives.
    Size PictureSize() const { return m_pictureSize; }

    void SetMode(Mode mode);
    void SetSurface(bool surface);
    // Fill_Window: the layouts stretched to the whole picture, each axis on
    // its own; off (the default), one factor keeps their proportions and
    // centres them, the rest black.
    void SetFillWindow(bool fill);
    // The even size that holds the mode's layout at scale 1 without margins.
    static Size LayoutExtent(Mode mode);
    // Copies the host's frame in; any thread may call it.
    void InputFrame(const uint8_t* hostFrame, int width, int height);
    // Has `make` write the frame in the viewer's own buffer instead of a
    // copy: one pass over the frame fewer, and the frame is still in the
    // processor's cache when the viewer samples it. make runs on the calling
    // thread and must not call the viewer.
    void InputFrame(int width, int height, const std::function<void(uint8_t* hostFrame)>& make);
    // Copies a 4:2:0 picture in as it came from a decoder; any thread may
    // call it. The viewer samples its pictures straight from it, with no
    // frame of host colours made.
    void InputFrame(const Yuv420Planes& planes, YuvColours colours);
    // The same with the luma read where it lies instead of copied: the owner
    // keeps it there until the viewer lets go of it, each row readable 16
    // bytes past the width (the last one too).
    void InputFrame(const Yuv420Planes& planes, YuvColours colours, std::shared_ptr<const void> lumaOwner);
    // Hands the circle in as a host with a stored alignment does; the
    // viewer takes it once it has a frame.
    void SetAlignInfo(const Circle& circle);
    // Starts the views afresh in the given mode, with maps built for the
    // circle in force at the next processed frame.
    void ResetViews(Mode mode);
    // The views of the mode, numbered from 1 in reading order: M1's
    // top-left (AutoPan's), top-right, bottom-left and bottom-right; M2's
    // left (AutoPan's) and right; the single view. How many there are.
    int Views() const;
    // Aims view `number` from the next frame on, as a drag that ends there
    // would: the pan in whole degrees, the tilt held to what the view's drags
    // reach at the zoom step (0..28). Aiming M1's AutoPan view stops AutoPan;
    // M2's AutoPan view cannot be aimed. False, changing nothing, for an aim
    // the mode refuses.
    bool AimView(int number, const ViewAim& aim);
    // Where view `number` looks now; none for a number the mode has not.
    std::optional<ViewAim> AimOf(int number) const;
    // A window message as the viewer window takes it: the left button, the
    // mouse's moves and wheel (points packed as two signed 16-bit values, x
    // in the low word; the wheel's delta in wParam's high word) and the
    // commands that need no dialog. Any other message is passed over, as the
    // window's default processing does.
    void Send(unsigned message, uintptr_t wParam, intptr_t lParam);
    // Runs the viewer's clock on for that much virtual time.
    void Advance(int milliseconds);
    // One frame period: the viewer processes the waiting frame.
    void Tick() { Advance(kFramePeriodMs); }
    // The picture, red, green, blue, rows top-down: copied out, or seen in
    // place until the viewer next draws.
    void ReadPixels(uint8_t* rgb) const;
    const uint8_t* Pixels() const;

private:
    std::unique_ptr<CanvasViewer> m_viewer;
    Size m_pictureSize;
};

}  // namespace zub::host

#endif
