/*
 * Takes a presenter through its states (attached, initialised, with a surface, with an uploaded
 * frame) and checks that a step is refused while an earlier one is missing. Drawing ends in the
 * recorder behind Windows(): its live set decides which handles count as windows, and its calls
 * hold the pixels and rectangles of the stretches that succeeded. The library's counters are the
 * second witness, since refused uploads and presents must not move them. The fixture resets
 * recorder and counters before each test.
 */
#include "presenter_fixture.h"

namespace zub::ddraw::test {
namespace {

TEST_F(PresenterTest, AttachesOnlyToLiveWindows) {
    int other = 0;
    EXPECT_EQ(presenter->AttachWindow(nullptr), 0);
    // The address of a local is non-null but not in the live set, where the fixture put only its
    // own window.
    EXPECT_EQ(presenter->AttachWindow(reinterpret_cast<ZB_HWND>(&other)), 0);
    EXPECT_LT(presenter->Initialize(), 0);  // nothing attached yet
    EXPECT_NE(presenter->AttachWindow(window), 0);
}

TEST_F(PresenterTest, InitializeAndShutdownDriveIsInitialized) {
    ASSERT_NE(presenter->AttachWindow(window), 0);
    // Attaching alone does not make the presenter initialised.
    EXPECT_EQ(presenter->IsInitialized(1), 0);
    EXPECT_GE(presenter->Initialize(), 0);
    EXPECT_NE(presenter->IsInitialized(1), 0);
    presenter->Shutdown();
    EXPECT_EQ(presenter->IsInitialized(1), 0);
    EXPECT_EQ(Stats().shutdownCalls, 1);
}

TEST_F(PresenterTest, CreateSurfaceTakesFormatSixAndAPositiveSize) {
    ASSERT_NE(presenter->AttachWindow(window), 0);
    EXPECT_LT(presenter->CreateSurface(kZubSurfaceRgb24, 640, 480, 0), 0);  // not initialised
    ASSERT_GE(presenter->Initialize(), 0);
    struct Case {
        int32_t format, width, height;
    };
    // The first three have a good size and a wrong format; the next four have a zero or negative
    // side. In the last, both sides are positive but the image would need 3 * 2^40 bytes, more
    // than 32-bit arithmetic can hold.
    const Case refused[] = {{2, 640, 480}, {1, 640, 480}, {7, 640, 480}, {6, 0, 480},
                            {6, 640, 0},   {6, -4, 480},  {6, 640, -1},  {6, 1 << 20, 1 << 20}};
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << "x" << c.height);
        EXPECT_LT(presenter->CreateSurface(c.format, c.width, c.height, 0), 0);
    }
    EXPECT_EQ(Stats().surfacesCreated, 0);
    EXPECT_GE(presenter->CreateSurface(kZubSurfaceRgb24, 640, 180, 0), 0);
    // A second surface can be made without destroying the first. Both are counted, and the
    // recorded size is that of the latest.
    EXPECT_GE(presenter->CreateSurface(kZubSurfaceRgb24, 320, 240, 0), 0);
    const ZubDDrawStats s = Stats();
    EXPECT_EQ(s.surfacesCreated, 2);
    EXPECT_EQ(s.surfaceFormat, 6);
    EXPECT_EQ(s.surfaceWidth, 320);
    EXPECT_EQ(s.surfaceHeight, 240);
}

