// A presenter from the library's factory, a live window for it, and a clean
// slate of failure hooks, statistics and recorded drawing.
#ifndef ZUB_TESTS_DDRAW_PRESENTER_FIXTURE_H
#define ZUB_TESTS_DDRAW_PRESENTER_FIXTURE_H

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
    ZF_HWND window = reinterpret_cast<ZF_HWND>(&windowObject);
    DDrawPresenter* presenter = nullptr;
};

// A packed RGB image whose pixel (x, y) is (x, y, x ^ y), every byte mod 256.
inline std::vector<uint8_t> CoordinateImage(int width, int height) {
    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
        }
    }
    return image;
}

}  // namespace zub::ddraw::test

#endif
