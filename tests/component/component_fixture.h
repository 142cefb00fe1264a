// A host window with a component in it, for the behaviour tests that drive the
// component through its public interface on the headless backend.
#ifndef ZUB_TESTS_COMPONENT_FIXTURE_H
#define ZUB_TESTS_COMPONENT_FIXTURE_H

#include <ZubFisheye.h>
#include <fisheye_dlg.h>
#include <viewer_inside.h>
#include <gtest/gtest.h>
#include <resource.h>
#include <test_access.h>
#include <zubfisheye/headless.h>
#include <zubfisheye/render.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zub::test {

// A host frame of pseudo-random bytes, different for every seed.
inline std::vector<uint8_t> NoiseFrame(int width, int height, uint32_t seed) {
    std::vector<uint8_t> frame(static_cast<std::size_t>(width) * height * 3);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : frame) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return frame;
}

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZubFisheyeTest_ResetInheritedState();
        m_host = ZubHeadless_CreateWindow(1280, 1024);
        m_fisheye = IFishEye_Create();
        ASSERT_NE(m_host, nullptr);
        ASSERT_NE(m_fisheye, nullptr);
    }
    void TearDown() override {
        if (m_fisheye) IFishEye_Release(m_fisheye);
        ZubHeadless_DestroyWindow(m_host);
    }

    ZF_HWND Open() {
        ZF_HWND viewer = m_fisheye->CreateWnd(0, static_cast<ZF_HWND>(m_host));
        EXPECT_NE(viewer, nullptr);
        return viewer;
    }
    // The chain of whole frames, for the tests that read its intermediate
    // frames and buffers; the viewer builds its maps at the next frame.
    void UseExactChain() { ZubFisheye_SetRenderer(m_fisheye, ZUBFISHEYE_RENDER_EXACT); }
    CFishEyeDlg& Viewer() {
        CFishEyeDlg* viewer = ZubFisheyeTest_Viewer(m_fisheye);
        if (!viewer) throw std::logic_error("no viewer");
        return *viewer;
    }
    // The frame, the circle, the maps and the buffers of the viewer.
    ViewerCore& Core() { return CoreOf(m_fisheye); }
    static ViewerCore& CoreOf(IFishEye* fisheye) {
        ViewerCore* core = ZubFisheyeTest_Core(fisheye);
        if (!core) throw std::logic_error("no viewer");
        return *core;
    }
    // The interaction state of the viewer.
    ViewerState& State() { return StateOf(m_fisheye); }
    static ViewerState& StateOf(IFishEye* fisheye) {
        ViewerState* state = ZubFisheyeTest_State(fisheye);
        if (!state) throw std::logic_error("no viewer");
        return *state;
    }
    // What the next viewer created starts from.
    static ViewerState& Inherited() { return *ZubFisheyeTest_State(nullptr); }
    void Feed(const std::vector<uint8_t>& frame, int width, int height) {
        m_fisheye->InputFrame(0, frame.data(), width, height, FISHEYE_FORMAT_BGR24);
    }
    // One frame period: a tick of the frame timer.
    void Tick() { ZubHeadless_Advance(33); }
    void Command(unsigned id) { ZubHeadless_SendMessage(Viewer().GetSafeHwnd(), platform::kWmCommand, id, 0); }

    void* m_host = nullptr;
    IFishEye* m_fisheye = nullptr;
};

}  // namespace zub::test

#endif