TEST_F(PresenterTest, EveryLevelUploadsItsReducedFrame) {
    // Both sides divide by 8, so no level leaves a remainder, and all coordinates stay below 256,
    // so each pixel holds its exact position.
    const int W = 64, H = 48;
    Prepare(W, H);
    const std::vector<uint8_t> image = CoordinateImage(W, H);
    const ZB_RECT source{0, 0, W, H};
    struct Case {
        int32_t level, columns, rows;
    };
    // Level numbers do not follow the amount of reduction: 5 halves only the rows, 3 only the
    // columns, and 6 reduces more than 7. The cases are listed from the full frame to the
    // smallest, 8 x 6.
    const Case cases[] = {{0, 1, 1}, {5, 1, 2}, {3, 2, 1}, {1, 2, 2},
                          {4, 4, 2}, {2, 4, 4}, {7, 8, 4}, {6, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_GE(presenter->UploadFrame(window, image.data(), c.level, kZubUploadMode10, &source, 1), 0);
        const ZB_RECT destination{5, 7, 5 + 300, 7 + 200};
        ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
        const int w = W / c.columns, h = H / c.rows;
        const ZubDDrawStats s = Stats();
        EXPECT_EQ(s.uploadLevel, c.level);
        EXPECT_EQ(s.uploadedWidth, w);
        EXPECT_EQ(s.uploadedHeight, h);
        ASSERT_FALSE(Windows().calls.empty());
        const StretchCall& call = Windows().calls.back();
        EXPECT_EQ(call.window, window);
        EXPECT_EQ(call.destination.left, 5);
        EXPECT_EQ(call.destination.bottom, 207);
        // The recorder gets the reduced frame itself. Its size is w x h and not the 300 x 200 of
        // the destination, so the enlarging is left to the window's stretch.
        ASSERT_EQ(call.width, w);
        ASSERT_EQ(call.height, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &call.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
                // Reduction picks pixels and does not average them. At level 4, reduced pixel (3,
                // 5) is image pixel (12, 10) and must hold 12, 10 and 12 ^ 10 = 6.
                const int sx = x * c.columns, sy = y * c.rows;
                ASSERT_TRUE(p[0] == sx && p[1] == sy && p[2] == (sx ^ sy)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Stats().uploadCalls, 8);
    EXPECT_EQ(Stats().presentCalls, 8);
}

TEST_F(PresenterTest, BothModesUploadTheSamePixels) {
    Prepare(16, 8);
    const std::vector<uint8_t> image = CoordinateImage(16, 8);
    const ZB_RECT source{0, 0, 16, 8};
    const ZB_RECT destination{0, 0, 16, 8};
    for (const int32_t mode : {kZubUploadMode10, kZubUploadMode11}) {
        ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, mode, &source, 1), 0);
        EXPECT_EQ(Stats().uploadMode, mode);
        ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
        // At level 0 nothing is reduced, so the recorded bytes must equal the image in both modes.
        EXPECT_EQ(Windows().calls.back().rgb, image);
    }
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, 12, &source, 1), 0);
    // A refused mode is not recorded; the counter keeps the mode of the last upload that worked.
    EXPECT_EQ(Stats().uploadMode, kZubUploadMode11);
}

TEST_F(PresenterTest, UploadReadsTheSourceRectangleOfTheImage) {
    // The pixels are an image source.right pixels wide; the rectangle starts inside it.
    Prepare(8, 8);
    const std::vector<uint8_t> image = CoordinateImage(12, 10);
    // The 8 x 8 rectangle starts at (4, 2), but rows are 12 pixels apart. Stepping by the
    // rectangle's own width would read from the wrong place from the second row on.
    const ZB_RECT source{4, 2, 12, 10};
    const ZB_RECT destination{0, 0, 8, 8};
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 1, kZubUploadMode10, &source, 1), 0);
    ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
    const StretchCall& call = Windows().calls.back();
    ASSERT_EQ(call.width, 4);
    ASSERT_EQ(call.height, 4);
    EXPECT_EQ(call.rgb[0], 4);
    EXPECT_EQ(call.rgb[1], 2);
    // The last of the 4 x 4 reduced pixels is (3, 3), which comes from column 4 + 2 * 3 = 10 and
    // row 2 + 2 * 3 = 8.
    const uint8_t* last = &call.rgb[(3 * 4 + 3) * 3];
    EXPECT_EQ(last[0], 10);
    EXPECT_EQ(last[1], 8);
}

TEST_F(PresenterTest, UploadRefusesWhatItCannotHold) {
    const std::vector<uint8_t> image = CoordinateImage(64, 48);
    const ZB_RECT full{0, 0, 64, 48};
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &full, 1), 0);  // no surface
    Prepare(32, 24);
    int other = 0;
    // The second window is made live too, so it can only be refused for not being the attached
    // one.
    Windows().live.insert(reinterpret_cast<ZB_HWND>(&other));
    const ZB_RECT tiny{0, 0, 7, 48};
    const ZB_RECT inverted{10, 0, 5, 8};
    // Level 1 with the full rectangle is accepted at the end of this test, so this call and the
    // next two fail on their single wrong argument: the window, the pixels or the rectangle.
    EXPECT_LT(presenter->UploadFrame(reinterpret_cast<ZB_HWND>(&other), image.data(), 1, 10, &full, 1), 0);
    EXPECT_LT(presenter->UploadFrame(window, nullptr, 1, kZubUploadMode10, &full, 1), 0);
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 1, kZubUploadMode10, nullptr, 1), 0);
    // Levels run from 0 to 7, so 8 and -1 are the nearest values outside.
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 8, kZubUploadMode10, &full, 1), 0);
    EXPECT_LT(presenter->UploadFrame(window, image.data(), -1, kZubUploadMode10, &full, 1), 0);
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &full, 1), 0);  // 64 x 48 > 32 x 24
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 6, kZubUploadMode10, &tiny, 1), 0);  // 7 / 8 = 0
    // The right edge lies left of the left edge, which gives a width of 5 - 10 = -5.
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &inverted, 1), 0);
    EXPECT_EQ(Stats().uploadCalls, 0);
    // The level still has its reset value, because no upload has succeeded yet.
    EXPECT_EQ(Stats().uploadLevel, -1);
    // Level 1 makes the 64 x 48 frame 32 x 24: it fits.
    EXPECT_GE(presenter->UploadFrame(window, image.data(), 1, kZubUploadMode10, &full, 1), 0);
}

