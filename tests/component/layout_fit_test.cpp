// Every mode's layout lies whole inside the viewer at any window size: by
// one factor, centred, its pictures in their own proportions; with
// Fill_Window stretched to the window, whatever size the viewer's template
// had at its creation.
#include <algorithm>
#include <string>

#include "camera_fixture.h"

namespace zub::test {
namespace {

using namespace platform;

struct FitCase {
    int width, height;
};

// A fresh viewer of the size, with the scale reference its own
// initialisation sets and nothing drawn yet, running the mode.
class FreshViewerTest : public CameraTest {
protected:
    void OpenInMode(int width, int height, unsigned mode, bool fill = true) {
        m_fisheye->DestroyWnd(0);
        m_window = Open();
        State().fillWindow = fill;
        Resize(width, height);
        Command(mode);
        m_frameIndex = 0;
        for (int i = 0; i < 3; ++i) Frame();
    }
};

class LayoutFitTest : public FreshViewerTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // The box of everything drawn: first and last row and column.
    struct Box {
        int top = -1, left = -1, bottom = -1, right = -1;
    };
    static Box LitBox(const Pixels& screen) {
        Box b;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                if (screen.IsBlack(x, y)) continue;
                if (b.top < 0) b.top = y;
                b.bottom = y;
                b.left = b.left < 0 ? x : std::min(b.left, x);
                b.right = std::max(b.right, x);
            }
        }
        return b;
    }
    // The last row and column with anything drawn, -1 when none.
    static std::pair<int, int> LastLit(const Pixels& screen) {
        int row = -1, col = -1;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                if (!screen.IsBlack(x, y)) {
                    row = y;
                    col = std::max(col, x);
                }
        return {row, col};
    }
};

// One factor for both axes: the layout keeps its shape, fills the window
// along one axis and stands centred along the other.
TEST_P(LayoutFitTest, EveryModeKeepsItsShapeCentred) {
    const FitCase& c = GetParam();
    struct ModeCase {
        unsigned command;
        double width, height;  // the layout's extent at scale 1
    };
    for (const ModeCase mode : {ModeCase{ID_MODE_M1, 645, 485}, {ID_MODE_M2, 645, 525}, {ID_MODE_M3, 640, 480}}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode.command);
        OpenInMode(c.width, c.height, mode.command, false);
        const Box b = LitBox(Screen());
        ASSERT_GE(b.top, 0);
        const double scale = std::min(c.width / mode.width, c.height / mode.height);
        // Sizes are rounded down to whole 32-bit rows, a few pixels at most.
        const double slack = 4 + 0.01 * scale * mode.width;
        EXPECT_NEAR(b.right + 1 - b.left, scale * mode.width, slack);
        EXPECT_NEAR(b.bottom + 1 - b.top, scale * mode.height, slack);
        EXPECT_NEAR(b.left, c.width - 1 - b.right, slack);
        EXPECT_NEAR(b.top, c.height - 1 - b.bottom, slack);
    }
}

// Fill_Window: the layouts reach down the window whatever its shape.
TEST_P(LayoutFitTest, EveryModeLiesInsideAndFillsTheHeight) {
    const FitCase& c = GetParam();
    struct ModeCase {
        unsigned command;
        double fill;  // share of the height the layout reaches down to
    };
    for (const ModeCase mode : {ModeCase{ID_MODE_M1, 0.90}, {ID_MODE_M2, 0.99}, {ID_MODE_M3, 0.90}}) {
        OpenInMode(c.width, c.height, mode.command);
        const Pixels screen = Screen();
        ASSERT_EQ(screen.width, c.width);
        const auto [row, col] = LastLit(screen);
        // Whole inside: the last row and column stay empty.
        EXPECT_LT(row, c.height - 1) << mode.command;
        EXPECT_LT(col, c.width - 1) << mode.command;
        EXPECT_GE(row + 1, mode.fill * c.height) << mode.command << " reaches row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LayoutFitTest,
                         ::testing::Values(FitCase{650, 530}, FitCase{650, 419}, FitCase{975, 628},
                                           FitCase{720, 540}, FitCase{1280, 1024}, FitCase{1920, 1080},
                                           FitCase{333, 777}, FitCase{1200, 300}, FitCase{401, 263}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

struct Rect4 {
    int x, y, w, h;
};

// The layouts at scale 1.0, in a 650 x 530 viewer, with Fill_Window.
TEST_F(FreshViewerTest, TheScaleOneLayoutsFillA650By530Viewer) {
    struct ModeCase {
        unsigned command;
        std::vector<Rect4> drawn, empty;
    };
    const ModeCase modes[] = {
        {ID_MODE_M1,
         {{0, 0, 320, 240}, {325, 0, 320, 240}, {0, 245, 320, 240}, {325, 245, 320, 240}},
         {{320, 0, 5, 485}, {0, 240, 645, 5}, {645, 0, 5, 530}, {0, 485, 650, 45}}},
        {ID_MODE_M2,
         {{0, 0, 320, 340}, {325, 0, 320, 340}, {3, 345, 640, 180}},
         {{320, 0, 5, 340}, {0, 340, 650, 5}, {643, 345, 7, 185}, {0, 525, 650, 5}}},
        {ID_MODE_M3, {{0, 0, 640, 240}, {0, 240, 640, 240}}, {{640, 0, 10, 530}, {0, 480, 650, 50}}},
    };
    for (const ModeCase& mode : modes) {
        OpenInMode(650, 530, mode.command);
        const Pixels screen = Screen();
        for (const Rect4& r : mode.drawn)
            EXPECT_GT(screen.LitShare(r.x, r.y, r.w, r.h), 0.5) << mode.command << ": " << r.x << "," << r.y;
        for (const Rect4& r : mode.empty)
            EXPECT_EQ(screen.LitShare(r.x, r.y, r.w, r.h), 0.0) << mode.command << ": " << r.x << "," << r.y;
    }
}

// The pointer works on the centred layout: a drag on the top-right view of
// M1 turns that view; one in the black band beside the grid turns none.
TEST_F(FreshViewerTest, DragsReachTheViewsOfTheCentredLayout) {
    OpenInMode(1300, 486, ID_MODE_M1, false);
    const Position origin = State().layoutOrigin;
    ASSERT_GT(origin.x, 300);
    const auto drag = [&](int x, int y) {
        ZubHeadless_SendMessage(m_window, kWmLButtonDown, 1, MakeLParam(x, y));
        ZubHeadless_SendMessage(m_window, kWmMouseMove, 1, MakeLParam(x + 40, y));
        ZubHeadless_SendMessage(m_window, kWmLButtonUp, 0, MakeLParam(x + 40, y));
    };
    const ViewStates before = State().views;
    drag(10, 100);
    EXPECT_EQ(State().views.view1.position, before.view1.position);
    drag(origin.x + 480, origin.y + 120);
    EXPECT_NE(State().views.view1.position, before.view1.position);
    EXPECT_EQ(State().views.view4.position, before.view4.position);
}

}  // namespace
}  // namespace zub::test
