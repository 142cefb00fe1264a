// Dialog templates become windows of the right pixel size.
#include <templates.h>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

using headless::MulDiv;

// Checks the path from template units to window pixels: first the rounding division by itself,
// then dialogs created from two templates and measured through the headless window calls, and last
// the placement of a popup over its owner. The dialog tests run on a fixture that counts windows
// before and after, so each declares its host first and the dialogs on it are destroyed before it.
struct MulDivCase {
    int a, b, c, expected;
};

TEST(MulDivTest, RoundsHalfAwayFromZero) {
    // A plain integer division would give 472 for 1890 / 4 where 473 is expected. Two negative
    // operands cancel, so -7 and -4 give the same 473. The last product is 6000000000 and its
    // half, 3000000000, still exceeds an int, hence -1, the same answer as for a zero divisor.
    const MulDivCase cases[] = {
        {433, 7, 4, 758},                       // 757.75
        {270, 7, 4, 473},                       // 472.5 rounds up
        {221, 13, 8, 359},                      // 359.125
        {14, 13, 8, 23},                        // 22.75
        {-270, 7, 4, -473},                     // -472.5 rounds away from zero
        {270, -7, -4, 473},     {5, 3, 0, -1},  // no divisor
        {2000000000, 3, 2, -1},                 // overflow
    };
    for (const MulDivCase& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

using DialogUnitsTest = HeadlessTest;

// Position and size, unlike the Rect of the last test, which holds right and bottom edges.
struct WindowGeometry {
    int x, y, width, height;
};

WindowGeometry RectOf(void* window) {
    // No expected value below is -1, so a failed query cannot pass as a match.
    WindowGeometry g{-1, -1, -1, -1};
    EXPECT_TRUE(ZubHeadless_GetWindowRect(window, &g.x, &g.y, &g.width, &g.height));
    return g;
}

void ExpectClientSize(void* window, int width, int height) {
    int w = -1, h = -1;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(ZubHeadless_GetClientSize(window, &w, &h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

// Base units 6 x 12 for "Arial" 8 pt: 433 x 279 units are 650 x 419 pixels.
TEST_F(DialogUnitsTest, ViewerTemplateIsAChildWithAHiddenButton) {
    HostWindow host;
    RecordingDialog viewer;
    ASSERT_TRUE(viewer.Create(host.Handle()));
    void* window = viewer.GetSafeHwnd();

    // Both sizes fall on a half: 433 * 6 / 4 = 649.5 and 279 * 12 / 8 = 418.5. Truncating would
    // lose a pixel each way.
    ExpectClientSize(window, 650, 419);
    const WindowGeometry rect = RectOf(window);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 650);  // no border
    EXPECT_EQ(rect.height, 419);
    EXPECT_EQ(viewer.GetClientRect().right, 650);
    EXPECT_EQ(viewer.GetClientRect().bottom, 419);
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(window)) << "created without WS_VISIBLE";
    EXPECT_EQ(ZubHeadless_FindWindow(""), host.Get()) << "the child is no top-level window";

    void* button = ZubHeadless_GetDlgItem(window, IDC_FISHEYE_OK);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, viewer.GetDlgItem(IDC_FISHEYE_OK));
    const WindowGeometry b = RectOf(button);
    EXPECT_EQ(b.x, 405);
    EXPECT_EQ(b.y, 332);
    EXPECT_EQ(b.width, 75);
    EXPECT_EQ(b.height, 21);
    char text[8];
    // The returned length leaves out the terminating null.
    EXPECT_EQ(ZubHeadless_GetWindowText(button, text, sizeof text), 2);
    EXPECT_STREQ(text, "OK");

    viewer.ShowWindow(kSwShow);
    EXPECT_TRUE(ZubHeadless_IsWindowVisible(window));
    // With its parent now shown, the button can only be hidden by its own state.
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(button));
}

// "MS Shell Dlg" 8 pt, 6 x 12: 316 x 290 units are a 474 x 435 client area
// inside a 3-pixel frame and a 19-pixel caption.
TEST_F(DialogUnitsTest, AlignmentTemplateIsACaptionedPopup) {
    HostWindow host;
    RecordingDialog owner;
    ASSERT_TRUE(owner.Create(host.Handle()));
    // The owner must move before the popup is created, since the popup takes its opening position
    // from it.
    owner.MoveWindow(30, 40, 700, 500, false);
    RecordingDialog popup(IDD_IMAGE_ALIGNMENT, &owner);
    ASSERT_TRUE(popup.Create(owner.GetSafeHwnd()));
    void* window = popup.GetSafeHwnd();

    ExpectClientSize(window, 474, 435);
    const WindowGeometry rect = RectOf(window);
    // 474 + 2 * 3 = 480 wide, and 435 + 2 * 3 + 19 = 460 high.
    EXPECT_EQ(rect.width, 480);
    EXPECT_EQ(rect.height, 460);
    EXPECT_EQ(rect.x, 30) << "opens at the owner's client origin on screen";
    EXPECT_EQ(rect.y, 40);
    EXPECT_EQ(ZubHeadless_FindWindow("Image Alignment"), window);

    struct Button {
        int id;
        const char* text;
        WindowGeometry rect;
    };
    const Button buttons[] = {{kIdOk, "OK", {308, 404, 75, 21}}, {kIdCancel, "Cancel", {389, 404, 75, 21}}};
    for (const Button& expected : buttons) {
        void* button = ZubHeadless_GetDlgItem(window, expected.id);
        ASSERT_NE(button, nullptr) << expected.text;
        const WindowGeometry b = RectOf(button);
        EXPECT_EQ(b.x, expected.rect.x) << expected.text;
        EXPECT_EQ(b.y, expected.rect.y) << expected.text;
        EXPECT_EQ(b.width, expected.rect.width) << expected.text;
        EXPECT_EQ(b.height, expected.rect.height) << expected.text;
        char text[16];
        ZubHeadless_GetWindowText(button, text, sizeof text);
        EXPECT_STREQ(text, expected.text);
    }
}

TEST_F(DialogUnitsTest, CreationFailsWithoutTemplateOrParent) {
    RecordingDialog noParent;
    EXPECT_FALSE(noParent.Create(nullptr)) << "a child template needs a parent";
    HostWindow host;
    RecordingDialog unknown(999);
    EXPECT_FALSE(unknown.Create(host.Handle()));
    // A failed creation must not reach OnInitDialog, and the refused second Create below must not
    // run it again.
    EXPECT_EQ(unknown.inits, 0);
    RecordingDialog viewer;
    ASSERT_TRUE(viewer.Create(host.Handle()));
    EXPECT_FALSE(viewer.Create(host.Handle())) << "one window per dialog";
    EXPECT_EQ(viewer.inits, 1);
}

// A popup asked to stand over its owner's top-level window goes to the
// window's middle, to the work area's middle when the window is off the
// screen, and is kept on the work area.
TEST(CentredPopupTest, CentresOverTheOwnerInsideTheWorkArea) {
    struct Case {
        const char* name;
        Rect owner;
        Rect expected;
    };
    const Rect work = {0, 0, 1920, 1040};
    // The odd origin (5, 7) shows up in no result: only the popup's size, 480 x 460, counts.
    const Rect popup = {5, 7, 5 + 480, 7 + 460};
    const Case cases[] = {
        {"inside", {100, 100, 1380, 1124}, {500, 382, 980, 842}},
        {"reaching past the right", {1600, 200, 2400, 800}, {1440, 270, 1920, 730}},
        {"above the top", {-300, -400, 500, 200}, {0, 0, 480, 460}},
        {"wholly off the screen", {3000, 3000, 3800, 3600}, {720, 290, 1200, 750}},
        {"a sliver on the screen", {-799, 0, 1, 600}, {0, 70, 480, 530}},
        {"smaller than the popup", {900, 500, 1000, 560}, {710, 300, 1190, 760}},
    };
    // "inside" has its middle at (740, 612), less half the popup (240, 230) gives (500, 382).
    // "reaching past the right" would start at 1760 and is pulled back to 1920 - 480 = 1440. One
    // visible column is enough for "a sliver" to count as on the screen, so it is clamped to the
    // left edge, not centred on the work area.
    for (const Case& c : cases) EXPECT_EQ(CentredPopup(popup, c.owner, work), c.expected) << c.name;
    // A popup larger than the work area keeps its top-left corner on it.
    EXPECT_EQ(CentredPopup({0, 0, 2000, 1200}, {100, 100, 300, 300}, work), (Rect{0, 0, 2000, 1200}));
}

}  // namespace
}  // namespace zub::platform::test
