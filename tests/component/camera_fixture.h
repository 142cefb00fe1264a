// A viewer at scale 1 in a 720 x 540 window, fed by the synthetic camera.
#ifndef ZUB_TESTS_CAMERA_FIXTURE_H
#define ZUB_TESTS_CAMERA_FIXTURE_H

#include <synthcam/synthetic_camera.h>

#include "component_fixture.h"
#include "pixels.h"

namespace zub::test {

class CameraTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        m_window = Open();
        // A viewer that was initialised at 720 x 540: scale 1 at that size,
        // the layouts stretched to the window as Fill_Window has them (the
        // default's one factor, centred, is held in layout_fit_test.cpp).
        Resize(720, 540);
        State().initCx = 720;
        State().initCy = 540;
        State().fillWindow = true;
    }
    void Resize(int width, int height) {
        const ZF_RECT rect = {0, 0, width, height};
        m_fisheye->MoveWnd(0, &rect);
    }
    // Feeds the next camera frame and runs one tick; the first frame also
    // hands in the camera's circle, as a host with a stored alignment does.
    void Frame() {
        const auto frame = m_camera.HostFrame(m_frameIndex++);
        Feed(frame, m_camera.Params().width, m_camera.Params().height);
        if (m_frameIndex == 1) {
            const synth::CameraParams& p = m_camera.Params();
            const FisheyeAlignInfo info = {0, p.centreRow, p.centreCol, p.radius, p.radius, {}};
            m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
        }
        Tick();
    }
    Pixels Screen() { return ReadWindow(m_window); }

    synth::SyntheticCamera m_camera;
    int m_frameIndex = 0;
    ZF_HWND m_window = nullptr;
};

}  // namespace zub::test

#endif
