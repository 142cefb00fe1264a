// Popup menus: filling, reading back, removing, destroying and tracking.
#include <platform/menu.h>

#include <string>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

// Exercises popup menus both through platform functions such as AppendMenu and TrackPopupMenu and
// through the ZubHeadless_ calls, on the same handles. The fixture gives a test one empty menu and
// destroys it, with the submenus still attached, before the base class compares its counts.
// EntriesOf turns a menu into a list that one expectation can compare, and Choose plays the user
// by noting where a menu is tracked and returning a prepared choice.
struct Entry {
    std::string label;
    unsigned id;
    void* submenu;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// A dead handle reports a count of -1, so the loop does not run and the result is empty, the same
// as for an empty menu. Tests that must tell the two apart ask for the count itself.
std::vector<Entry> EntriesOf(void* menu) {
    std::vector<Entry> entries;
    const int count = ZubHeadless_GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char label[64];
        // The id starts at 99 because submenu entries are expected to read back as 0; starting at
        // 0 would hide an id that was never written.
        Entry e{"", 99, nullptr};
        EXPECT_TRUE(ZubHeadless_GetMenuItem(menu, i, label, sizeof label, &e.id, &e.submenu));
        e.label = label;
        entries.push_back(e);
    }
    return entries;
}

class MenuTest : public HeadlessTest {
protected:
    void TearDown() override {
        ZubHeadless_DestroyMenu(menu);
        // Clears the menu responder, whose context is a record local to a finished test.
        HeadlessTest::TearDown();
    }
    void* menu = ZubHeadless_CreatePopupMenu();
};

TEST_F(MenuTest, EntriesReadBackInOrder) {
    const Hmenu sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(sub, kMfString, 32811, "M1_3 Views + 1 AutoPan"));
    ASSERT_TRUE(ZubHeadless_AppendMenuItem(menu, "Host entry", 40001));
    // With kMfPopup the id argument carries the submenu handle, so the entry reads back with id 0
    // and the handle in its submenu field.
    ASSERT_TRUE(AppendMenu(static_cast<Hmenu>(menu), kMfPopup, reinterpret_cast<uintptr_t>(sub), "Camera_Mode"));
    const std::vector<Entry> expected = {{"Host entry", 40001, nullptr}, {"Camera_Mode", 0, sub}};
    EXPECT_EQ(EntriesOf(menu), expected);
    EXPECT_EQ(GetMenuItemCount(sub), 1);
    const std::vector<Entry> subEntries = {{"M1_3 Views + 1 AutoPan", 32811, nullptr}};
    EXPECT_EQ(EntriesOf(sub), subEntries);
}

TEST_F(MenuTest, LongLabelsAreCutAndTerminated) {
    ZubHeadless_AppendMenuItem(menu, "M2_1 View + 1 AutoPan + 1 CPI ", 32812);
    // Five bytes hold four characters and the terminator, so the label is cut to "M2_1".
    char label[5] = "xxxx";
    EXPECT_TRUE(ZubHeadless_GetMenuItem(menu, 0, label, sizeof label, nullptr, nullptr));
    EXPECT_STREQ(label, "M2_1");
    EXPECT_FALSE(ZubHeadless_GetMenuItem(menu, 1, label, sizeof label, nullptr, nullptr));
    EXPECT_FALSE(ZubHeadless_GetMenuItem(menu, -1, label, sizeof label, nullptr, nullptr));
}

TEST_F(MenuTest, RemovingAnEntryKeepsItsSubmenu) {
    void* sub = ZubHeadless_CreatePopupMenu();
    ZubHeadless_AppendMenuItem(sub, "Inner", 7);
    ZubHeadless_AppendMenuItem(menu, "First", 1);
    ZubHeadless_AppendSubmenu(menu, "Sub", sub);
    EXPECT_TRUE(RemoveMenu(static_cast<Hmenu>(menu), 1, kMfByPosition));
    // "Sub" was at position 1; with only position 0 left, the same call fails.
    EXPECT_FALSE(RemoveMenu(static_cast<Hmenu>(menu), 1, kMfByPosition));
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(menu), 1);
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(sub), 1) << "the submenu lives on";
    // Once detached, the submenu is no longer reached from the fixture's menu, so the test
    // destroys it itself.
    EXPECT_TRUE(ZubHeadless_DestroyMenu(sub));
}

TEST_F(MenuTest, RemovingByCommandSearchesSubmenus) {
    void* sub = ZubHeadless_CreatePopupMenu();
    ZubHeadless_AppendMenuItem(sub, "Inner", 7);
    ZubHeadless_AppendSubmenu(menu, "Sub", sub);
    // Flags of 0 look up 7 as a command id, not as a position; the menu has just one entry at its
    // own level.
    EXPECT_TRUE(RemoveMenu(static_cast<Hmenu>(menu), 7, 0));
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(sub), 0);
    EXPECT_FALSE(RemoveMenu(static_cast<Hmenu>(menu), 7, 0));
}

