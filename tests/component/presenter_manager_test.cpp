// The surface presenter manager against the real display library, with the
// library's own hooks making each of its operations fail.
#include <ZubDDrawV2.h>
#include <zub_ddraw_manager2.h>

#include "component_fixture.h"

namespace zub::test {
namespace {

// Gives each test its own manager and a library with no failing operation and fresh counters, so
// that counts can be compared as absolute numbers.
class PresenterManagerTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        m_manager = ZubFisheyeTest_CreateManager();
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        ZubDDraw_ResetStats();
    }
    // The hook is cleared here as well, since a test may end with a failure still set and the
    // library keeps it beyond the manager's life.
    void TearDown() override {
        ZubFisheyeTest_DestroyManager(m_manager);
        ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
        ComponentTest::TearDown();
    }
    ZF_HWND Window() const { return static_cast<ZF_HWND>(m_host); }
    // Fills a grey picture and draws it in format 6. For a zero or negative size the buffer still
    // gets at least one row and column, so the pixel pointer is valid and the size alone is the
    // bad argument.
    bool Draw(int w, int h, ZF_RECT dst, int32_t* error) {
        m_pixels.assign(static_cast<std::size_t>(w > 0 ? w : 1) * (h > 0 ? h : 1) * 3, 200);
        return ZubFisheyeTest_ManagerDraw(m_manager, Window(), m_pixels.data(), w, h, 6, &dst, false, error);
    }
    bool Prepare(int w, int h, int32_t* error) {
        return ZubFisheyeTest_ManagerPrepare(m_manager, Window(), w, h, 6, error);
    }
    static ZubDDrawStats Stats() {
        ZubDDrawStats s{};
        ZubDDraw_GetStats(&s);
        return s;
    }
    // The manager's state without a presenter: format 2, no size and no surface. The library's own
    // count must agree, which also catches a presenter dropped without being released.
    void ExpectNoPresenter() const {
        EXPECT_EQ(m_manager->m_pPresenter, nullptr);
        EXPECT_EQ(m_manager->m_nFormat, 2);
        EXPECT_EQ(m_manager->m_nWidth, 0);
        EXPECT_EQ(m_manager->m_nHeight, 0);
        EXPECT_FALSE(m_manager->m_bSurface);
        EXPECT_EQ(Stats().presentersAlive, 0);
    }

    CZubDDrawManager2* m_manager = nullptr;
    std::vector<uint8_t> m_pixels;
};

TEST_F(PresenterManagerTest, DrawPresentsAndKeepsThePresenter) {
    int32_t error = -1;
    EXPECT_TRUE(Draw(64, 48, {10, 20, 74, 68}, &error));
    EXPECT_EQ(error, kDDrawOk);
    EXPECT_NE(m_manager->m_pPresenter, nullptr);
    EXPECT_EQ(m_manager->m_nFormat, 6);
    EXPECT_EQ(m_manager->m_nWidth, 64);
    EXPECT_EQ(m_manager->m_nHeight, 48);
    EXPECT_TRUE(m_manager->m_bSurface);
    const ZubDDrawStats s = Stats();
    EXPECT_EQ(s.presentCalls, 1);
    EXPECT_EQ(s.uploadMode, 10);
    EXPECT_EQ(s.presentDestination.left, 10);
    EXPECT_EQ(s.presentDestination.bottom, 68);
    uint8_t rgb[3] = {};
    // Reads the top left corner of the destination, where the grey of 200 must have arrived.
    ASSERT_TRUE(ZubHeadless_ReadPixels(m_host, 10, 20, 1, 1, rgb));
    EXPECT_EQ(rgb[1], 200);
}

TEST_F(PresenterManagerTest, BadArgumentsFailWithCodeOneAndKeepThePresenter) {
    ASSERT_TRUE(Draw(64, 48, {0, 0, 64, 48}, nullptr));
    DDrawPresenter* presenter = m_manager->m_pPresenter;
    // No expected code is -1, so a call that leaves the error unwritten is noticed.
    int32_t error = -1;
    EXPECT_FALSE(Draw(64, 0, {0, 0, 64, 48}, &error));
    EXPECT_EQ(error, kDDrawBadArguments);
    EXPECT_FALSE(Draw(-1, 48, {0, 0, 64, 48}, &error));
    EXPECT_EQ(error, kDDrawBadArguments);
    EXPECT_FALSE(ZubFisheyeTest_ManagerDraw(m_manager, Window(), nullptr, 64, 48, 6, nullptr, false, &error));
    EXPECT_EQ(error, kDDrawBadArguments);
    const ZF_RECT dst = {0, 0, 64, 48};
    // The call before lacks both pixels and destination; here the destination is valid, so the
    // missing pixels alone must be refused.
    EXPECT_FALSE(ZubFisheyeTest_ManagerDraw(m_manager, Window(), nullptr, 64, 48, 6, &dst, false, &error));
    EXPECT_EQ(error, kDDrawBadArguments);
    EXPECT_EQ(m_manager->m_pPresenter, presenter);
    // A zero area that the surface does not hold: the presenter is closed first.
    EXPECT_FALSE(Prepare(0, 100, &error));
    EXPECT_EQ(error, kDDrawBadArguments);
    // The 100 rows exceed the surface's 48, so the presenter goes before the area is refused. The
    // 64 x 0 request above fitted the surface and left it in place.
    ExpectNoPresenter();
}

struct FailureCase {
    int32_t operation;
    int32_t error;
};

