// Posted messages, window placement and cursors.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <platform/system.h>
#include <resource.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;
using platform::Message;

// Counts how often the command ID_MODE_M2 reaches the dialog through its message table.
class InputProbe : public Dialog {
public:
    InputProbe() : Dialog(IDD_FISHEYE_VIEWER, nullptr) {}
    int modeM2Count = 0;

protected:
    intptr_t WindowProc(const Message& m) override { return Dispatch(*this, kTable, m); }

private:
    void OnModeM2() { ++modeM2Count; }
    static constexpr platform::MessageEntry<InputProbe> kTable[] = {
        platform::OnCommand(ID_MODE_M2, &InputProbe::OnModeM2),
    };
};

using SystemTest = ShownDialogTest<InputProbe>;

TEST_F(SystemTest, APostedCommandRunsOnlyWhenTheQueueIsServed) {
    ASSERT_TRUE(platform::PostMessage(dialog.GetSafeHwnd(), platform::kWmCommand, ID_MODE_M2, 0));
    // Posting merely queues the command, so the handler must not have run yet; a count of 1 here
    // would mean it was sent directly.
    EXPECT_EQ(dialog.modeM2Count, 0);
    EXPECT_TRUE(PumpUntil([&] { return dialog.modeM2Count == 1; }, 1000));
}

TEST_F(SystemTest, MoveWindowPlacesTheChildInItsParentsClientArea) {
    ASSERT_TRUE(platform::MoveWindow(dialog.GetSafeHwnd(), 5, 6, 720, 540, true));
    // GetWindowRect answers in screen pixels. MapWindowPoints then treats the rectangle as two
    // points and converts both corners to the host's client coordinates, the system in which 5, 6
    // was given.
    RECT placed{};
    ::GetWindowRect(dialog.GetSafeHwnd(), &placed);
    ::MapWindowPoints(nullptr, host.Get(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 5);
    EXPECT_EQ(placed.top, 6);
    // The client area equals the full 720 x 540 that was asked for, so the check also relies on
    // the dialog having no frame of its own.
    EXPECT_EQ(dialog.GetClientRect().right, 720);
    EXPECT_EQ(dialog.GetClientRect().bottom, 540);
    dialog.MoveWindow(0, 0, 400, 300, false);
    EXPECT_EQ(dialog.GetClientRect().right, 400);
}

TEST_F(SystemTest, IsWindowFollowsTheWindowsLife) {
    // Kept in a local because the raw handle is still needed after DestroyWindow, to ask whether
    // it is alive.
    const HWND hWnd = dialog.GetSafeHwnd();
    EXPECT_TRUE(platform::IsWindow(hWnd));
    dialog.DestroyWindow();
    EXPECT_FALSE(platform::IsWindow(hWnd));
}

TEST(CursorTest, StandardCursorsAreTheSystemsShapes) {
    struct Case {
        platform::StandardCursor which;
        LPCSTR id;
    };
    const Case kCases[] = {
        {platform::StandardCursor::Arrow, IDC_ARROW},
        {platform::StandardCursor::Move, IDC_SIZEALL},
        {platform::StandardCursor::SizeHorizontal, IDC_SIZEWE},
        {platform::StandardCursor::SizeVertical, IDC_SIZENS},
    };
    for (const Case& c : kCases) {
        const platform::Hcursor cursor = platform::LoadStandardCursor(c.which);
        EXPECT_NE(cursor, nullptr);
        // The system's standard cursors are shared, so loading one twice gives the same handle and
        // comparing handles is enough. For the same reason they are not destroyed here.
        EXPECT_EQ(reinterpret_cast<HCURSOR>(cursor), ::LoadCursorA(nullptr, c.id));
    }
}

// A 32 x 32 monochrome cursor file with its hot spot at (3, 5).
std::vector<unsigned char> CursorFile() {
    std::vector<unsigned char> file;
    // Low byte first, as the file format wants: 0x0102 is stored as 02 01. put32 builds on it, low
    // half first.
    auto put16 = [&](unsigned v) {
        file.push_back(static_cast<unsigned char>(v));
        file.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // A 40-byte header, two 4-byte colours, then two masks. A mask row is 32 bits, or 4 bytes, and
    // 32 rows make 128, so the total is 304.
    const unsigned imageSize = 40 + 8 + 128 + 128;
    put16(0), put16(2), put16(1);  // directory: a cursor, one image
    file.push_back(32), file.push_back(32), file.push_back(2), file.push_back(0);
    // The image starts at byte 22, after the 6-byte directory header and its single 16-byte entry.
    put16(3), put16(5), put32(imageSize), put32(6 + 16);            // hot spot, size, offset
    put32(40), put32(32), put32(64), put16(1), put16(1), put32(0);  // header; height counts both masks
    put32(0), put32(0), put32(0), put32(2), put32(0);
    put32(0x000000), put32(0xFFFFFF);                               // two-colour table
    // Rows are stored bottom-up, so the first 16 are the lower half. 0xFFFF0000 is written as 00
    // 00 FF FF, which sets the right 16 pixels. Under an AND mask of ones, a set bit inverts the
    // screen and a clear bit leaves it alone.
    for (int i = 0; i < 32; ++i) put32(i < 16 ? 0xFFFF0000u : 0u);  // XOR mask
    for (int i = 0; i < 32; ++i) put32(0xFFFFFFFFu);                // AND mask
    return file;
}

TEST(CursorTest, CursorFilesLoadAndMissingOnesGiveNull) {
    EXPECT_EQ(platform::LoadCursorFromFile("C:\\no such folder\\move_rm.cur"), nullptr);

    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "zub_test_cursor.cur";
    const std::vector<unsigned char> bytes = CursorFile();
    // Binary mode matters: text mode would put an extra byte before any 0x0A and shift the data
    // behind it.
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    const platform::Hcursor cursor = platform::LoadCursorFromFile(path.c_str());
    EXPECT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(reinterpret_cast<HCURSOR>(cursor), &info));
    EXPECT_FALSE(info.fIcon);
    // These come from the directory entry written by CursorFile, which shows that the file itself
    // was parsed and no default cursor was substituted.
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    // GetIconInfo creates these bitmaps for the caller, who has to delete them; a monochrome
    // cursor has no colour bitmap, hence the null checks.
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DestroyCursor(reinterpret_cast<HCURSOR>(cursor));
    std::remove(path.c_str());
}

TEST_F(SystemTest, TheClassCursorIsInstalledForTheWindowsClass) {
    const HWND hWnd = dialog.GetSafeHwnd();
    // The cursor belongs to the window class, not to this one window, so the old value is saved
    // and put back to keep other windows of the class unaffected.
    const ULONG_PTR before = ::GetClassLongPtrA(hWnd, GCLP_HCURSOR);
    const platform::Hcursor move = platform::LoadStandardCursor(platform::StandardCursor::Move);
    platform::SetClassCursor(hWnd, move);
    EXPECT_EQ(::GetClassLongPtrA(hWnd, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(move));
    ::SetClassLongPtrA(hWnd, GCLP_HCURSOR, before);
}

}  // namespace
}  // namespace zub::test
