// Sequences of host calls and user input that once read outside a buffer,
// overflowed or divided by zero, or let an exception out of the component;
// each ends in a state that shows the fault mended.
#include <cstdint>
#include <limits>
#include <memory>

#include "camera_fixture.h"
#include "host_double.h"

namespace zub::test {
namespace {

using namespace platform;

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// SequenceCase names this class in its signatures, and the class takes SequenceCase as its
// parameter type, so one of the two has to be declared ahead of the other.
class RobustnessTest;

// Plain function pointers, so the lambdas in the table can't capture anything. What run wants to
// hand to check goes through the fixture, which both receive, mostly in m_before.
struct SequenceCase {
    const char* name;
    void (*run)(RobustnessTest&);
    void (*check)(RobustnessTest&);
};

// The sequences and checks are functions outside the class, so the base's members they use are
// brought into the public part here.
class RobustnessTest : public ComponentTest, public ::testing::WithParamInterface<SequenceCase> {
public:
    using ComponentTest::Command;
    using ComponentTest::m_fisheye;
    using ComponentTest::m_host;
    using ComponentTest::State;
    using ComponentTest::Core;
    using ComponentTest::Viewer;

    void SetUp() override {
        ComponentTest::SetUp();
        m_window = Open();
    }
    // The menu responder and the modal script are hooks outside the fixture, and some sequences
    // give them a pointer to m_before. They are cleared first so that neither can write into a
    // fixture that is gone.
    void TearDown() override {
        ZubHeadless_SetMenuResponder(nullptr, nullptr);
        ZubHeadless_SetModalScript(nullptr, nullptr);
        ComponentTest::TearDown();
    }

