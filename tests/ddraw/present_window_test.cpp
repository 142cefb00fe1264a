// The real library presenting into a window of the headless window system.
#include <ZubDDrawV2.h>
#include <gtest/gtest.h>
#include <zubfisheye/headless.h>

#include <vector>

#include "coordinate_image.h"

namespace {


// The bitmap path's stretching rule: destination (i, j) takes source row
// i * srcHeight / h and column j * srcWidth / w.
std::vector<uint8_t> Stretched(const std::vector<uint8_t>& src, int sw, int sh, int w, int h) {
    std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * 3);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            // Integer division rounds down and so stays inside the source: for 40 x 30 stretched
            // to 97 x 71, the last row is 70 * 30 / 71 = 29 and the last column 96 * 40 / 97 = 39.
            const uint8_t* s = &src[(static_cast<std::size_t>(i * sh / h) * sw + j * sw / w) * 3];
            std::copy(s, s + 3, &out[(static_cast<std::size_t>(i) * w + j) * 3]);
        }
    }
    return out;
}

class PresentWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The failure hook is shared by the whole library, so a choice left by another test must
        // not reach the calls in the test body.
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(presenter, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed, so the presenter may be null. It is released
        // before its window goes, and the statuses are ignored because some tests leave no surface
        // to destroy.
        if (presenter) {
            presenter->DestroySurface(1);
            presenter->Shutdown();
            ZubDDraw_Release(presenter, kZubDDrawPresenterKind);
        }
        ZubHeadless_DestroyWindow(window);
    }

    ZB_HWND window = static_cast<ZB_HWND>(ZubHeadless_CreateWindow(200, 150));
    DDrawPresenter* presenter = ZubDDraw_Create(kZubDDrawPresenterKind);
};

TEST_F(PresentWindowTest, AttachesOnlyToLiveWindows) {
    EXPECT_EQ(presenter->AttachWindow(nullptr), 0);
    // This handle was valid once. It is still non-null after the window is destroyed, so
    // AttachWindow has to look at whether the window is alive.
    void* gone = ZubHeadless_CreateWindow(10, 10);
    ZubHeadless_DestroyWindow(gone);
    EXPECT_EQ(presenter->AttachWindow(static_cast<ZB_HWND>(gone)), 0);
    EXPECT_NE(presenter->AttachWindow(window), 0);
}

TEST_F(PresentWindowTest, PutsTheBitmapPathsPixelsOnScreen) {
    const int sw = 40, sh = 30;
    const std::vector<uint8_t> image = CoordinateImage(sw, sh);
    ASSERT_NE(presenter->AttachWindow(window), 0);
    ASSERT_GE(presenter->Initialize(), 0);
    ASSERT_GE(presenter->CreateSurface(kZubSurfaceRgb24, sw, sh, 0), 0);
    const ZB_RECT source{0, 0, sw, sh};
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);

    struct Case {
        int x, y, w, h;
    };
    // Natural size at the origin, natural size moved, an uneven enlargement, and a reduction. All
    // four fit in the 200 x 150 window.
    const Case cases[] = {{0, 0, sw, sh}, {7, 9, sw, sh}, {50, 20, 97, 71}, {3, 100, 33, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const ZB_RECT destination{c.x, c.y, c.x + c.w, c.y + c.h};
        ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
        std::vector<uint8_t> screen(static_cast<std::size_t>(c.w) * c.h * 3);
        // Read straight after its own Present, so it does not matter that some of the rectangles
        // overlap.
        ASSERT_NE(ZubHeadless_ReadPixels(window, c.x, c.y, c.w, c.h, screen.data()), 0);
        EXPECT_EQ(screen, Stretched(image, sw, sh, c.w, c.h));
    }
}

TEST_F(PresentWindowTest, ShowsTheReducedFrame) {
    const int sw = 64, sh = 48;
    const std::vector<uint8_t> image = CoordinateImage(sw, sh);
    ASSERT_NE(presenter->AttachWindow(window), 0);
    ASSERT_GE(presenter->Initialize(), 0);
    ASSERT_GE(presenter->CreateSurface(kZubSurfaceRgb24, sw, sh, 0), 0);
    const ZB_RECT source{0, 0, sw, sh};
    // Two steps follow each other here: level 1 reduces 64 x 48 to 32 x 24 during the upload, and
    // Present then stretches that to 30 x 20.
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 1, kZubUploadMode10, &source, 1), 0);
    const ZB_RECT destination{10, 10, 10 + 30, 10 + 20};
    ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
    std::vector<uint8_t> screen(30 * 20 * 3);
    ASSERT_NE(ZubHeadless_ReadPixels(window, 10, 10, 30, 20, screen.data()), 0);
    // Level 1 keeps every second column of every second row.
    std::vector<uint8_t> reduced(32 * 24 * 3);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t* s = &image[(static_cast<std::size_t>(2 * y) * sw + 2 * x) * 3];
            std::copy(s, s + 3, &reduced[(static_cast<std::size_t>(y) * 32 + x) * 3]);
        }
    }
    // The order of the two steps decides the pixels: screen pixel (29, 19) takes reduced pixel
    // (30, 22), which is image pixel (60, 44). Stretching the full image directly would take (61,
    // 45).
    EXPECT_EQ(screen, Stretched(reduced, 32, 24, 30, 20));
}

TEST_F(PresentWindowTest, FailsOnceTheWindowIsGone) {
    const std::vector<uint8_t> image = CoordinateImage(8, 8);
    ASSERT_NE(presenter->AttachWindow(window), 0);
    ASSERT_GE(presenter->Initialize(), 0);
    ASSERT_GE(presenter->CreateSurface(kZubSurfaceRgb24, 8, 8, 0), 0);
    const ZB_RECT source{0, 0, 8, 8};
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    // Everything Present needs is in place at this point, so the missing window is the only reason
    // left for it to fail.
    ZubHeadless_DestroyWindow(window);
    // Having attached to the window earlier is not enough; its loss must show in the status of the
    // next Present.
    EXPECT_LT(presenter->Present(window, &source, &source, 1), 0);
}

}  // namespace
