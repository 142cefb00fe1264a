/*
 * Uses the library's failure hook, which makes one chosen operation report failure until it is set
 * back to none, and checks that neither drawing nor counters show traces of the failed calls. Hook
 * and counters are shared by the whole library, so the fixture clears the hook around each of its
 * tests and resets the counters before making its presenter. The last test runs without the
 * fixture and therefore prepares the hook and the set of live windows itself.
 */
#include "presenter_fixture.h"

#include <iterator>

namespace zub::ddraw::test {
namespace {

class FailureInjectionTest : public PresenterTest {
protected:
    // Calls one operation the way a caller does; true when it reports success.
    bool Call(int32_t operation) {
        // AttachWindow reports success as a non-zero value, while the other four return a status
        // that is negative on failure. Reducing both to a bool lets the test loop compare them in
        // one way.
        switch (operation) {
            case kZubDDrawFailAttachWindow: return presenter->AttachWindow(window) != 0;
            case kZubDDrawFailInitialize: return presenter->Initialize() >= 0;
            case kZubDDrawFailCreateSurface: return presenter->CreateSurface(kZubSurfaceRgb24, 8, 8, 0) >= 0;
            case kZubDDrawFailUploadFrame:
                return presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1) >= 0;
            case kZubDDrawFailPresent: return presenter->Present(window, &source, &source, 1) >= 0;
        }
        // ADD_FAILURE records the failure but does not leave the function, so a return value is
        // still needed.
        ADD_FAILURE() << "unknown operation " << operation;
        return false;
    }

    // The order matters: each operation needs the ones before it, from attaching the window to
    // presenting the uploaded frame. The good runs go forwards through this list.
    static constexpr int32_t kOperations[] = {kZubDDrawFailAttachWindow, kZubDDrawFailInitialize,
                                              kZubDDrawFailCreateSurface, kZubDDrawFailUploadFrame,
                                              kZubDDrawFailPresent};
    const std::vector<uint8_t> image = CoordinateImage(8, 8);
    // Covers the whole 8 x 8 image and surface. Upload and Present get the same rectangle because
    // Present refuses a source other than the uploaded one.
    const ZB_RECT source{0, 0, 8, 8};
};

TEST_F(FailureInjectionTest, OnlyTheChosenOperationFailsUntilCleared) {
    for (const int32_t failing : kOperations) {
        SCOPED_TRACE(failing);
        // A complete good run leaves a window, a surface and a frame in place, so a failure after
        // this can only come from the hook. It is asserted because the checks below mean nothing
        // without that state.
        for (const int32_t op : kOperations) ASSERT_TRUE(Call(op)) << op;
        ZubDDraw_SetFailingOperation(failing);
        // Last first, so that each call still finds what the good run left it.
        for (auto op = std::rbegin(kOperations); op != std::rend(kOperations); ++op) {
            // The chosen operation must fail and the other four must succeed. With UploadFrame
            // chosen, Present still works, because it shows the frame from the good run.
            EXPECT_EQ(Call(*op), *op != failing) << *op;
        }
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        // A second good run on the same presenter shows that the forced failure did not damage it.
        for (const int32_t op : kOperations) EXPECT_TRUE(Call(op)) << op;
    }
}

TEST_F(FailureInjectionTest, FailingStatusesAreNegativeAndAttachWindowZero) {
    Prepare(8, 8);
    // This upload and the surface made by Prepare are the only successes that count here, which is
    // why both counters must still be 1 at the end.
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    ZubDDraw_SetFailingOperation(kZubDDrawFailAttachWindow);
    EXPECT_EQ(presenter->AttachWindow(window), 0);
    ZubDDraw_SetFailingOperation(kZubDDrawFailInitialize);
    EXPECT_LT(presenter->Initialize(), 0);
    ZubDDraw_SetFailingOperation(kZubDDrawFailCreateSurface);
    EXPECT_LT(presenter->CreateSurface(kZubSurfaceRgb24, 8, 8, 0), 0);
    ZubDDraw_SetFailingOperation(kZubDDrawFailUploadFrame);
    EXPECT_LT(presenter->UploadFrame(window, image.data(), 0, kZubUploadMode10, &source, 1), 0);
    ZubDDraw_SetFailingOperation(kZubDDrawFailPresent);
    EXPECT_LT(presenter->Present(window, &source, &source, 1), 0);
    // A failed operation leaves nothing behind: no drawing, no counts.
    EXPECT_TRUE(Windows().calls.empty());
    EXPECT_EQ(Stats().presentCalls, 0);
    EXPECT_EQ(Stats().uploadCalls, 1);
    EXPECT_EQ(Stats().surfacesCreated, 1);
}

TEST_F(FailureInjectionTest, CreateReturnsNullWhileItIsChosen) {
    const int32_t created = Stats().presentersCreated;
    ZubDDraw_SetFailingOperation(kZubDDrawFailCreate);
    EXPECT_EQ(ZubDDraw_Create(kZubDDrawPresenterKind), nullptr);
    // The create failure applies to the presenter factory alone, so a converter can still be made
    // while it is chosen.
    ColorConverter* converter = ZBColor_Create(kZubColorConverterKind);
    EXPECT_NE(converter, nullptr);
    ZBColor_Release(converter, kZubColorConverterKind);
    EXPECT_EQ(Stats().presentersCreated, created);
    // The one presenter alive is the fixture's own, made before the hook was set.
    EXPECT_EQ(Stats().presentersAlive, 1);
    ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
    DDrawPresenter* second = ZubDDraw_Create(kZubDDrawPresenterKind);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Stats().presentersAlive, 2);
    EXPECT_EQ(ZubDDraw_Release(second, kZubDDrawPresenterKind), 0);
}

