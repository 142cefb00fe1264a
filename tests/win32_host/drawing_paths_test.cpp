// The surface path through ZubDDrawV2.dll puts the same pixels on the screen
// as the bitmap path through DrawDib.
#include <ZubDDrawV2.h>
#include <resource.h>

#include "viewer_fixture.h"

namespace zub::test {
namespace {

// Captures the viewer in one mode on the bitmap path, switches to the surface path and requires
// identical pixels in the rectangles that the mode's case supplies. The DLL's present counter,
// read before the switch and after the new frames, shows that the second capture went through it.
int PresentCalls() {
    ZubDDrawStats stats{};
    // GetModuleHandleA does not load the DLL, so the counters come from the copy already in the
    // process; if the export is not found, the zeroed stats yield 0.
    const auto get = reinterpret_cast<ZubDDrawGetStatsFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ZubDDrawV2.dll"), "ZubDDraw_GetStats")));
    if (get != nullptr) get(&stats);
    return stats.presentCalls;
}

// The rectangles come from a function of the scale, which is known only once the test has enlarged
// the viewer.
struct PathCase {
    const char* name;
    UINT mode;
    // Rectangles that change from frame to frame are left out: view 6 pans by itself.
    std::vector<Rect4> (*compared)(Scale s);
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

using DrawingPathsTest = ::testing::WithParamInterface<PathCase>;
class DrawingPathTest : public ViewerTest, public DrawingPathsTest {};

TEST_P(DrawingPathTest, SurfaceAndBitmapShowTheSamePixels) {
    const Scale s = Enlarge();
    Command(GetParam().mode);
    RunFrames(2);
    const Pixels bitmap = Screen();
    const int presented = PresentCalls();
    EXPECT_TRUE(m_fisheye->SetDDrawMode(0, 1));
    RunFrames(2);
    EXPECT_GT(PresentCalls(), presented) << "the surface path drew through ZubDDrawV2.dll";
    const Pixels surface = Screen();
    for (const Rect4& r : GetParam().compared(s)) {
        const Rect4 c = bitmap.Clip(r);
        ExpectDrawn(bitmap, c);
        EXPECT_TRUE(bitmap.SameAs(surface, c)) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

const PathCase kPathCases[] = {
    {"M1", ID_MODE_M1,
     [](Scale s) {
         // At scale 1 this gives right = 325 and below = 245; the view at (0, 0) is the panning
         // one and is absent.
         const int w = s.W(320), h = s.H(240), right = s.X(320) + 5, below = s.Y(240) + 5;
         return std::vector<Rect4>{{right, 0, w, h}, {0, below, w, h}, {right, below, w, h}};
     }},
    {"M2", ID_MODE_M2,
     [](Scale s) {
         return std::vector<Rect4>{{s.X(320) + 5, 0, s.W(320), s.H(340)}, {s.X(3), s.Y(345), s.W(640), s.H(180)}};
     }},
    {"M3", ID_MODE_M3,
     [](Scale s) {
         return std::vector<Rect4>{{0, 0, s.W(640), s.H(240)}, {0, s.Y(240), s.W(640), s.H(240)}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Modes, DrawingPathTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zub::test
