// The "Image Alignment" dialog on the real window system: found by its
// caption while its modal loop runs, driven with mouse messages, ended with
// OK or Cancel; and the 148-byte record the host receives.
#include <resource.h>

#include <cmath>
#include <functional>
#include <string>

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
    bool notified;  // OK tells the host, Cancel nobody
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

    if (!c.notified) {
        EXPECT_TRUE(m_host.notifications.empty());
        RunFrames(3);
        ExpectDrawn(Screen(), {325, 0, 320, 240});
        return;
    }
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

// A 1280 x 1024 frame with the camera's circle (485, 597, 500) in force: the
// dialog opens on it, centred at (224, 182) of the preview with radius 188,
// 8/3 frame pixels per preview pixel.
const AlignmentCase kCases[] = {
    {"MoveThenOk", {{WM_MOUSEMOVE, 5, 5}}, IDOK, true, 485, 597, 500},
    {"DragThenOk",
     {{WM_MOUSEMOVE, 224, 182},
      {WM_LBUTTONDOWN, 224, 182},
      {WM_MOUSEMOVE, 234, 177},
      {WM_LBUTTONUP, 234, 177},
      {WM_MOUSEMOVE, 234, 177}},
     IDOK, true, 472, 624, 500},
    {"DragThenCancel",
     {{WM_MOUSEMOVE, 224, 182}, {WM_LBUTTONDOWN, 224, 182}, {WM_MOUSEMOVE, 260, 200}, {WM_LBUTTONUP, 260, 200}},
     IDCANCEL, false, 485, 597, 500},
};

INSTANTIATE_TEST_SUITE_P(Dialog, AlignmentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AlignmentCase>& info) { return info.param.name; });

RECT ItemRect(HWND dialog, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Opens the dialog, runs `look` on it once it shows, then cancels it.
class AlignmentDialogTest : public ViewerTest {
protected:
    void LookAtTheDialog(const std::function<void(HWND dialog)>& look) {
        ModalDriver driver(
            {[&] { return ShownAlignmentDialog() != nullptr; },
             [&] {
                 const HWND dialog = ShownAlignmentDialog();
                 ::UpdateWindow(dialog);
                 look(dialog);
                 ::SendMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
                 return true;
             }},
            5000, [] {
                if (const HWND dialog = ShownAlignmentDialog()) ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        Command(ID_IMAGE_ALIGNMENT);
        ASSERT_TRUE(driver.Finished());
    }
};

// Whatever the dialog font and the screen's dpi, the client area holds the
// whole 480 x 384 preview with OK and Cancel below it.
TEST_F(AlignmentDialogTest, DialogLayoutTheAlignmentDialogHoldsThePreviewWithItsButtonsBelow) {
    RunFrames(2);
    RECT client{}, ok{}, cancel{};
    Pixels shown;
    LookAtTheDialog([&](HWND dialog) {
        ::GetClientRect(dialog, &client);
        ok = ItemRect(dialog, IDOK);
        cancel = ItemRect(dialog, IDCANCEL);
        shown = CaptureClient(dialog);
    });
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_GE(client.right, 480);
    EXPECT_GE(client.bottom, 384);
    for (const RECT& button : {ok, cancel}) {
        EXPECT_GE(button.top, 384);
        EXPECT_LE(button.bottom, client.bottom);
        EXPECT_GE(button.left, 0);
        EXPECT_LE(button.right, client.right);
        EXPECT_GT(button.right - button.left, 0);
    }
    EXPECT_LE(ok.right, cancel.left);
    // The preview's right and lower edges are on screen, not the dialog's face.
    ASSERT_GE(shown.width, 480);
    ASSERT_GE(shown.height, 384);
    EXPECT_GT(shown.ShareOtherThan({474, 0, 6, 384}, face), 0.9);
    EXPECT_GT(shown.ShareOtherThan({0, 378, 480, 6}, face), 0.9);
    ::testing::Test::RecordProperty("alignment_client",
                                    std::to_string(client.right) + "x" + std::to_string(client.bottom));
}

// A 16:9 camera: the preview shows the whole frame at one factor (1/4),
// 480 x 270 centred with mid-grey bands above and below, and the overlay
// circle round on the camera's circle, centred at (240, 192) with radius 133.
TEST_F(AlignmentDialogTest, DialogLayoutThePreviewKeepsAWideFramesProportions) {
    UseCamera({1920, 1080, 540, 960, 530});
    RunFrames(2);
    Pixels shown;
    LookAtTheDialog([&](HWND dialog) { shown = CaptureClient(dialog); });
    ASSERT_GE(shown.width, 480);
    ASSERT_GE(shown.height, 384);
    const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255);
    EXPECT_EQ(shown.ShareOtherThan({0, 0, 480, 57}, grey), 0.0);
    EXPECT_EQ(shown.ShareOtherThan({0, 327, 480, 57}, grey), 0.0);
    // The frame's corners are dark, outside the camera's circle; its middle is the scene.
    EXPECT_GT(shown.ShareOtherThan({0, 57, 40, 20}, grey), 0.9);
    EXPECT_GT(shown.Hues({0, 57, 480, 270}).size(), 480u * 270u / 4);
    int dots = 0, onTheRim = 0;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 480; ++x) {
            if (shown.ColourAt(x, y) != white) continue;
            ++dots;
            onTheRim += std::abs(std::hypot(x - 240, y - 192) - 133) < 2.5;
        }
    // The scene's moving object is white too; the circle's dots are about 720.
    EXPECT_GT(onTheRim, 600) << dots;
}

// The host tears the viewer down from a timer of its own while the dialog is
// up: the dialog ends as by Cancel, the host hears nothing more.
class AlignmentTeardownTest : public ViewerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AlignmentTeardownTest, TheDialogEndsAndTheHostHearsNothing) {
    const bool release = GetParam();
    RunFrames(2);
    HWND dialog = nullptr;
    ModalDriver driver(
        {[&] {
             dialog = ShownAlignmentDialog();
             return dialog != nullptr;
         },
         [&] {
             ::SendMessageA(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(224, 182));
             if (release) {
                 m_library.release(m_fisheye);
                 m_fisheye = nullptr;
             } else {
                 m_fisheye->DestroyWnd(0);
             }
             return true;
         }},
        5000, [] {
            if (const HWND shown = ShownAlignmentDialog()) ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
        });
    Command(ID_IMAGE_ALIGNMENT);
    ASSERT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.TimedOut()) << "the dialog stayed up";
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_FALSE(::IsWindow(m_viewer));
    PumpFor(200);
    EXPECT_TRUE(m_host.notifications.empty());
    EXPECT_TRUE(m_window.Commands().empty());
}

INSTANTIATE_TEST_SUITE_P(Host, AlignmentTeardownTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ReleaseFromATimer" : "DestroyWndFromATimer";
                         });

}  // namespace
}  // namespace zub::test
