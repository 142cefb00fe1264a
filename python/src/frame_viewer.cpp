/*
 * Turns top-down BGR frames into the picture the viewer core draws, and plays mouse input into
 * that core as window messages. Process checks a frame, copies it bottom-up into m_hostFrame, lets
 * Start settle size and circle on the first one, then feeds and ticks the core and converts its
 * pixels into the caller's buffer. Pointer and wheel calls share m_leftDown and m_lastPoint. The
 * public methods defined here take m_mutex, which is not recursive, so Start, ChooseCircle and
 * Pointer rely on the caller holding it and must not call those methods.
 */
#include "frame_viewer.h"

#include <host_circle/host_frame_circle.h>
#include <zubfisheye/commands.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zub::python {
namespace {

// Mouse points travel as signed 16-bit values.
constexpr int kMaxPictureSide = 32767;
// The viewer takes no smaller frame: it would leave no room for the maps'
// neighbourhoods.
constexpr int kMinFrameSide = 8;
// One wheel click in the units of the wheel message: half a click is sent as 60.
constexpr int kWheelDelta = 120;

// Runs in the constructor's initialiser list, so a bad size throws before the core is built with
// it.
host::Size CheckedPicture(host::Size picture) {
    if (picture.width <= 0 || picture.height <= 0) throw std::invalid_argument("the picture has no area");
    if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide)
        throw std::invalid_argument("each side of the picture must be at most " + std::to_string(kMaxPictureSide));
    return picture;
}

std::string FrameText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The host layout is the bitmap's: the same bytes per pixel, rows bottom-up.
void ToHostLayout(const uint8_t* frame, uint8_t* hostFrame, int width, int height) {
    // Rows are packed, with no padding between them. In a frame of three rows, row 0 is copied to
    // row 2 and row 2 to row 0.
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) std::memcpy(hostFrame + row * (height - 1 - y), frame + row * y, row);
}

int HeldTo(double position, int extent) {
    // Written as a negated test so that NaN also gives 0.
    if (!(position > 0)) return 0;
    // The limit is applied before the cast, since a double beyond int's range must not be
    // converted. With an extent of 640, 639.7 and 1e12 both give 639.
    return static_cast<int>(std::min(std::floor(position), static_cast<double>(extent - 1)));
}

intptr_t PackPoint(int x, int y) {
    // x goes in the low word and y in the high one: (3, 2) becomes 0x00020003. Passing through
    // unsigned types keeps the sign of one half out of the other.
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

}  // namespace

// Members are initialised in the order the class declares them, so m_picture has to stay declared
// ahead of m_viewer, which is built from it.
FrameViewer::FrameViewer(const ViewerOptions& options)
    : m_picture(CheckedPicture(options.picture)),
      m_mode(options.mode),
      m_choice(options.circle),
      m_viewer(m_picture, options.mode, false, options.renderer) {
    m_viewer.SetFillWindow(options.fill);
}

void FrameViewer::Process(const uint8_t* frame, int width, int height, uint8_t* picture) {
    const std::lock_guard lock(m_mutex);
    // The checks come before m_hostFrame is touched, so a refused frame changes nothing.
    if (m_started && (width != m_width || height != m_height))
        throw std::invalid_argument("a " + FrameText(width, height) + " frame after " + FrameText(m_width, m_height) +
                                    " ones: every frame must have the first one's size");
    if (width < kMinFrameSide || height < kMinFrameSide)
        throw std::invalid_argument("a " + FrameText(width, height) + " frame: each side must be at least " +
                                    std::to_string(kMinFrameSide));
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    // Keeps the byte count within a signed 32-bit integer: 30000x30000 needs 2,700,000,000 bytes
    // and is refused.
    if (bytes > static_cast<std::size_t>(INT32_MAX))
        throw std::invalid_argument("a " + FrameText(width, height) + " frame is larger than the viewer takes");
    m_hostFrame.resize(bytes);
    ToHostLayout(frame, m_hostFrame.data(), width, height);
    // Start reads m_hostFrame, so the copy must be made first. If it throws, m_started stays false
    // and the next frame counts as the first again, of whatever size.
    if (!m_started) Start(width, height);
    m_viewer.InputFrame(m_hostFrame.data(), width, height);
    m_viewer.Tick();
    // The viewer's picture is top-down red, green, blue: only the bytes swap.
    FlipFrame(m_viewer.Pixels(), picture, m_picture.width, m_picture.height, false);
}

void FrameViewer::Start(int width, int height) {
    m_circle = ChooseCircle(width, height);
    // The first frame builds the maps, for the circle handed in before that
    // tick; views come from the frame after it.
    m_viewer.InputFrame(m_hostFrame.data(), width, height);
    // An empty circle means the component's own default, so nothing is handed over.
    if (m_circle) m_viewer.SetAlignInfo(*m_circle);
    m_viewer.Tick();
    m_started = true;
    m_width = width;
    m_height = height;
}

