// Dialog templates become windows of the right pixel size.
#include <templates.h>

#include "headless_fixture.h"

namespace zub::platform::test {
namespace {

using headless::MulDiv;

struct MulDivCase {
    int a, b, c, expected;
};

TEST(MulDivTest, RoundsHalfAwayFromZero) {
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

struct WindowGeometry {
    int x, y, width, height;
};

WindowGeometry RectOf(void* window) {
    WindowGeometry g{-1, -1, -1, -1};
    EXPECT_TRUE(ZubHeadless_GetWindowRect(window, &g.x, &g.y, &g.width, &g.height));
    return g;
}

void ExpectClientSize(void* window, int width, int height) {
    int w = -1, h = -1;
    ASSERT_TRUE(ZubHeadless_GetClientSize(window, &w, &h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

// Base units 7 x 13 for "Arial" 8 pt: 433 x 279 units are 758 x 453 pixels.
TEST_F(DialogUnitsTest, ViewerTemplateIsAChildWithAHiddenButton) {
    HostWindow host;
    RecordingDialog viewer;
    ASSERT_TRUE(viewer.Create(host.Handle()));
    void* window = viewer.GetSafeHwnd();

    ExpectClientSize(window, 758, 453);
    const WindowGeometry rect = RectOf(window);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 758);  // no border
    EXPECT_EQ(rect.height, 453);
    EXPECT_EQ(viewer.GetClientRect().right, 758);
    EXPECT_EQ(viewer.GetClientRect().bottom, 453);
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(window)) << "created without WS_VISIBLE";
    EXPECT_EQ(ZubHeadless_FindWindow(""), host.Get()) << "the child is no top-level window";

    void* button = ZubHeadless_GetDlgItem(window, IDC_FISHEYE_OK);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, viewer.GetDlgItem(IDC_FISHEYE_OK));
    const WindowGeometry b = RectOf(button);
    EXPECT_EQ(b.x, 473);
    EXPECT_EQ(b.y, 359);
    EXPECT_EQ(b.width, 88);
    EXPECT_EQ(b.height, 23);
    char text[8];
    EXPECT_EQ(ZubHeadless_GetWindowText(button, text, sizeof text), 2);
    EXPECT_STREQ(text, "OK");

    viewer.ShowWindow(kSwShow);
    EXPECT_TRUE(ZubHeadless_IsWindowVisible(window));
    EXPECT_FALSE(ZubHeadless_IsWindowVisible(button));
}

// "MS Shell Dlg" 8 pt, 7 x 13: 316 x 290 units are a 553 x 471 client area
// inside a 3-pixel frame and a 19-pixel caption.
TEST_F(DialogUnitsTest, AlignmentTemplateIsACaptionedPopup) {
    HostWindow host;
    RecordingDialog owner;
    ASSERT_TRUE(owner.Create(host.Handle()));
    owner.MoveWindow(30, 40, 700, 500, false);
    RecordingDialog popup(IDD_IMAGE_ALIGNMENT, &owner);
    ASSERT_TRUE(popup.Create(owner.GetSafeHwnd()));
    void* window = popup.GetSafeHwnd();

    ExpectClientSize(window, 553, 471);
    const WindowGeometry rect = RectOf(window);
    EXPECT_EQ(rect.width, 559);
    EXPECT_EQ(rect.height, 496);
    EXPECT_EQ(rect.x, 30) << "opens at the owner's client origin on screen";
    EXPECT_EQ(rect.y, 40);
    EXPECT_EQ(ZubHeadless_FindWindow("Image Alignment"), window);

    struct Button {
        int id;
        const char* text;
        WindowGeometry rect;
    };
    const Button buttons[] = {{kIdOk, "OK", {359, 437, 88, 23}}, {kIdCancel, "Cancel", {453, 437, 88, 23}}};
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
    EXPECT_EQ(unknown.inits, 0);
    RecordingDialog viewer;
    ASSERT_TRUE(viewer.Create(host.Handle()));
    EXPECT_FALSE(viewer.Create(host.Handle())) << "one window per dialog";
    EXPECT_EQ(viewer.inits, 1);
}

}  // namespace
}  // namespace zub::platform::test