class PresenterCreationFailureTest : public PresenterManagerTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed creation must not block the manager: once the operation works again, the next draw
// succeeds without any reset by the caller.
TEST_P(PresenterCreationFailureTest, LeavesNoPresenterAndTriesAgainNextTime) {
    const FailureCase c = GetParam();
    ZubDDraw_SetFailingOperation(c.operation);
    int32_t error = -1;
    EXPECT_FALSE(Draw(64, 48, {0, 0, 64, 48}, &error));
    EXPECT_EQ(error, c.error);
    ExpectNoPresenter();
    ZubDDraw_SetFailingOperation(kZubDDrawFailNone);
    EXPECT_TRUE(Draw(64, 48, {0, 0, 64, 48}, &error));
    EXPECT_EQ(error, kDDrawOk);
}

// The four steps on the way to a usable surface, each with its own code. Upload and presentation
// are tested apart because their failure keeps the presenter.
INSTANTIATE_TEST_SUITE_P(Operations, PresenterCreationFailureTest,
                         ::testing::Values(FailureCase{kZubDDrawFailCreate, kDDrawNoPresenter},
                                           FailureCase{kZubDDrawFailAttachWindow, kDDrawAttachFailed},
                                           FailureCase{kZubDDrawFailInitialize, kDDrawInitializeFailed},
                                           FailureCase{kZubDDrawFailCreateSurface, kDDrawSurfaceFailed}));

// Attaching fails after the presenter exists but before it is initialised, so it counts as created
// and is released with neither a shutdown nor a surface to destroy.
TEST_F(PresenterManagerTest, AnUninitialisedPresenterIsReleasedWithoutShutdown) {
    ZubDDraw_SetFailingOperation(kZubDDrawFailAttachWindow);
    EXPECT_FALSE(Draw(64, 48, {0, 0, 64, 48}, nullptr));
    const ZubDDrawStats s = Stats();
    EXPECT_EQ(s.presentersCreated, 1);
    EXPECT_EQ(s.shutdownCalls, 0);
    EXPECT_EQ(s.destroySurfaceCalls, 0);
    EXPECT_EQ(s.presentersAlive, 0);
}

TEST_F(PresenterManagerTest, FailedUploadOrPresentKeepsThePresenter) {
    for (FailureCase c : {FailureCase{kZubDDrawFailUploadFrame, kDDrawUploadFailed},
                          FailureCase{kZubDDrawFailPresent, kDDrawPresentFailed}}) {
        ZubDDraw_SetFailingOperation(c.operation);
        int32_t error = -1;
        EXPECT_FALSE(Draw(64, 48, {0, 0, 64, 48}, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_NE(m_manager->m_pPresenter, nullptr);
        EXPECT_EQ(m_manager->m_nWidth, 64);
    }
    // The second case drew with the presenter that had survived the first, so one creation serves
    // both.
    EXPECT_EQ(Stats().presentersCreated, 1);
}

TEST_F(PresenterManagerTest, ThePresenterIsReusedWhileRequestsFit) {
    struct Step {
        int w, h;
        int created;        // presenters created so far
        int width, height;  // surface afterwards
    };
    // A request fits when neither side exceeds the surface. 320 x 240 is narrower than 640 x 180
    // but taller, so it needs a new one, which takes exactly the requested size. 320 x 100 fits
    // and leaves the surface at 640 x 180.
    const Step steps[] = {
        {640, 180, 1, 640, 180}, {320, 240, 2, 320, 240}, {640, 180, 3, 640, 180},
        {640, 180, 3, 640, 180}, {320, 100, 3, 640, 180}, {641, 180, 4, 641, 180},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Prepare(s.w, s.h, nullptr)) << s.w << "x" << s.h;
        EXPECT_EQ(Stats().presentersCreated, s.created) << s.w << "x" << s.h;
        EXPECT_EQ(m_manager->m_nWidth, s.width);
        EXPECT_EQ(m_manager->m_nHeight, s.height);
        EXPECT_EQ(Stats().presentersAlive, 1);
    }
    // Another format closes it and creates a new one, whose surface the
    // library refuses.
    int32_t error = -1;
    EXPECT_FALSE(ZubFisheyeTest_ManagerPrepare(m_manager, Window(), 64, 48, 3, &error));
    EXPECT_EQ(error, kDDrawSurfaceFailed);
    const ZubDDrawStats s = Stats();
    EXPECT_EQ(s.presentersCreated, 5);
    EXPECT_EQ(s.presentersAlive, 0);
    // The refused fifth presenter was already initialised and so is shut down like the others, but
    // it had no surface, which leaves four to destroy.
    EXPECT_EQ(s.shutdownCalls, 5);
    EXPECT_EQ(s.destroySurfaceCalls, 4);
}

TEST_F(PresenterManagerTest, TheDestinationSizeChoosesTheReductionLevel) {
    // Each side is compared with fractions of the source, and exactly half already counts as
    // reduced: 321 x 241 stays at level 0, 321 x 240 takes 5, 320 x 241 takes 3 and 300 x 200
    // takes 1. At a width of 40, a sixteenth of 640, the level is 0 again, while 41 x 60 still
    // takes 6.
    struct LevelCase {
        int dw, dh, level;
    };
    // For a 640 x 480 source.
    const LevelCase cases[] = {
        {641, 481, 0}, {321, 241, 0}, {321, 240, 5}, {640, 100, 5}, {320, 241, 3},
        {300, 200, 1}, {161, 240, 1}, {160, 121, 4}, {100, 200, 4}, {160, 120, 2},
        {81, 60, 2},   {80, 61, 7},   {41, 60, 6},   {40, 480, 0},  {30, 30, 0},
    };
    for (const LevelCase& c : cases) {
        // The source size stays the same, so the destination is all that can change the level.
        ASSERT_TRUE(Draw(640, 480, {0, 0, c.dw, c.dh}, nullptr));
        EXPECT_EQ(Stats().uploadLevel, c.level) << c.dw << "x" << c.dh;
    }
}

}  // namespace
}  // namespace zub::test
