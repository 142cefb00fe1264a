#include "viewer_host.h"

#include <zubfisheye/engine.h>
#include <zubfisheye/headless.h>

#include "cli_error.h"

namespace zub::cli {
namespace {

constexpr int kFramePeriodMs = 33;
// Without --size the viewer fills the size its layouts are drawn for at
// scale 1 (M1's grid and M2's strip, each with its 5-pixel margin), so every
// view comes out at its own size, 320 x 240 in M1, undistorted. The opening
// size of the viewer's template is shorter and would squash them vertically.
constexpr Size kLayoutExtent = {650, 530};

[[noreturn]] void Fail(const char* what) { throw CliError(kExitFailure, what); }

// The window system's copies of whole rows (each picture the viewer draws at
// its own size, and the read-back) run on this program's engine workers
// instead of on the main thread alone. The viewer works on its own workers;
// these are otherwise used only to read pictures of many megapixels.
void CopyRowsOnWorkers(int rows, std::size_t rowBytes, ZubHeadlessRowBand band, void* context) {
    ParallelBands(rows, rowBytes / 3, [&](int first, int last) { band(context, first, last); });
}

}  // namespace

ViewerHost::ViewerHost(const std::optional<Size>& size, Mode mode, bool surface) {
    const Size window = size.value_or(kLayoutExtent);
    m_window.reset(ZubHeadless_CreateWindow(window.width, window.height));
    if (!m_window) Fail("cannot create the host window");
    m_fisheye.reset(IFishEye_Create());
    if (!m_fisheye) Fail("cannot create the component");
    m_viewer = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(m_window.get()));
    if (!m_viewer) Fail("the component did not open its viewer");
    const ZF_RECT fill = {0, 0, window.width, window.height};
    m_fisheye->MoveWnd(0, &fill);
    m_fisheye->SetDDrawMode(0, surface);
    ZubHeadless_SendMessage(m_viewer, host::kWmCommand, host::ModeCommand(mode), 0);
    if (!ZubHeadless_GetClientSize(m_viewer, &m_pictureSize.width, &m_pictureSize.height) || m_pictureSize.width <= 0 ||
        m_pictureSize.height <= 0)
        Fail("the viewer has no client area");
    ZubHeadless_SetRowRunner(&CopyRowsOnWorkers);
}

ViewerHost::~ViewerHost() { ZubHeadless_SetRowRunner(nullptr); }

void ViewerHost::InputFrame(const uint8_t* hostFrame, int width, int height) {
    m_fisheye->InputFrame(0, hostFrame, width, height, FISHEYE_FORMAT_BGR24);
}

void ViewerHost::SetAlignInfo(const Circle& circle) {
    FisheyeAlignInfo info{};
    info.nCenterRow = circle.centreRow;
    info.nCenterCol = circle.centreCol;
    info.nRadius = circle.radius;
    info.nRadiusV = circle.radius;
    m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, sizeof info, &info);
}

void ViewerHost::Tick() { ZubHeadless_Advance(kFramePeriodMs); }

void ViewerHost::ReadPixels(uint8_t* rgb) const {
    if (!ZubHeadless_ReadPixels(m_viewer, 0, 0, m_pictureSize.width, m_pictureSize.height, rgb))
        Fail("cannot read the viewer's pixels");
}

}  // namespace zub::cli