TEST_F(MenuTest, DestroyingAMenuDestroysItsSubmenus) {
    void* outer = ZubHeadless_CreatePopupMenu();
    void* sub = ZubHeadless_CreatePopupMenu();
    ZubHeadless_AppendSubmenu(outer, "Sub", sub);
    ZubHeadless_AppendSubmenu(sub, "Loop", outer);  // a menu that reaches itself still ends
    EXPECT_TRUE(ZubHeadless_DestroyMenu(outer));
    // -1 marks a destroyed menu, where an empty one would give 0.
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(outer), -1);
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(sub), -1);
    EXPECT_FALSE(ZubHeadless_DestroyMenu(sub));
    EXPECT_FALSE(ZubHeadless_AppendMenuItem(outer, "Late", 1));
    EXPECT_FALSE(ZubHeadless_GetMenuItem(outer, 0, nullptr, 0, nullptr, nullptr));
}

TEST_F(MenuTest, SubmenuEntriesNeedALiveMenu) {
    EXPECT_FALSE(ZubHeadless_AppendSubmenu(menu, "Nothing", nullptr));
    HostWindow host;
    EXPECT_FALSE(ZubHeadless_AppendSubmenu(menu, "Window", host.Get())) << "a window is no menu";
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(host.Get()), -1);
    // The refused appends must not leave a half-made entry behind.
    EXPECT_EQ(ZubHeadless_GetMenuItemCount(menu), 0);
}

struct TrackRecord {
    void* menu = nullptr;
    int x = 0, y = 0;
    int calls = 0;
    unsigned choice = 0;
};

// The context is the TrackRecord registered with the responder, so it must stay alive while menus
// are tracked.
unsigned Choose(void* context, void* menu, int x, int y) {
    auto* record = static_cast<TrackRecord*>(context);
    record->menu = menu;
    record->x = x;
    record->y = y;
    ++record->calls;
    return record->choice;
}

TEST_F(MenuTest, TrackingAsksTheResponder) {
    HostWindow host;
    TrackRecord record;
    record.choice = 32812;
    EXPECT_EQ(TrackPopupMenu(static_cast<Hmenu>(menu), kTpmReturnCmd, 10, 20, host.Handle()), 0)
        << "no responder: dismissed";
    ZubHeadless_SetMenuResponder(Choose, &record);
    EXPECT_EQ(TrackPopupMenu(static_cast<Hmenu>(menu), kTpmReturnCmd, 10, 20, host.Handle()), 32812);
    EXPECT_EQ(record.menu, menu);
    EXPECT_EQ(record.x, 10);
    EXPECT_EQ(record.y, 20);
    EXPECT_EQ(TrackPopupMenu(nullptr, kTpmReturnCmd, 0, 0, host.Handle()), 0);
    void* gone = ZubHeadless_CreatePopupMenu();
    ZubHeadless_DestroyMenu(gone);
    EXPECT_EQ(TrackPopupMenu(static_cast<Hmenu>(gone), kTpmReturnCmd, 0, 0, host.Handle()), 0);
    // Four menus were tracked, but the first had no responder and the last two no live menu, which
    // leaves one call.
    EXPECT_EQ(record.calls, 1) << "no menu, no responder call";
}

// Without kTpmReturnCmd the choice is posted to the owner.
TEST_F(MenuTest, TrackingWithoutReturnCommandPostsTheChoice) {
    std::vector<Event> log;  // outlives the host, which reports its WM_DESTROY
    HostWindow host;
    ZubHeadless_SetWindowCallback(
        host.Get(),
        [](void* context, void* window, unsigned message, uintptr_t wParam, intptr_t) {
            static_cast<std::vector<Event>*>(context)->push_back({"host", static_cast<Hwnd>(window), message, wParam});
        },
        &log);
    TrackRecord record;
    record.choice = 40001;
    ZubHeadless_SetMenuResponder(Choose, &record);
    // Here 1 reports success and is not the chosen id; 40001 reaches the owner only when the queue
    // runs.
    EXPECT_EQ(TrackPopupMenu(static_cast<Hmenu>(menu), 0, 0, 0, host.Handle()), 1);
    EXPECT_TRUE(log.empty());
    ZubHeadless_Advance(0);
    const std::vector<Event> expected = {{"host", host.Handle(), kWmCommand, 40001}};
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace zub::platform::test
