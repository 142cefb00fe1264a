// The M1 views of one scene seen by cameras of different resolutions: the
// views are laid out for the circle, so they show the same picture whatever
// its radius.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "camera_fixture.h"

namespace zub::test {
namespace {

struct ViewPlace {
    int id, x, y;
};
// Views 6 and 1 on top, 4 and 3 below, at scale 1.
constexpr ViewPlace kM1Views[] = {{6, 0, 0}, {1, 325, 0}, {4, 0, 245}, {3, 325, 245}};
constexpr int kViewWidth = 320, kViewHeight = 240;
constexpr int kRayColumn = 120;  // the view's own direction runs down this column

// What a view pixel shows: the wall (with its azimuth hue), the floor or the
// ball (no hue), or the dark outside the circle.
enum class Kind { Wall, Neutral, Dark };
Kind KindOf(const uint8_t* p) {
    if (synth::IsSaturated(p[0], p[1], p[2])) return Kind::Wall;
    return std::max({p[0], p[1], p[2]}) < 40 ? Kind::Dark : Kind::Neutral;
}

class ViewGeometryTest : public CameraTest {
protected:
    // A new viewer with the module state of a fresh load.
    void Restart() {
        TearDown();
        SetUp();
        m_frameIndex = 0;
    }
    // M1 as a new viewer shows it after two frames of the camera.
    Pixels M1Of(const synth::CameraParams& params) {
        Restart();
        m_camera = synth::SyntheticCamera(params);
        Frame();
        Frame();
        return Screen();
    }
    // Likewise, with every host frame reduced to half its size (2 x 2 means)
    // and the circle halved, as a camera of half the resolution would see it.
    Pixels HalvedM1Of(const synth::CameraParams& params) {
        Restart();
        m_camera = synth::SyntheticCamera(params);
        const int w = params.width / 2, h = params.height / 2;
        for (int frame = 0; frame < 2; ++frame) {
            const std::vector<uint8_t> full = m_camera.HostFrame(m_frameIndex++);
            std::vector<uint8_t> half(static_cast<std::size_t>(w) * h * 3);
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    for (int ch = 0; ch < 3; ++ch) {
                        const auto at = [&](int rr, int cc) {
                            return full[(static_cast<std::size_t>(rr) * params.width + cc) * 3 + ch];
                        };
                        const int sum =
                            at(2 * r, 2 * c) + at(2 * r, 2 * c + 1) + at(2 * r + 1, 2 * c) + at(2 * r + 1, 2 * c + 1);
                        half[(static_cast<std::size_t>(r) * w + c) * 3 + ch] = static_cast<uint8_t>((sum + 2) / 4);
                    }
            Feed(half, w, h);
            if (frame == 0) {
                const FisheyeAlignInfo info = {
                    0, params.centreRow / 2, params.centreCol / 2, params.radius / 2, params.radius / 2, {}};
                m_fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
            }
            Tick();
        }
        return Screen();
    }
};

// The hues down the ray column of a view, wall pixels only.
std::vector<double> RayHues(const Pixels& screen, const ViewPlace& v) {
    return screen.Hues(v.x + kRayColumn - 2, v.y, 5, kViewHeight);
}

// The share of view pixels that show the same kind of thing in both pictures.
double SameKindShare(const Pixels& a, const Pixels& b, const ViewPlace& v) {
    int same = 0;
    for (int r = v.y; r < v.y + kViewHeight; ++r)
        for (int c = v.x; c < v.x + kViewWidth; ++c) same += KindOf(a.At(c, r)) == KindOf(b.At(c, r));
    return static_cast<double>(same) / (kViewWidth * kViewHeight);
}

double MeanByteDifference(const Pixels& a, const Pixels& b, const ViewPlace& v) {
    long sum = 0;
    for (int r = v.y; r < v.y + kViewHeight; ++r)
        for (int c = v.x; c < v.x + kViewWidth; ++c)
            for (int ch = 0; ch < 3; ++ch) sum += std::abs(a.At(c, r)[ch] - b.At(c, r)[ch]);
    return static_cast<double>(sum) / (kViewWidth * kViewHeight * 3);
}

struct CameraCase {
    const char* name;
    synth::CameraParams params;
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class AnyResolution : public ViewGeometryTest, public testing::WithParamInterface<CameraCase> {};

// Each view looks toward its own azimuth (the hue down its ray column), is
// upright (that hue holds from the top of the wall to the floor, while across
// the view it changes), and shows what a camera with the radius the views are
// laid out for (480) shows there.
TEST_P(AnyResolution, M1ViewsLookTheSameWayUprightAtTheSameScene) {
    const Pixels reference = M1Of({960, 960, 480, 480, 480});
    const Pixels screen = M1Of(GetParam().params);
    const int32_t autoPanX = State().views.view6.position.x;
    for (const ViewPlace& v : kM1Views) {
        const int32_t x = v.id == 6 ? autoPanX : v.id == 1 ? 250 : v.id == 4 ? 400 : 570;
        const double azimuth = static_cast<int>(x * 0.5625);
        const std::vector<double> hues = RayHues(screen, v);
        ASSERT_GT(hues.size(), 300u) << "view " << v.id;
        const double mean = MeanHue(hues);
        double spread = 0;
        for (const double h : hues) spread = std::max(spread, synth::HueDistance(h, mean));
        EXPECT_LT(synth::HueDistance(mean, azimuth), 3) << "view " << v.id << " looks toward " << mean;
        EXPECT_LT(spread, 4) << "view " << v.id << " leans";
        const double across = synth::HueDistance(MeanHue(screen.Hues(v.x + 10, v.y, 5, 60)),
                                                 MeanHue(screen.Hues(v.x + kViewWidth - 15, v.y, 5, 60)));
        EXPECT_GT(across, 30) << "view " << v.id;
        EXPECT_GT(SameKindShare(screen, reference, v), 0.97) << "view " << v.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, AnyResolution,
                         testing::Values(CameraCase{"640x512", {640, 512, 242, 298, 250}},
                                         CameraCase{"1280x1024", {1280, 1024, 512, 640, 500}},
                                         CameraCase{"2048x2048", {2048, 2048, 1024, 1024, 1000}},
                                         CameraCase{"2880x2880", {2880, 2880, 1440, 1440, 1440}}),
                         [](const testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

TEST_F(ViewGeometryTest, HalfTheResolutionGivesNearlyTheSamePicture) {
    const synth::CameraParams camera{2048, 2048, 1024, 1024, 1000};
    const Pixels full = M1Of(camera);
    const Pixels half = HalvedM1Of(camera);
    for (const ViewPlace& v : kM1Views) {
        EXPECT_GT(SameKindShare(full, half, v), 0.97) << "view " << v.id;
        EXPECT_LT(MeanByteDifference(full, half, v), 4) << "view " << v.id;
    }
}

}  // namespace
}  // namespace zub::test
