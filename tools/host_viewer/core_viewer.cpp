/*
 * Runs the viewer core on a CanvasViewer, with no window. Settings, frames and aims go straight to
 * the core, while the clock and menu commands go through the canvas, whose RGB picture is read
 * back. Send unpacks window messages into direct calls on the core, so a host can feed it what a
 * real viewer window would get. Views are addressed by number, looked up in the list of the mode
 * the core is in at that moment.
 */
#include "host_viewer/core_viewer.h"

#include <ZubFisheye.h>
#include <canvas_viewer.h>
#include <display_mode.h>
#include <resource.h>

#include <cstring>
#include <vector>

namespace zub::host {

namespace {

// The window messages the viewer takes, with their window-system values.
constexpr unsigned kWmMouseMove = 0x0200;
constexpr unsigned kWmLButtonDown = 0x0201;
constexpr unsigned kWmLButtonUp = 0x0202;
constexpr unsigned kWmMouseWheel = 0x020A;
constexpr unsigned kWmCommand = 0x0111;

// The signed 16-bit halves of a message parameter.
int32_t LowWord(uint64_t value) { return static_cast<int16_t>(value & 0xFFFF); }
// The cast to int16_t keeps the sign: a wheel parameter of 0xFF880000 has the high word 0xFF88,
// which gives -120.
int32_t HighWord(uint64_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

}  // namespace

CoreViewer::CoreViewer(Size picture, Mode mode, bool surface, std::optional<Renderer> renderer)
    : m_pictureSize(picture) {
    // Checked before the canvas is made, so a size without area never reaches it.
    if (picture.width <= 0 || picture.height <= 0) throw ViewerError("the viewer has no picture area");
    // The canvas always has the surface path, as the component's viewer has
    // with its display library beside it; the flag chooses it.
    m_viewer = std::make_unique<CanvasViewer>(zub::Size{picture.width, picture.height},
                                              renderer.value_or(DefaultRenderer()), true);
    SetSurface(surface);
    SetMode(mode);
}

// Defined here, where CanvasViewer is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
CoreViewer::~CoreViewer() = default;

// A mode without a layout, for which DisplayModeOf gives null, falls back to M1.
void CoreViewer::SetMode(Mode mode) { m_viewer->Core().EnterMode(DisplayModeOf(mode) ? mode : Mode::kM1); }

void CoreViewer::SetSurface(bool surface) { m_viewer->Core().m_bSurfaceMode = surface; }

void CoreViewer::SetFillWindow(bool fill) { m_viewer->Core().SetFillWindow(fill); }

// Static, so a host can choose a picture size before it makes a viewer. A mode without a layout
// gets the reference layout's size.
Size CoreViewer::LayoutExtent(Mode mode) {
    const DisplayMode* layout = DisplayModeOf(mode);
    const zub::Size extent = layout ? layout->Extent() : zub::Size{kLayoutReferenceCx, kLayoutReferenceCy};
    // Rounds each side up to even in integer arithmetic: 641 becomes 642 / 2 * 2 = 642, and 640
    // becomes 641 / 2 * 2 = 640.
    return {(extent.width + 1) / 2 * 2, (extent.height + 1) / 2 * 2};
}

void CoreViewer::InputFrame(const uint8_t* hostFrame, int width, int height) {
    m_viewer->Core().InputFrame(hostFrame, width, height, FISHEYE_FORMAT_BGR24);
}

void CoreViewer::InputFrame(int width, int height, const std::function<void(uint8_t* hostFrame)>& make) {
    m_viewer->Core().InputFrame(width, height, make);
}

void CoreViewer::InputFrame(const Yuv420Planes& planes, YuvColours colours) {
    m_viewer->Core().InputFrame(planes, colours);
}

void CoreViewer::InputFrame(const Yuv420Planes& planes, YuvColours colours, std::shared_ptr<const void> lumaOwner) {
    // The owner is moved on, so this call keeps no reference of its own to the luma.
    m_viewer->Core().InputFrame(planes, colours, std::move(lumaOwner));
}

void CoreViewer::SetAlignInfo(const Circle& circle) {
    // Zeroed so that any field not set below goes in as 0.
    FisheyeAlignInfo info{};
    info.nCenterRow = circle.centreRow;
    info.nCenterCol = circle.centreCol;
    info.nRadius = circle.radius;
    info.nRadiusV = circle.radiusV;
    m_viewer->Core().SetAlignInfo(FISHEYE_KIND_ALIGNINFO, &info);
}

// The mode is set after the reset command, so the requested mode is the one left in force.
void CoreViewer::ResetViews(Mode mode) {
    // Reset View would give a window its standard size; the picture keeps its own.
    m_viewer->Command(ID_RESET_VIEW);
    SetMode(mode);
}

namespace {

// View `number` of the core's mode, numbered from 1.
std::optional<View> NumberedView(const ViewerCore& core, int number) {
    // Read from the core on each call, so the same number can mean another view after a mode
    // change.
    const DisplayMode* mode = DisplayModeOf(core.m_state.mode);
    const std::span<const View> views = mode ? mode->Numbered() : std::span<const View>{};
    // The test for less than 1 comes first, so the cast to an unsigned type never sees a negative
    // number.
    if (number < 1 || static_cast<std::size_t>(number) > views.size()) return std::nullopt;
    return views[static_cast<std::size_t>(number) - 1];
}

}  // namespace

int CoreViewer::Views() const {
    const DisplayMode* mode = DisplayModeOf(m_viewer->Core().m_state.mode);
    return mode ? static_cast<int>(mode->Numbered().size()) : 0;
}

bool CoreViewer::AimView(int number, const ViewAim& aim) {
    ViewerCore& core = m_viewer->Core();
    const std::optional<View> view = NumberedView(core, number);
    // An unknown number stops here, before the core is asked.
    return view && core.AimView(*view, aim);
}

std::optional<ViewAim> CoreViewer::AimOf(int number) const {
    const ViewerCore& core = m_viewer->Core();
    const std::optional<View> view = NumberedView(core, number);
    return view ? core.AimOf(*view) : std::nullopt;
}

void CoreViewer::Send(unsigned message, uintptr_t wParam, intptr_t lParam) {
    ViewerCore& core = m_viewer->Core();
    // Only the low 32 bits count. 0x0064FFF6 unpacks to x = -10 and y = 100, so points left of or
    // above the picture, as in a drag that leaves it, keep their sign.
    const auto point = static_cast<uint64_t>(lParam);
    switch (message) {
        case kWmLButtonDown: core.LButtonDown(LowWord(point), HighWord(point)); break;
        case kWmLButtonUp: core.LButtonUp(); break;
        case kWmMouseMove: core.MouseMove(LowWord(point), HighWord(point)); break;
        case kWmMouseWheel: core.MouseWheel(HighWord(wParam)); break;
        // The command is the low word, whatever the high word holds, as the
        // viewer window's message table takes it.
        case kWmCommand: m_viewer->Command(static_cast<int32_t>(wParam & 0xFFFF)); break;
        default: break;
    }
}

void CoreViewer::Advance(int milliseconds) { m_viewer->Advance(milliseconds); }

void CoreViewer::ReadPixels(uint8_t* rgb) const {
    const std::vector<uint8_t>& picture = m_viewer->Picture().Rgb();
    // Copies the whole picture, so the caller's buffer must hold all of it, three bytes a pixel.
    std::memcpy(rgb, picture.data(), picture.size());
}

const uint8_t* CoreViewer::Pixels() const { return m_viewer->Picture().Rgb().data(); }

}  // namespace zub::host