std::optional<Circle> FrameViewer::ChooseCircle(int width, int height) const {
    switch (m_choice.kind) {
        case host::CircleChoice::kUnset:
        // A choice left unset is treated as automatic detection.
        case host::CircleChoice::kAuto:
            if (const std::optional<Circle> found = host::DetectHostFrameCircle(m_hostFrame.data(), width, height))
                return found;
            throw std::runtime_error(
                "no fisheye circle found in the first frame; give circle=(row, col, radius) "
                "or circle=\"default\"");
        case host::CircleChoice::kComponent: return std::nullopt;
        case host::CircleChoice::kGiven: break;
    }
    // The component passes over circles its maps cannot take; they are
    // refused here instead, as the command-line host refuses them.
    const Circle given = m_choice.Given();
    // The limit is twice the longer side: 1280 for a 640x480 frame.
    const int maxRadius = 2 * std::max(width, height);
    if (given.radius > maxRadius)
        throw std::invalid_argument("circle radius " + std::to_string(given.radius) + " is too large for a " +
                                    FrameText(width, height) + " frame (at most " + std::to_string(maxRadius) + ")");
    if (!CircleFitsFrame(given, width, height))
        throw std::invalid_argument("circle centre " + std::to_string(given.centreRow) + "," +
                                    std::to_string(given.centreCol) + " lies more than a frame outside a " +
                                    FrameText(width, height) + " frame");
    return given;
}

void FrameViewer::SetMode(Mode mode) {
    const std::lock_guard lock(m_mutex);
    m_viewer.SetMode(mode);
    // Updated only after the core has taken the mode, so an exception there leaves the old value.
    m_mode = mode;
}

int FrameViewer::Views() const {
    const std::lock_guard lock(m_mutex);
    return m_viewer.Views();
}

void FrameViewer::Aim(const host::AimRequest& aim) {
    const std::lock_guard lock(m_mutex);
    if (!m_started) throw std::logic_error("a view is aimed once the viewer has its first frame");
    std::string error;
    // The single aim is passed as a list of one; on refusal the error text becomes the exception's
    // message.
    if (!host::ApplyAims(m_viewer, {&aim, 1}, &error)) throw std::invalid_argument(error);
}

host::ViewAim FrameViewer::AimOf(int number) const {
    const std::lock_guard lock(m_mutex);
    const std::optional<host::ViewAim> aim = m_viewer.AimOf(number);
    // The message below asks m_viewer for the count, because this class's Views() would lock
    // m_mutex a second time.
    if (!aim)
        throw std::invalid_argument("view " + std::to_string(number) + ": the mode shows " +
                                    std::to_string(m_viewer.Views()) + " view(s)");
    return *aim;
}

Mode FrameViewer::CurrentMode() const {
    const std::lock_guard lock(m_mutex);
    return m_mode;
}

void FrameViewer::Pointer(unsigned message, double x, double y) {
    const intptr_t point = PackPoint(HeldTo(x, m_picture.width), HeldTo(y, m_picture.height));
    // The button state changes before the message is sent, so a press carries the button flag and
    // a release does not.
    if (message == ZUBFISHEYE_WM_LBUTTONDOWN) m_leftDown = true;
    if (message == ZUBFISHEYE_WM_LBUTTONUP) m_leftDown = false;
    m_viewer.Send(message, m_leftDown ? ZUBFISHEYE_MK_LBUTTON : 0, point);
    // Wheel messages have no position of their own here; they are sent at this point.
    m_lastPoint = point;
}

void FrameViewer::Press(double x, double y) {
    const std::lock_guard lock(m_mutex);
    // The pointer comes to the point first, as a mouse's does.
    Pointer(ZUBFISHEYE_WM_MOUSEMOVE, x, y);
    Pointer(ZUBFISHEYE_WM_LBUTTONDOWN, x, y);
    Pointer(ZUBFISHEYE_WM_LBUTTONUP, x, y);
}

void FrameViewer::Drag(double x0, double y0, double x1, double y1, int steps) {
    // Also keeps the division by steps below from dividing by zero.
    if (steps < 1) throw std::invalid_argument("a drag takes at least one step");
    const std::lock_guard lock(m_mutex);
    Pointer(ZUBFISHEYE_WM_MOUSEMOVE, x0, y0);
    Pointer(ZUBFISHEYE_WM_LBUTTONDOWN, x0, y0);
    // From x 10 to x 40 in three steps the moves go to 20, 30 and 40; the release then repeats the
    // end point.
    for (int i = 1; i <= steps; ++i)
        Pointer(ZUBFISHEYE_WM_MOUSEMOVE, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    Pointer(ZUBFISHEYE_WM_LBUTTONUP, x1, y1);
}

void FrameViewer::Wheel(double clicks) {
    const std::lock_guard lock(m_mutex);
    // The message holds the delta as a signed 16-bit value, so 300 clicks, 36000, are held to
    // 32767.
    const double delta = std::clamp(std::round(clicks * kWheelDelta), -32768.0, 32767.0);
    // NaN passes through the clamp and must not reach the integer cast. Turns too small to round
    // to one unit send nothing.
    if (delta == 0 || std::isnan(delta)) return;
    // The delta sits in the high word: one click toward the user is -120, or 0xFF88, and gives
    // 0xFF880000.
    const auto wheel = static_cast<uintptr_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
    m_viewer.Send(ZUBFISHEYE_WM_MOUSEWHEEL, wheel | (m_leftDown ? ZUBFISHEYE_MK_LBUTTON : 0), m_lastPoint);
}

std::optional<Circle> FrameViewer::HandedCircle() const {
    const std::lock_guard lock(m_mutex);
    return m_circle;
}

}  // namespace zub::python