TEST_F(PresenterTest, PresentShowsOnlyAnUploadedFrame) {
    Prepare(16, 16);
    const std::vector<uint8_t> image = CoordinateImage(16, 16);
    const ZB_RECT source{0, 0, 16, 16};
    // Lies inside the uploaded rectangle and is still refused: Present wants the same source that
    // was uploaded.
    const ZB_RECT other{0, 0, 8, 8};
    const ZB_RECT destination{10, 20, 42, 52};
    // Left and right are both 10, so the width is 0.
    const ZB_RECT empty{10, 20, 10, 52};
    EXPECT_LT(presenter->Present(window, &source, &destination, 1), 0);  // nothing uploaded
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    EXPECT_LT(presenter->Present(window, &other, &destination, 1), 0);
    EXPECT_LT(presenter->Present(window, nullptr, &destination, 1), 0);
    EXPECT_LT(presenter->Present(window, &source, nullptr, 1), 0);
    EXPECT_LT(presenter->Present(window, &source, &empty, 1), 0);
    EXPECT_LT(presenter->Present(nullptr, &source, &destination, 1), 0);
    // Makes the window's stretch itself fail with otherwise good arguments. Present must pass that
    // failure on and must not count the call.
    Windows().failStretch = true;
    EXPECT_LT(presenter->Present(window, &source, &destination, 1), 0);
    Windows().failStretch = false;
    EXPECT_TRUE(Windows().calls.empty());
    EXPECT_EQ(Stats().presentCalls, 0);

    // The same call succeeds now, so the frame uploaded before the refusals is still usable.
    ASSERT_GE(presenter->Present(window, &source, &destination, 1), 0);
    const ZubDDrawStats s = Stats();
    EXPECT_EQ(s.presentCalls, 1);
    EXPECT_EQ(s.presentDestination.left, 10);
    EXPECT_EQ(s.presentDestination.top, 20);
    EXPECT_EQ(s.presentDestination.right, 42);
    EXPECT_EQ(s.presentDestination.bottom, 52);
}

TEST_F(PresenterTest, DestroySurfaceEndsUploads) {
    Prepare(16, 16);
    const std::vector<uint8_t> image = CoordinateImage(16, 16);
    const ZB_RECT source{0, 0, 16, 16};
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    EXPECT_GE(presenter->DestroySurface(1), 0);
    // There is no surface left to destroy, so the second call fails. It still counts as a call,
    // which makes the counter 2, unlike refused uploads and presents.
    EXPECT_LT(presenter->DestroySurface(1), 0);
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    // The uploaded frame goes with its surface, so Present has nothing to show although the upload
    // had succeeded.
    EXPECT_LT(presenter->Present(window, &source, &source, 1), 0);
    EXPECT_EQ(Stats().destroySurfaceCalls, 2);
    // The presenter stays initialised and can make a new surface.
    EXPECT_NE(presenter->IsInitialized(1), 0);
    EXPECT_GE(presenter->CreateSurface(kZubSurfaceRgb24, 16, 16, 0), 0);
}

TEST_F(PresenterTest, ShutdownDropsTheSurface) {
    Prepare(16, 16);
    const std::vector<uint8_t> image = CoordinateImage(16, 16);
    const ZB_RECT source{0, 0, 16, 16};
    // Shutdown takes away the surface and the initialised state but keeps the window attached, so
    // Initialize works below without another AttachWindow.
    presenter->Shutdown();
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    // Refused because the presenter is not initialised; the same call succeeds after Initialize.
    EXPECT_LT(presenter->CreateSurface(kZubSurfaceRgb24, 16, 16, 0), 0);
    ASSERT_GE(presenter->Initialize(), 0);  // still attached
    EXPECT_GE(presenter->CreateSurface(kZubSurfaceRgb24, 16, 16, 0), 0);
}

}  // namespace
}  // namespace zub::ddraw::test
