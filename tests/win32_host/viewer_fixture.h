// A host with the component loaded, its viewer open in the host's window and
// frames of the synthetic camera arriving every 33 ms while the loop runs.
#ifndef ZUB_TESTS_WIN32_HOST_VIEWER_FIXTURE_H
#define ZUB_TESTS_WIN32_HOST_VIEWER_FIXTURE_H

#include <ZubFisheye.h>
#include <component_library.h>
#include <synthcam/synthetic_camera.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "message_loop.h"
#include "screen.h"
#include "test_host.h"

namespace zub::test {

using host::ComponentLibrary;
using host::ProgramFolder;

// Lengths of the layouts at the window's scale factors: W and H give sizes,
// rounded down to a multiple of 4; X and Y give offsets.
// The layouts are drawn for a 650 x 530 viewer at scale 1.
inline constexpr int kLayoutCx = 650, kLayoutCy = 530;

struct Scale {
    float sx, sy;
    // ceil(base x sy): where the lowest element of a layout ends.
    int Bottom(int base) const { return static_cast<int>(std::ceil(base * static_cast<double>(sy))); }
    int W(int base) const { return static_cast<int>(base * static_cast<double>(sx)) & ~3; }
    int H(int base) const { return static_cast<int>(base * static_cast<double>(sy)) & ~3; }
    int X(int base) const { return static_cast<int>(base * static_cast<double>(sx)); }
    int Y(int base) const { return static_cast<int>(base * static_cast<double>(sy)); }
};

inline Scale ScaleAt(int width, int height) {
    return {static_cast<float>(width) / static_cast<float>(kLayoutCx),
            static_cast<float>(height) / static_cast<float>(kLayoutCy)};
}

// The hues of the clearly coloured pixels lie around `expected`.
void ExpectHueNear(const std::vector<double>& hues, double expected, double tolerance, const std::string& what);

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Feeds frames every 33 ms while dispatching messages until `frames` have
    // gone in and the viewer has had a timer tick after the last of them. The
    // first frame is followed by the camera's circle, as a host that kept an
    // alignment hands it back.
    void RunFrames(int frames);
    // Another camera for the frames, before the first RunFrames.
    void UseCamera(const synth::CameraParams& params) {
        m_camera = synth::SyntheticCamera(params);
        m_frame = m_camera.HostFrame(0);
    }
    Pixels Screen() const { return CaptureClient(m_viewer); }
    void Command(UINT id) const { ::SendMessageA(m_viewer, WM_COMMAND, id, 0); }
    void Move(int width, int height) const;
    // Moves the viewer to one and a half times the layouts' 650 x 530 and
    // about one and a quarter times their height; returns the scale factors.
    Scale Enlarge() const;
    // Closes the viewer and releases the component, as a host does at the end.
    void Close();

    // Rectangles of the layouts are drawn (on each of their edges nearly every
    // pixel differs from the empty viewer) or blank (all of it the empty
    // viewer). Both look at the part inside the window.
    void ExpectDrawn(const Pixels& screen, Rect4 r) const;
    void ExpectBlank(const Pixels& screen, Rect4 r) const;
    // M3: the upper half holds the room from 0 to 180 degrees, the lower one
    // from 180 to 360, both rising from left to right, with no gap between.
    void ExpectHalvesOfTheRoom(const Pixels& screen, Scale s) const;

    ComponentLibrary m_library;
    HostWindow m_window{1200, 800};
    TestHost m_host{m_window.Get()};
    TimerMessageCounter m_timers;
    IFishEye* m_fisheye = nullptr;
    HWND m_viewer = nullptr;
    SIZE m_initialSize{};   // the viewer's client size right after creation
    COLORREF m_empty = 0;   // what the viewer shows before any frame

private:
    static void CALLBACK OnFeedTimer(HWND, UINT, UINT_PTR, DWORD);
    void Feed();

    static ViewerTest* s_current;
    synth::SyntheticCamera m_camera;
    std::vector<uint8_t> m_frame;
    int m_fed = 0;
    int m_target = 0;
    int m_viewerTicksAtFeed = 0;
};

}  // namespace zub::test

#endif