TEST_F(PresenterTest, ResetStatsKeepsOnlyTheLiveCounts) {
    Prepare(8, 8);
    const std::vector<uint8_t> image = CoordinateImage(8, 8);
    const ZB_RECT source{0, 0, 8, 8};
    // Level 1 halves the 8 columns, which gives the uploaded width of 4 expected below. Level and
    // mode differ from their reset values of -1 and 0, so the reset is visible.
    ASSERT_GE(presenter->UploadFrame(window, image.data(), 1, kZubUploadMode11, &source, 1), 0);
    ASSERT_GE(presenter->Present(window, &source, &source, 1), 0);
    presenter->DestroySurface(1);
    presenter->Shutdown();
    ZubDDrawStats s = Stats();
    EXPECT_EQ(s.presentersCreated, 1);
    EXPECT_EQ(s.surfaceWidth, 8);
    EXPECT_EQ(s.uploadLevel, 1);
    EXPECT_EQ(s.uploadMode, 11);
    EXPECT_EQ(s.uploadedWidth, 4);
    EXPECT_EQ(s.destroySurfaceCalls, 1);
    EXPECT_EQ(s.shutdownCalls, 1);

    ZubDDraw_ResetStats();
    s = Stats();
    // The fixture's presenter still exists, so its count survives the reset. TearDown relies on
    // this when it expects the count to reach 0 after the release.
    EXPECT_EQ(s.presentersAlive, 1);
    EXPECT_EQ(s.presentersCreated, 0);
    EXPECT_EQ(s.surfacesCreated, 0);
    EXPECT_EQ(s.surfaceFormat, 0);
    EXPECT_EQ(s.surfaceWidth, 0);
    EXPECT_EQ(s.shutdownCalls, 0);
    EXPECT_EQ(s.destroySurfaceCalls, 0);
    EXPECT_EQ(s.uploadCalls, 0);
    // The level goes back to -1 because 0 is a valid level.
    EXPECT_EQ(s.uploadLevel, -1);
    EXPECT_EQ(s.uploadMode, 0);
    EXPECT_EQ(s.presentCalls, 0);
    ZubDDraw_GetStats(nullptr);  // ignored
}

TEST(DDrawLifetime, PresentersReleasedInAnyStateLeaveNothing) {
    ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
    int windowObject = 0;
    const ZB_HWND window = reinterpret_cast<ZB_HWND>(&windowObject);
    Windows() = {};
    Windows().live.insert(window);
    // The number alive before the loop, which the final check must find again.
    const int32_t alive = [] {
        ZubDDrawStats s;
        ZubDDraw_GetStats(&s);
        return s.presentersAlive;
    }();
    std::vector<DDrawPresenter*> presenters;
    for (int i = 0; i < 6; ++i) {
        // Presenter 0 is only created, 1 is attached, 2 is initialised, 3 and 4 hold surfaces 192
        // and 256 wide, and 5 is shut down after making one 320 wide.
        DDrawPresenter* p = ZubDDraw_Create(kZubDDrawPresenterKind);
        ASSERT_NE(p, nullptr);
        // Each one is left a step further on: attached, initialised, with a surface, ...
        if (i > 0) p->AttachWindow(window);
        if (i > 1) p->Initialize();
        if (i > 2) p->CreateSurface(kZubSurfaceRgb24, 64 * i, 48, 0);
        if (i > 4) p->Shutdown();
        presenters.push_back(p);
    }
    // Released without DestroySurface or a further Shutdown, so the release itself has to cope
    // with whatever state it finds.
    for (DDrawPresenter* p : presenters) EXPECT_EQ(ZubDDraw_Release(p, kZubDDrawPresenterKind), 0);
    ZubDDrawStats s;
    ZubDDraw_GetStats(&s);
    EXPECT_EQ(s.presentersAlive, alive);
}

}  // namespace
}  // namespace zub::ddraw::test
