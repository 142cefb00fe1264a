// A presenter from the library's factory, a live window for it, and a clean
// slate of failure hooks, statistics and recorded drawing.
#ifndef ZUB_TESTS_DDRAW_PRESENTER_FIXTURE_H
#define ZUB_TESTS_DDRAW_PRESENTER_FIXTURE_H

#include "coordinate_image.h"
#include "recording_window.h"

#include <ZubDDrawV2.h>
#include <gtest/gtest.h>

#include <vector>

namespace zub::ddraw::test {

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        ZubDDraw_ResetStats();
        Windows() = {};
        Windows().live.insert(window);
        presenter = ZubDDraw_Create(kZubDDrawPresenterKind);
        ASSERT_NE(presenter, nullptr);
    }
    void TearDown() override {
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        if (presenter) ZubDDraw_Release(presenter, kZubDDrawPresenterKind);
        ZubDDrawStats s;
        ZubDDraw_GetStats(&s);
        EXPECT_EQ(s.presentersAlive, 0);
    }

    // Attach, initialise and create a format 6 surface of the given size.
    void Prepare(int32_t width, int32_t height) {
        ASSERT_NE(presenter->AttachWindow(window), 0);
        ASSERT_GE(presenter->Initialize(), 0);
        ASSERT_GE(presenter->CreateSurface(kZubSurfaceRgb24, width, height, 0), 0);
    }

    static ZubDDrawStats Stats() {
        ZubDDrawStats s;
        ZubDDraw_GetStats(&s);
        return s;
    }

    int windowObject = 0;
    ZB_HWND window = reinterpret_cast<ZB_HWND>(&windowObject);
    DDrawPresenter* presenter = nullptr;
};


}  // namespace zub::ddraw::test

#endif
