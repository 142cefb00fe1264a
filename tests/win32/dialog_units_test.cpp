// Pixel sizes of the two templates on the real window system. The dialog base
// units follow from each template's font; they are recorded in the test
// output so the headless backend's fixed pairs can be compared with them.
#include <gtest/gtest.h>
#include <platform/dialog.h>
#include <resource.h>
#include <windows.h>

#include <string>

#include "host_window.h"

namespace zub::test {
namespace {

using platform::Dialog;

struct Measured {
    int baseX;  // average character width, pixels (4 horizontal units)
    int baseY;  // character height, pixels (8 vertical units)
    RECT client;
    RECT window;
    std::string face;  // the font the system actually chose for the template's font
};

class Measuring : public Dialog {
public:
    Measuring(int templateId, Dialog* parent) : Dialog(templateId, parent) {}
    Measured measured{};

protected:
    bool OnInitDialog() override {
        RECT units{0, 0, 4, 8};
        ::MapDialogRect(GetSafeHwnd(), &units);
        measured.baseX = units.right;
        measured.baseY = units.bottom;
        measured.client = GetClientRect();
        ::GetWindowRect(GetSafeHwnd(), &measured.window);
        const HDC dc = ::GetDC(GetSafeHwnd());
        const HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
        char face[LF_FACESIZE] = {};
        ::GetTextFaceA(dc, LF_FACESIZE, face);
        measured.face = face;
        ::SelectObject(dc, previous);
        ::ReleaseDC(GetSafeHwnd(), dc);
        if (::GetWindowLongA(GetSafeHwnd(), GWL_STYLE) & WS_POPUP) EndDialog(IDOK);
        return Dialog::OnInitDialog();
    }
};

void Record(const char* name, const Measured& m) {
    const int width = m.window.right - m.window.left;
    const int height = m.window.bottom - m.window.top;
    ::testing::Test::RecordProperty(std::string(name) + "_base_units",
                                    std::to_string(m.baseX) + "x" + std::to_string(m.baseY));
    ::testing::Test::RecordProperty(std::string(name) + "_client",
                                    std::to_string(m.client.right) + "x" + std::to_string(m.client.bottom));
    ::testing::Test::RecordProperty(std::string(name) + "_window",
                                    std::to_string(width) + "x" + std::to_string(height));
    ::testing::Test::RecordProperty(std::string(name) + "_face", m.face);
    std::printf("template %s: font \"%s\", base units %d x %d, client %ld x %ld, window %d x %d\n", name,
                m.face.c_str(), m.baseX, m.baseY, m.client.right, m.client.bottom, width, height);
}

// Pixels of a horizontal or vertical length in dialog units, as MapDialogRect rounds.
int Pixels(int units, int base, int perBase) { return (units * base + perBase / 2) / perBase; }

TEST(DialogUnitsTest, ViewerTemplateSizeFollowsItsFontsBaseUnits) {
    HostWindow host;
    Measuring viewer(IDD_FISHEYE_VIEWER, nullptr);
    ASSERT_TRUE(viewer.Create(host.Get()));
    const Measured& m = viewer.measured;
    Record("152", m);
    // The headless backend sizes its dialogs from the same base units.
    EXPECT_EQ(m.baseX, IDD_FISHEYE_VIEWER_BASE_X);
    EXPECT_EQ(m.baseY, IDD_FISHEYE_VIEWER_BASE_Y);
    EXPECT_EQ(m.client.right, Pixels(IDD_FISHEYE_VIEWER_CX, m.baseX, 4));
    EXPECT_EQ(m.client.bottom, Pixels(IDD_FISHEYE_VIEWER_CY, m.baseY, 8));
    // No border and no caption: the window is its client area.
    EXPECT_EQ(m.window.right - m.window.left, m.client.right);
    EXPECT_EQ(m.window.bottom - m.window.top, m.client.bottom);
}

TEST(DialogUnitsTest, AlignmentTemplateSizeFollowsItsFontsBaseUnits) {
    HostWindow host;
    Dialog viewer(IDD_FISHEYE_VIEWER, nullptr);
    ASSERT_TRUE(viewer.Create(host.Get()));
    Measuring alignment(IDD_IMAGE_ALIGNMENT, &viewer);
    ASSERT_EQ(alignment.DoModal(), IDOK);
    const Measured& m = alignment.measured;
    Record("155", m);
    EXPECT_EQ(m.baseX, IDD_IMAGE_ALIGNMENT_BASE_X);
    EXPECT_EQ(m.baseY, IDD_IMAGE_ALIGNMENT_BASE_Y);
    EXPECT_EQ(m.client.right, Pixels(IDD_IMAGE_ALIGNMENT_CX, m.baseX, 4));
    EXPECT_EQ(m.client.bottom, Pixels(IDD_IMAGE_ALIGNMENT_CY, m.baseY, 8));
    // The caption and modal frame come on top of the client area.
    EXPECT_GT(m.window.bottom - m.window.top, m.client.bottom);
}

}  // namespace
}  // namespace zub::test
