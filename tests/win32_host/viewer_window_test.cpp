// The viewer as a child window of the host's, on the real window system.
#include "viewer_fixture.h"

namespace zub::test {
namespace {

TEST(ComponentLibraryTest, ExportsResolveByTheirPlainNames) {
    ComponentLibrary library;
    ASSERT_TRUE(library.Loaded());
    IFishEye* fisheye = library.create();
    ASSERT_NE(fisheye, nullptr);
    EXPECT_EQ(fisheye->CreateWnd(0, nullptr), nullptr);
    EXPECT_TRUE(library.release(fisheye));
    EXPECT_FALSE(library.release(nullptr));
}

using ViewerWindowTest = ViewerTest;

TEST_F(ViewerWindowTest, OpensAsAVisibleChildOfTheHostWindow) {
    EXPECT_TRUE(::IsWindow(m_viewer));
    EXPECT_TRUE(::IsWindowVisible(m_viewer));
    EXPECT_EQ(::GetParent(m_viewer), m_window.Get());
    EXPECT_EQ(::GetAncestor(m_viewer, GA_ROOT), m_window.Get());
    const LONG style = ::GetWindowLongA(m_viewer, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_EQ(::GetMenu(m_viewer), nullptr);
    // At the top-left corner of the host's client area.
    RECT window{};
    ::GetWindowRect(m_viewer, &window);
    POINT corner{0, 0};
    ::ClientToScreen(m_window.Get(), &corner);
    EXPECT_EQ(window.left, corner.x);
    EXPECT_EQ(window.top, corner.y);
    // As wide as its template, which follows the screen's dpi, and as tall
    // as the layouts at that width's scale: 650 x 530 at 96 dpi.
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    if (dpi == 96) {
        EXPECT_EQ(m_initialSize.cx, 650);
    }
    EXPECT_GT(m_initialSize.cx, 320);
    EXPECT_EQ(m_initialSize.cy, (530 * m_initialSize.cx + 325) / 650);
    ::testing::Test::RecordProperty("viewer_client",
                                    std::to_string(m_initialSize.cx) + "x" + std::to_string(m_initialSize.cy));
    // Before any frame the whole client area shows one colour.
    const Pixels empty = Screen();
    ExpectBlank(empty, {0, 0, empty.width, empty.height});
}

TEST_F(ViewerWindowTest, ItsFrameTimerTicksNoFasterThanEvery33Milliseconds) {
    m_timers.Reset();
    const DWORD start = ::GetTickCount();
    PumpFor(500);
    const DWORD elapsed = ::GetTickCount() - start;
    // Timer 100 alone runs until frames arrive. A loaded machine may deliver
    // fewer ticks, never more.
    EXPECT_GT(m_timers.For(m_viewer), 0);
    EXPECT_LE(m_timers.For(m_viewer), static_cast<int>(elapsed / 33) + 2);
}

TEST_F(ViewerWindowTest, MoveWndPlacesItInTheParentsClientArea) {
    Move(900, 600);
    RECT client{};
    ::GetClientRect(m_viewer, &client);
    EXPECT_EQ(client.right, 900);
    EXPECT_EQ(client.bottom, 600);
    const RECT placed = {40, 30, 40 + 500, 30 + 400};
    m_fisheye->MoveWnd(0, &placed);
    RECT window{};
    ::GetWindowRect(m_viewer, &window);
    POINT origin{0, 0};
    ::ClientToScreen(m_window.Get(), &origin);
    EXPECT_EQ(window.left - origin.x, 40);
    EXPECT_EQ(window.top - origin.y, 30);
    EXPECT_EQ(window.right - window.left, 500);
    EXPECT_EQ(window.bottom - window.top, 400);
}

}  // namespace
}  // namespace zub::test
