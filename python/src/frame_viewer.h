// One viewer core driven the way the command-line host drives it, for frames
// in the layout computer-vision code keeps them: rows top-down, blue, green,
// red. Every call may come from any thread; one lock per viewer orders them.
#ifndef ZUB_PYTHON_FRAME_VIEWER_H
#define ZUB_PYTHON_FRAME_VIEWER_H

#include <host_circle/circle_choice.h>
#include <host_viewer/core_viewer.h>
#include <host_viewer/view_aims.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zub::python {

struct ViewerOptions {
    host::Size picture;
    Mode mode = Mode::kM1;
    host::CircleChoice circle{host::CircleChoice::kAuto};
    std::optional<Renderer> renderer;
    bool fill = false;
};

class FrameViewer {
public:
    // Throws std::invalid_argument for a picture without area.
    explicit FrameViewer(const ViewerOptions& options);

    host::Size PictureSize() const { return m_picture; }
    // Takes a width x height frame (top-down BGR) and writes what the viewer
    // then shows (top-down BGR, PictureSize()). The first frame settles the
    // frame size and the circle and is shown to the viewer once before its
    // own picture, as the command-line host does before it records. Throws
    // std::invalid_argument for a frame the viewer cannot take and
    // std::runtime_error when "auto" finds no circle in the first frame.
    void Process(const uint8_t* frame, int width, int height, uint8_t* picture);

    void SetMode(Mode mode);
    Mode CurrentMode() const;
    // The left button pressed and released at a picture point.
    void Press(double x, double y);
    // The left button held from one picture point to another, over `steps`
    // equal moves.
    void Drag(double x0, double y0, double x1, double y1, int steps);
    // Wheel clicks, positive away from the user; fractions of a click count
    // as a fine wheel's do.
    void Wheel(double clicks);

    // The views of the mode, numbered from 1 (host::CoreViewer::Views).
    int Views() const;
    // Aims a view from where it looks now, as host::CoreViewer::AimView
    // does; the views are placed by the first frame, so aims come after it.
    // Throws std::logic_error before the first frame and
    // std::invalid_argument for an aim the mode refuses.
    void Aim(const host::AimRequest& aim);
    // Where a view looks; throws std::invalid_argument for a number the
    // mode has not.
    host::ViewAim AimOf(int number) const;

    // The circle handed to the viewer: none before the first frame and for
    // the component's own default.
    std::optional<Circle> HandedCircle() const;

private:
    void Start(int width, int height);
    std::optional<Circle> ChooseCircle(int width, int height) const;
    // A move, press or release at a picture point, held to the picture.
    void Pointer(unsigned message, double x, double y);

    mutable std::mutex m_mutex;
    host::Size m_picture;
    Mode m_mode;
    host::CircleChoice m_choice;
    host::CoreViewer m_viewer;
    std::vector<uint8_t> m_hostFrame;
    bool m_started = false;
    int m_width = 0;
    int m_height = 0;
    std::optional<Circle> m_circle;
    bool m_leftDown = false;
    intptr_t m_lastPoint = 0;
};

}  // namespace zub::python

#endif
