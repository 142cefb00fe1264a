// The pointer's position and capture. The pointer and the foreground window
// belong to the whole desktop, so these tests run alone.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <platform/system.h>
#include <resource.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;
using platform::Message;

class MoveProbe : public Dialog {
public:
    MoveProbe() : Dialog(IDD_FISHEYE_VIEWER, nullptr) {}
    std::vector<platform::Point> moves;

protected:
    intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }

private:
    intptr_t OnMouseMove(const Message& m) {
        moves.push_back(platform::PointFromLParam(m.lParam));
        return Default();
    }
    static constexpr platform::MessageEntry<MoveProbe> kTable[] = {
        platform::OnMessage(platform::kWmMouseMove, &MoveProbe::OnMouseMove),
    };
};

using PointerTest = ShownDialogTest<MoveProbe>;

TEST_F(PointerTest, CursorPositionIsInScreenCoordinates) {
    ASSERT_TRUE(::SetCursorPos(123, 234));
    // Pointer events still under way from earlier moves may land first.
    EXPECT_TRUE(PumpUntil(
        [] {
            const platform::Point p = platform::GetCursorPos();
            return p.x == 123 && p.y == 234;
        },
        2000));
}

// Moves the pointer as the user would: hardware input, in screen pixels.
void MovePointerTo(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ASSERT_EQ(::SendInput(1, &input, sizeof input), 1u);
}

// One attempt: the pointer inside the dialog, the dialog capturing it, then
// the pointer beyond the host window; true when that last move reached the
// dialog.
bool CaptureTakesAMoveOutside(HostWindow& host, MoveProbe& dialog) {
    // Only the foreground window's thread captures the pointer beyond its windows.
    ::SetForegroundWindow(host.Get());
    if (!PumpUntil([&] { return ::GetForegroundWindow() == host.Get(); }, 2000)) return false;
    const auto movedTo = [&](auto where) {
        return [&, where] { return std::any_of(dialog.moves.begin(), dialog.moves.end(), where); };
    };
    dialog.moves.clear();
    POINT inside{20, 20};
    ::ClientToScreen(dialog.GetSafeHwnd(), &inside);
    // From a point next to it, so that the pointer really moves wherever it was.
    MovePointerTo(inside.x + 1, inside.y);
    MovePointerTo(inside.x, inside.y);
    if (!PumpUntil(movedTo([](const platform::Point& p) { return p.x == 20 && p.y == 20; }), 2000)) return false;

    dialog.SetCapture();
    EXPECT_EQ(::GetCapture(), dialog.GetSafeHwnd());
    RECT window{};
    ::GetWindowRect(host.Get(), &window);
    MovePointerTo(window.right + 20, inside.y);
    const int right = dialog.GetClientRect().right;
    const bool reached = PumpUntil(movedTo([right](const platform::Point& p) { return p.x >= right; }), 2000);
    dialog.ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr);
    return reached;
}

TEST_F(PointerTest, CaptureSendsMovesOutsideTheWindowToIt) {
    // Programs that ended just before may still hand the foreground around;
    // a few attempts ride that out, a dialog that never captures fails them all.
    bool reached = false;
    for (int attempt = 0; attempt < 3 && !reached; ++attempt) reached = CaptureTakesAMoveOutside(host, dialog);
    EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace zub::test