    // The next camera frame and one tick; a viewer's first frame also gets
    // the camera's circle.
    void Frame() {
        // Asked before Feed, while a new viewer still holds no frame. The answer comes from the
        // viewer and not from m_frameIndex, so after Reopen the circle is handed in again although
        // the index runs on.
        const bool first = !Core().m_pFrame;
        Feed(m_camera.HostFrame(m_frameIndex++), kCamera.width, kCamera.height);
        if (first) {
            const FisheyeAlignInfo info = {0, kCamera.centreRow, kCamera.centreCol, kCamera.radius, kCamera.radius, {}};
            m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
        }
        Tick();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Takes edges, not a size: Move(kIntMax - 600, kIntMax - 400, kIntMax, kIntMax) makes a window
    // of 600 by 400.
    void Move(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        const ZF_RECT rect = {left, top, right, bottom};
        m_fisheye->MoveWnd(0, &rect);
    }
    void Resize(int width, int height) { Move(0, 0, width, height); }
    void Send(unsigned message, int x, int y) { ZubHeadless_SendMessage(m_window, message, 1, MakeLParam(x, y)); }
    // Leaves the button down. A sequence that wants the drag to end sends kWmLButtonUp itself;
    // some leave it held on purpose.
    void Press(int x, int y) {
        Send(kWmMouseMove, x, y);
        Send(kWmLButtonDown, x, y);
    }
    void Click(int x, int y) {
        Press(x, y);
        Send(kWmLButtonUp, x, y);
    }
    // The old handle dies with its viewer, so m_window has to be replaced before anything more is
    // sent. The new viewer starts from the state the old one left behind.
    void Reopen() {
        m_fisheye->DestroyWnd(0);
        m_window = Open();
    }
    Size ViewSizeNow() {
        return {ScaledSize(320, State().scaleX), ScaledSize(240, State().scaleY)};
    }

    // Width, height, centre row, centre column, radius. The circle touches the top and bottom of
    // the picture, rows 240 - 240 = 0 to 240 + 240 = 480, and spans columns 80 to 560.
    static constexpr synth::CameraParams kCamera = {640, 480, 240, 320, 240};
    synth::SyntheticCamera m_camera{kCamera};
    int m_frameIndex = 0;
    ZF_HWND m_window = nullptr;
    // What a sequence records for its check.
    int32_t m_before[4] = {0, 0, 0, 0};
};

// View 6 shows the camera's picture; the chain of whole frames draws it from
// a buffer that holds a whole view of the current size.
void ViewSixShown(RobustnessTest& t) {
    const Size view = t.ViewSizeNow();
    // A failed ASSERT leaves only this function. A view without width would give LitShare no
    // pixels to divide by.
    ASSERT_GT(view.width, 0);
    if (!t.Core().OnePass()) {
        // At least, not exactly: a larger buffer passes too. The cast comes first so that the
        // whole product is computed as size_t.
        EXPECT_GE(t.Core().m_pView6.size(), static_cast<std::size_t>(view.width) * view.height * 3);
    }
    EXPECT_GT(ReadWindow(t.m_window).LitShare(0, 0, view.width, view.height), 0.5);
}

// ... and AutoPan turns it on every frame.
void ViewSixTurning(RobustnessTest& t) {
    ViewSixShown(t);
    // Read before the frame, because one frame with its tick turns the view by 4 and wraps at 640:
    // from 638 it goes to 2. This holds only if the sequence left AutoPan running.
    const int32_t x = t.State().views.view6.position.x;
    t.Frame();
    EXPECT_EQ(t.State().views.view6.position.x, (x + 4) % 640);
}

// The size is the one the sequence sets before the refused rectangles. Had one of those been
// applied, even in one dimension, width or height would differ.
void KeepsEightHundredBySixHundred(RobustnessTest& t) {
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ZubHeadless_GetWindowRect(t.m_window, &x, &y, &width, &height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

void KeepsTheCameraCircle(RobustnessTest& t) {
    const ViewerCore& v = t.Core();
    EXPECT_EQ(v.m_nCenterRow, RobustnessTest::kCamera.centreRow);
    EXPECT_EQ(v.m_nCenterCol, RobustnessTest::kCamera.centreCol);
    EXPECT_EQ(v.m_nRadius, RobustnessTest::kCamera.radius);
    EXPECT_EQ(v.m_nRadiusV, RobustnessTest::kCamera.radius);
}

// Full records of 148 bytes or more still apply.
void KeepsTheCircleOfShortRecordsOnly(RobustnessTest& t) {
    // Has to come first, since the full records below replace the camera's circle.
    KeepsTheCameraCircle(t);
    // As large as the longest length passed below, so that a record said to have 4096 bytes really
    // has them.
    auto big = std::make_unique<uint8_t[]>(4096);
    auto* info = reinterpret_cast<FisheyeAlignInfo*>(big.get());
    *info = {0, 200, 300, 150, 150, {}};
    for (int32_t length : {148, 4096}) {
        // Each length gets its own radius, 150 and then 160, both unlike the camera's 240. With
        // one value for both, an ignored second record would go unnoticed.
        info->nRadius = info->nRadiusV = length == 148 ? 150 : 160;
        t.m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, length, info);
        EXPECT_EQ(t.Core().m_nRadius, info->nRadius);
    }
}

unsigned RecordMenuPoint(void* context, void*, int x, int y) {
    auto* point = static_cast<int32_t*>(context);
    point[0] = x;
    point[1] = y;
    return 0;
}

// The pointer's x lies beyond the coordinates and is held at their end; its
// y lies within them.
void MenuAtTheEndOfTheCoordinates(RobustnessTest& t) {
    // The window starts at kIntMax - 600 and the click is at 700, which would end 100 past the
    // limit, so x is held at kIntMax. For y, kIntMax - 400 + 300 gives kIntMax - 100.
    EXPECT_EQ(t.m_before[0], kIntMax);
    EXPECT_EQ(t.m_before[1], kIntMax - 100);
}

// The alignment dialog stands over the host's window, wherever the viewer
// went, and its rectangle ends within the coordinates.
void DialogWithinTheCoordinates(RobustnessTest& t) {
    // Left, top, width, height, as the modal script recorded them; so axis picks the start and
    // axis + 2 the size.
    const int32_t* rect = t.m_before;
    int32_t host[4] = {};
    ASSERT_TRUE(ZubHeadless_GetWindowRect(t.m_host, &host[0], &host[1], &host[2], &host[3]));
    for (int axis = 0; axis < 2; ++axis) {
        const int32_t start = rect[axis], size = rect[axis + 2];
        // Also fails when the dialog never opened, because m_before then still holds its zeros.
        ASSERT_GT(size, 0);
        // Added in 64 bits, as a 32-bit sum could itself overflow and hide a rectangle that ends
        // too far out.
        EXPECT_LE(int64_t{start} + size, kIntMax);
        EXPECT_EQ(start, host[axis] + (host[axis + 2] - size) / 2);
    }
}

// The sum passes the 32-bit range, so it is formed in 64 bits. The remainders modulo 640 are 120,
// 367 and 250, together 737, so the view has to stand at 97.
void PositionTurnedByTheLastDrag(RobustnessTest& t) {
    // 2147483000 accumulated, 32367 dragged, from home 250: modulo the turn.
    EXPECT_EQ(t.State().views.view1.position.x, (int64_t{2147483000} + 32367 + 250) % 640);
}

void PositionKept(RobustnessTest& t) {
    EXPECT_EQ(t.State().cur.x, t.m_before[0]);
    EXPECT_EQ(t.State().cur.y, t.m_before[1]);
}

// One more frame and tick after the sequence: the new-frame flag has to be down again, which it is
// only if the viewer still takes its frames.
void StillRunning(RobustnessTest& t) {
    t.Frame();
    EXPECT_FALSE(t.Core().m_bNewFrame);
}

// To add a case, give it a name of letters and digits that no other case has, since the name
// becomes part of the test's name.
const SequenceCase kSequences[] = {
    // View 6 is made only while AutoPan runs; every other way to a larger view size.
    {"PressViewSixThenViewOneThenGrow",
     [](RobustnessTest& t) {
         t.Frames(2);
         t.Click(100, 100);
         t.Click(400, 100);
         t.Resize(1500, 1200);
         t.Frames(2);
     },
     ViewSixShown},
    {"SecondViewerAtALargerSize",
     [](RobustnessTest& t) {
         t.Frames(3);
         t.Reopen();
         // The first viewer ran at its opening size, and its state seeds this one. The resize
         // comes before the second viewer's first frame, so its view 6 is drawn at the larger size
         // from the start.
         t.Resize(1280, 1024);
         t.Frames(3);
     },
     ViewSixTurning},
    {"AutoPanOffThenResize",
     [](RobustnessTest& t) {
         t.Frames(2);
         t.Command(ID_AUTOPAN_OFF);
         // AutoPan is already off here, so no turning makes view 6 anew at the larger size; the
         // frames after it have to manage without.
         t.Resize(1500, 1200);
         t.Frames(2);
     },
     ViewSixShown},
    {"HoldViewSixInM2WhileTheHostResizes",
     [](RobustnessTest& t) {
         t.Frame();
         t.Command(ID_MODE_M2);
         t.Frame();
         // The button stays down through the resize and both frames, so the view grows in the
         // middle of a drag.
         t.Press(100, 100);
         t.Send(kWmMouseMove, 120, 100);
         t.Resize(1500, 1200);
         t.Frames(2);
     },
     ViewSixShown},
    {"DragAfterReleasingTheBuffers",
     [](RobustnessTest& t) {
         t.Resize(1500, 1200);
         t.Frames(2);
         t.Command(ID_RELEASE_BUFFERS);
         t.Press(100, 100);
         t.Send(kWmMouseMove, 130, 110);
         t.Send(kWmLButtonUp, 130, 110);
         // In the larger window view 6 reaches further right, so the click beside it is at 1000
         // where the other sequences use 400.
         t.Click(1000, 100);
         t.Frames(2);
     },
     ViewSixShown},
    // The buffer a release left is made again before it is shown.
    {"ViewSixStoppedAfterReleasingTheBuffers",
     [](RobustnessTest& t) {
         t.Frames(2);
         t.Command(ID_RELEASE_BUFFERS);
         t.Click(100, 100);
         t.Click(400, 100);
         t.Frames(2);
     },
     ViewSixShown},
    // Window sizes no screen holds are refused; nothing is thrown at the host.
    {"HugeMoveWndRectangles",
     [](RobustnessTest& t) {
         t.Frame();
         t.Resize(800, 600);
         t.Resize(100000, 100000);
         t.Resize(kIntMax, kIntMax);
         // The right edge less the left is exactly kIntMax, the largest extent that still fits in
         // 32 bits.
         t.Move(-kIntMax, -kIntMax, 0, 0);
         t.Frame();
     },
     KeepsEightHundredBySixHundred},
    {"RecordsShorterThanTheCircle",
     [](RobustnessTest& t) {
         t.Frame();
         // Exactly 8 bytes: a read of the circle would go past them.
         auto shortRecord = std::make_unique<uint8_t[]>(8);
         t.m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 8,
                                   reinterpret_cast<const FisheyeAlignInfo*>(shortRecord.get()));
         const FisheyeAlignInfo full = {0, 1, 1, 1, 1, {}};
         // The record itself is complete and only the length says otherwise. Its ones would show
         // up in the check if any of these lengths were accepted.
         for (int32_t length : {-1, 0, 19}) t.m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, length, &full);
     },
     KeepsTheCircleOfShortRecordsOnly},
    {"PointerInAWindowAtTheEndOfTheCoordinates",
     [](RobustnessTest& t) {
         t.Frame();
         HostDouble host(t.m_host);
         host.menu = ZubHeadless_CreatePopupMenu();
         t.m_fisheye->SetHost(&host);
         ZubHeadless_SetMenuResponder(&RecordMenuPoint, t.m_before);
         t.Move(kIntMax - 600, kIntMax - 400, kIntMax, kIntMax);
         t.Send(kWmRButtonDown, 700, 300);
         // The host double lives only until the end of this lambda, so the viewer has to let go of
         // it first; the menu it hands out is destroyed after that.
         t.m_fisheye->SetHost(nullptr);
         ZubHeadless_DestroyMenu(host.menu);
     },
     MenuAtTheEndOfTheCoordinates},
    {"AlignmentPointerAtTheCoordinateCorner",
     [](RobustnessTest& t) {
         t.Frame();
         // Set before the command, because the dialog's loop runs inside Command and the script
         // acts there. The script has to close the dialog itself.
         ZubHeadless_SetModalScript(
             [](void*, void* dialog) {
                 ZubHeadless_SendMessage(dialog, kWmMouseMove, 0, MakeLParam(-32768, -32768));
                 ZubHeadless_SendMessage(dialog, kWmCommand, kIdCancel, 0);
             },
             nullptr);
         t.Command(ID_IMAGE_ALIGNMENT);
         t.Command(ID_MODE_M1);
     },
     StillRunning},
    {"AlignmentFromAViewerAtTheEndOfTheCoordinates",
     [](RobustnessTest& t) {
         t.Frame();
         t.Move(kIntMax - 1, kIntMax - 10, kIntMax, kIntMax);
         ZubHeadless_SetModalScript(
             [](void* rect, void* dialog) {
                 auto* r = static_cast<int32_t*>(rect);
                 // Read while the dialog is open; after the cancel below there is no window left
                 // to ask.
                 ZubHeadless_GetWindowRect(dialog, &r[0], &r[1], &r[2], &r[3]);
                 ZubHeadless_SendMessage(dialog, kWmCommand, kIdCancel, 0);
             },
             t.m_before);
         t.Command(ID_IMAGE_ALIGNMENT);
     },
     DialogWithinTheCoordinates},
    {"LongDragAfterTheCounterFilledUp",
     [](RobustnessTest& t) {
         t.Frames(2);
         // Sets the counter 647 short of the 32-bit limit instead of dragging that far. The drag
         // from 400 to 32767 adds 32367 and would carry it over.
         t.State().views.view1.drag.x = 2147483000;
         t.Press(400, 100);
         t.Send(kWmMouseMove, 32767, 100);
         t.Send(kWmLButtonUp, 32767, 100);
     },
     PositionTurnedByTheLastDrag},
    {"M2DragInAViewerWithoutHeight",
     [](RobustnessTest& t) {
         t.Frame();
         t.Command(ID_MODE_M2);
         t.Resize(640, 0);
         t.Frame();
         // Recorded after the mode change, the resize to no height and a frame, so that the check
         // sees only what the press and the move do.
         t.m_before[0] = t.State().cur.x;
         t.m_before[1] = t.State().cur.y;
         t.Press(100, 0);
         t.Send(kWmMouseMove, 120, 0);
     },
     PositionKept},
};

TEST_P(RobustnessTest, EndsInASoundState) {
    const SequenceCase& c = GetParam();
    c.run(*this);
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RobustnessTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zub::test
