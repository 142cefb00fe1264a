// DestroyWnd and IFishEye_Release leave no window and no timer behind, and the
// display library no live object.
#include <ZubDDrawV2.h>

#include "viewer_fixture.h"

namespace zub::test {
namespace {

// Returning TRUE keeps the enumeration going, so the count covers every window.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// EnumChildWindows also visits children of children, so a button inside the viewer is counted.
int ChildWindowsOf(HWND parent) {
    int count = 0;
    ::EnumChildWindows(parent, &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

int WindowsOfThisThread() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

ZubDDrawStats DisplayLibraryStats() {
    ZubDDrawStats stats{};
    // GetModuleHandleA does not raise the library's reference count, so asking for statistics does
    // not keep it loaded. If the function is not found the statistics stay zero, which the test's
    // check for one live converter would reveal.
    const HMODULE library = ::GetModuleHandleA("ZubDDrawV2.dll");
    const auto get = reinterpret_cast<ZubDDrawGetStatsFn>(
        reinterpret_cast<void*>(::GetProcAddress(library, "ZubDDraw_GetStats")));
    if (get != nullptr) get(&stats);
    return stats;
}

class TeardownTest : public ViewerTest, public ::testing::WithParamInterface<bool> {};

// Takes counts while the viewer runs, then destroys, releases and unloads in that order, checking
// for leftovers after each stage.
TEST_P(TeardownTest, NoWindowNoTimerAndNoDisplayObjectRemain) {
    m_fisheye->SetDDrawMode(0, GetParam());
    RunFrames(3);
    const int threadWindows = WindowsOfThisThread();
    EXPECT_EQ(ChildWindowsOf(m_window.Get()), 2) << "the viewer and its hidden button";
    const ZubDDrawStats running = DisplayLibraryStats();
    EXPECT_EQ(running.convertersAlive, 1);
    // Only the surface path is required to have presented something.
    if (GetParam()) {
        EXPECT_GT(running.presentCalls, 0);
    }

    m_fisheye->DestroyWnd(0);
    EXPECT_FALSE(::IsWindow(m_viewer));
    EXPECT_EQ(ChildWindowsOf(m_window.Get()), 0);
    EXPECT_EQ(WindowsOfThisThread(), threadWindows) << "no top-level window of the component remains";
    const ZubDDrawStats closed = DisplayLibraryStats();
    EXPECT_EQ(closed.presentersAlive, 0);
    EXPECT_EQ(closed.convertersAlive, 0);
    EXPECT_TRUE(m_library.release(m_fisheye));
    // Stops Close in TearDown from destroying and releasing the component a second time.
    m_fisheye = nullptr;

    // Clears the ticks of the running viewer, so whatever is counted in the next 200 ms comes from
    // a timer left behind.
    m_timers.Reset();
    PumpFor(200);
    EXPECT_EQ(m_timers.Total(), 0);
    // Nothing of the component is left to run once it is unloaded.
    EXPECT_TRUE(m_library.Unload());
    PumpFor(200);
    EXPECT_EQ(m_timers.Total(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, TeardownTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Surface" : "Bitmap";
                         });

}  // namespace
}  // namespace zub::test
