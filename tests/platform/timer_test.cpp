// Window timers on the virtual clock.
#include <utility>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

// One timer message as a dialog received it. The defaulted comparison covers all three fields, so
// comparing two vectors checks times, ids, windows and order at once.
struct Tick {
    int64_t time;  // since the test began
    uintptr_t id;
    const void* dialog;
    friend bool operator==(const Tick&, const Tick&) = default;
};

// Records its timer messages in a vector it only refers to. Both dialogs of the fixture share that
// vector, which is how the order of ticks across windows can be checked.
class TimerDialog : public Dialog {
public:
    TimerDialog(std::vector<Tick>& ticks, int64_t start)
        : Dialog(IDD_FISHEYE_VIEWER, nullptr), m_ticks(ticks), m_start(start) {}
    // Called on each tick, after it is recorded.
    void (*onTick)(TimerDialog&, uintptr_t id) = nullptr;

protected:
    intptr_t WindowProc(const Message& m) override {
        if (m.id == kWmTimer) {
            m_ticks.push_back({ZubHeadless_GetTime() - m_start, m.wParam, this});
            if (onTick) onTick(*this, m.wParam);
        }
        return Dialog::WindowProc(m);
    }

private:
    std::vector<Tick>& m_ticks;
    int64_t m_start;
};

class TimerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(a.Create(m_host.Handle()));
        ASSERT_TRUE(b.Create(m_host.Handle()));
    }
    // A test may have destroyed a window already, so DestroyWindow has to bear a second call.
    void TearDown() override {
        a.DestroyWindow();
        b.DestroyWindow();
        HeadlessTest::TearDown();
    }

    HostWindow m_host;
    // start and ticks must stay declared before the dialogs: members are initialised in this
    // order, and the dialogs take the value of one and a reference to the other.
    int64_t start = ZubHeadless_GetTime();
    std::vector<Tick> ticks;
    TimerDialog a{ticks, start};
    TimerDialog b{ticks, start};
};

TEST_F(TimerTest, TimersFireInOrderOfDueTimeThenOfCreation) {
    EXPECT_EQ(a.SetTimer(100, 30), 100u);
    EXPECT_EQ(b.SetTimer(1, 20), 1u);
    EXPECT_EQ(b.SetTimer(2, 30), 2u);
    ZubHeadless_Advance(60);
    // At 60 all three timers are due and fire in the order they were set; the ids play no part, as
    // 100 comes before 1.
    const std::vector<Tick> expected = {
        {20, 1, &b}, {30, 100, &a}, {30, 2, &b}, {40, 1, &b}, {60, 100, &a}, {60, 1, &b}, {60, 2, &b},
    };
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(ZubHeadless_GetTime() - start, 60);
}

// However the time is cut up, a timer fires once per period.
TEST_F(TimerTest, SteppingTheClockDoesNotChangeTheTicks) {
    a.SetTimer(100, 33);
    for (int i = 0; i < 10; ++i) ZubHeadless_Advance(10);
    ZubHeadless_Advance(0);
    ZubHeadless_Advance(-5);
    ZubHeadless_Advance(32);
    // Ten steps reach 100 and pass 33, 66 and 99; 0 and -5 add nothing, and 32 more reach 132 = 4
    // * 33. Had -5 turned the clock back, the end would be 127 and the fourth tick missing.
    const std::vector<Tick> expected = {{33, 100, &a}, {66, 100, &a}, {99, 100, &a}, {132, 100, &a}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(TimerTest, SettingARunningTimerRestartsItsPeriod) {
    a.SetTimer(1, 33);
    ZubHeadless_Advance(20);
    EXPECT_EQ(a.SetTimer(1, 33), 1u);
    ZubHeadless_Advance(60);
    // The restart at 20 moves the tick to 20 + 33 = 53. The next would be due at 86, after the end
    // at 80.
    const std::vector<Tick> expected = {{53, 1, &a}};
    EXPECT_EQ(ticks, expected);
}

// The frame pipeline restarts its timer from its own tick.
TEST_F(TimerTest, ATimerRestartedByItsOwnTickKeepsItsPeriod) {
    // While the handler runs the clock must stand at the tick's own time, not at the end of the
    // advance, or the first restart would count from 75.
    a.onTick = [](TimerDialog& d, uintptr_t id) { d.SetTimer(id, 25); };
    a.SetTimer(1, 25);
    ZubHeadless_Advance(75);
    const std::vector<Tick> expected = {{25, 1, &a}, {50, 1, &a}, {75, 1, &a}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(TimerTest, KilledTimersStop) {
    a.SetTimer(1, 10);
    a.SetTimer(2, 10);
    ZubHeadless_Advance(10);
    EXPECT_TRUE(a.KillTimer(1));
    EXPECT_FALSE(a.KillTimer(1));
    EXPECT_FALSE(a.KillTimer(7));
    EXPECT_FALSE(b.KillTimer(2)) << "timers belong to their window";
    ZubHeadless_Advance(10);
    const std::vector<Tick> expected = {{10, 1, &a}, {10, 2, &a}, {20, 2, &a}};
    EXPECT_EQ(ticks, expected);
}

// A tick that kills another timer due at the same time stops it.
TEST_F(TimerTest, ATickCanKillATimerDueAtTheSameTime) {
    // Timer 2 is due at 10 as well but was set second, so it is killed before its turn. At 20 the
    // kill finds nothing and changes nothing.
    a.onTick = [](TimerDialog& d, uintptr_t) { d.KillTimer(2); };
    a.SetTimer(1, 10);
    a.SetTimer(2, 10);
    ZubHeadless_Advance(20);
    const std::vector<Tick> expected = {{10, 1, &a}, {20, 1, &a}};
    EXPECT_EQ(ticks, expected);
}

TEST_F(TimerTest, TimersDieWithTheirWindow) {
    const int before = ZubHeadless_CountTimers();
    a.SetTimer(1, 10);
    b.SetTimer(1, 10);
    EXPECT_EQ(ZubHeadless_CountTimers(), before + 2);
    a.DestroyWindow();
    EXPECT_EQ(ZubHeadless_CountTimers(), before + 1);
    ZubHeadless_Advance(10);
    const std::vector<Tick> expected = {{10, 1, &b}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(a.SetTimer(1, 10), 0u) << "no window, no timer";
}

TEST_F(TimerTest, ZeroIdFailsAndShortPeriodsAreTheMinimum) {
    // 0 is what SetTimer returns on failure, so it cannot serve as an id.
    EXPECT_EQ(a.SetTimer(0, 10), 0u);
    // A period of 0 is raised to 10, which gives three ticks in 30.
    a.SetTimer(5, 0);
    ZubHeadless_Advance(30);
    const std::vector<Tick> expected = {{10, 5, &a}, {20, 5, &a}, {30, 5, &a}};
    EXPECT_EQ(ticks, expected);
}

}  // namespace
}  // namespace zub::platform::test
