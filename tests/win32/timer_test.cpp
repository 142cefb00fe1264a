// Window timers arrive as WM_TIMER through the dialog's message table.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <resource.h>

#include <map>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;
using platform::Message;

// Checks that a window timer reaches a dialog's message table under its own identifier and stops
// when it is killed or its window is destroyed. The probe dispatches WM_TIMER to a handler that
// counts ticks per identifier; the tests set timers, pump messages and read the counts.
class TimerProbe : public Dialog {
public:
    TimerProbe() : Dialog(IDD_FISHEYE_VIEWER, nullptr) {}
    std::map<uintptr_t, int> ticks;

protected:
    intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }

private:
    intptr_t OnTimer(const Message& m) {
        ++ticks[m.wParam];
        return Default();
    }
    static constexpr platform::MessageEntry<TimerProbe> kTable[] = {
        platform::OnMessage(platform::kWmTimer, &TimerProbe::OnTimer),
    };
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(host.Get())); }

    // Members are destroyed in reverse order, so the dialog goes before the host window it was
    // created on.
    HostWindow host;
    TimerProbe dialog;
};

TEST_F(TimerTest, TimersTickWithTheirIdentifiers) {
    EXPECT_EQ(dialog.SetTimer(100, 33), 100u);
    EXPECT_EQ(dialog.SetTimer(1, 10), 1u);
    EXPECT_TRUE(PumpUntil([&] { return dialog.ticks[100] >= 2 && dialog.ticks[1] >= 3; }, 3000));
    // Reading ticks[100] and ticks[1] has already inserted both keys, so a third entry could only
    // come from an unexpected identifier.
    EXPECT_EQ(dialog.ticks.size(), 2u);
}

TEST_F(TimerTest, AKilledTimerStopsTicking) {
    ASSERT_EQ(dialog.SetTimer(7, 10), 7u);
    ASSERT_TRUE(PumpUntil([&] { return dialog.ticks[7] >= 1; }, 3000));
    EXPECT_TRUE(dialog.KillTimer(7));
    const int before = dialog.ticks[7];
    // The predicate never holds, so this pumps for the full 150 ms, some fifteen periods of the 10
    // ms timer.
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(dialog.ticks[7], before);
    EXPECT_FALSE(dialog.KillTimer(7));
}

TEST_F(TimerTest, TimersEndWithTheWindow) {
    ASSERT_EQ(dialog.SetTimer(7, 10), 7u);
    const HWND hWnd = dialog.GetSafeHwnd();
    ASSERT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(::KillTimer(hWnd, 7));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(dialog.ticks[7], 0);
}

}  // namespace
}  // namespace zub::test
