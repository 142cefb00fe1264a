// The "Image Alignment" dialog on the real window system: found by its
// caption while its modal loop runs, driven with mouse messages, ended with
// OK or Cancel; and the 148-byte record the host receives.
#include <resource.h>

#include "modal_driver.h"
#include "viewer_fixture.h"

namespace zub::test {
namespace {

HWND ShownAlignmentDialog() {
    const HWND dialog = ::FindWindowA(nullptr, "Image Alignment");
    return dialog != nullptr && ::IsWindowVisible(dialog) ? dialog : nullptr;
}

void Mouse(HWND dialog, UINT message, int x, int y) {
    ::SendMessageA(dialog, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

struct AlignmentCase {
    const char* name;
    // Pointer messages in client coordinates of the dialog, then the button.
    std::vector<std::tuple<UINT, int, int>> pointer;
    int button;
    int32_t row, col, radius;
};

void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

class AlignmentTest : public ViewerTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(AlignmentTest, TheHostReceivesTheCircleInA148ByteRecord) {
    const AlignmentCase& c = GetParam();
    RunFrames(2);
    m_timers.Reset();
    HWND seen = nullptr;
    HWND owner = nullptr;
    int viewerTicksDuringDialog = 0;
    ModalDriver driver(
        {[&] {
             seen = ShownAlignmentDialog();
             return seen != nullptr;
         },
         [&] {
             owner = ::GetWindow(seen, GW_OWNER);
             for (const auto& [message, x, y] : c.pointer) Mouse(seen, message, x, y);
             return true;
         },
         [&] {
             // The viewer's timers keep arriving during the dialog.
             viewerTicksDuringDialog = m_timers.For(m_viewer);
             if (viewerTicksDuringDialog < 3) return false;
             ::SendMessageA(::GetDlgItem(seen, c.button), BM_CLICK, 0, 0);
             return true;
         }},
        5000, [] {
            if (const HWND dialog = ShownAlignmentDialog()) ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    Command(ID_IMAGE_ALIGNMENT);
    ASSERT_TRUE(driver.Finished()) << "the dialog did not show";
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_FALSE(::IsWindow(seen));
    // A dialog made for a child window is owned by that window's top-level window.
    EXPECT_EQ(owner, m_window.Get());
    EXPECT_GE(viewerTicksDuringDialog, 3);

    ASSERT_EQ(m_host.notifications.size(), 1u);
    const TestHost::Notification& n = m_host.notifications[0];
    EXPECT_EQ(n.reserved, 0);
    EXPECT_EQ(n.kind, 1);
    EXPECT_EQ(n.length, 148);
    const FisheyeAlignInfo info = n.Info();
    EXPECT_EQ(info.dwReserved, 0u);
    EXPECT_EQ(info.nCenterRow, c.row);
    EXPECT_EQ(info.nCenterCol, c.col);
    EXPECT_EQ(info.nRadius, c.radius);
    EXPECT_EQ(info.nRadiusV, c.radius);
    for (uint8_t b : info.byReserved) EXPECT_EQ(b, 0);
    // The viewer goes on in M1 with the applied circle.
    RunFrames(3);
    ExpectDrawn(Screen(), {325, 0, 320, 240});
}

// A 1280 x 1024 frame; the starting circle is centred at (223, 181) of the
// preview with radius 187, 8/3 frame pixels per preview pixel.
const AlignmentCase kCases[] = {
    {"MoveThenOk", {{WM_MOUSEMOVE, 5, 5}}, IDOK, 482, 594, 498},
    {"DragThenOk",
     {{WM_MOUSEMOVE, 223, 181},
      {WM_LBUTTONDOWN, 223, 181},
      {WM_MOUSEMOVE, 233, 176},
      {WM_LBUTTONUP, 233, 176},
      {WM_MOUSEMOVE, 233, 176}},
     IDOK, 469, 621, 498},
    {"MoveThenCancel", {{WM_MOUSEMOVE, 5, 5}}, IDCANCEL, 485, 597, 500},
};

INSTANTIATE_TEST_SUITE_P(Dialog, AlignmentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AlignmentCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zub::test
