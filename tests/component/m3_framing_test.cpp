// M3 of one scene seen by cameras of different resolutions: the halves leave
// out the innermost rings in proportion to the radius, so they frame the same
// elevations and show the same picture whatever the radius.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "camera_fixture.h"

namespace zub::test {
namespace {

// Where the two halves are, one above the other: the lit part of a picture
// whose rings all lie in the frame, halved.
struct Halves {
    int left = 0, width = 0, height = 0;
    int tops[2] = {};
};
Halves HalvesOf(const Pixels& screen) {
    int x0 = screen.width, y0 = screen.height, x1 = -1, y1 = -1;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (!screen.IsBlack(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Halves h;
    h.left = x0;
    h.width = x1 + 1 - x0;
    h.height = (y1 + 1 - y0) / 2;
    h.tops[0] = y0;
    h.tops[1] = y0 + h.height;
    return h;
}
// The bands of columns over which a wall's height is read.
constexpr int kBands = 16;

// The camera's own circle belongs to its default frame; a square frame of
// another side gets it scaled, as a camera of that resolution sees the room.
synth::CameraParams SquareCamera(int side) {
    synth::CameraParams params;
    const double sx = static_cast<double>(side) / params.width, sy = static_cast<double>(side) / params.height;
    params.centreRow = static_cast<int32_t>(params.centreRow * sy);
    params.centreCol = static_cast<int32_t>(params.centreCol * sx);
    params.radius = static_cast<int32_t>(params.radius * std::min(sx, sy));
    params.width = side;
    params.height = side;
    return params;
}

// Mean absolute difference per byte over both halves.
double MeanByteDifference(const Pixels& a, const Pixels& b, const Halves& h) {
    long sum = 0;
    for (const int top : h.tops)
        for (int y = top; y < top + h.height; ++y)
            for (int x = h.left; x < h.left + h.width; ++x)
                for (int ch = 0; ch < 3; ++ch) sum += std::abs(a.At(x, y)[ch] - b.At(x, y)[ch]);
    return static_cast<double>(sum) / (2.0 * h.width * h.height * 3);
}

// How many rows the wall takes in each band of columns of both halves, the
// median over the band's columns: the wall runs from the rim down to where
// the floor begins, so this is the elevation the halves end at.
std::vector<int> WallRowsByBand(const Pixels& screen, const Halves& h) {
    std::vector<int> bands;
    const int bandWidth = h.width / kBands;
    for (const int top : h.tops)
        for (int band = 0; band < kBands; ++band) {
            std::vector<int> columns;
            for (int x = h.left + band * bandWidth; x < h.left + (band + 1) * bandWidth; ++x) {
                int wall = 0;
                for (int y = top; y < top + h.height; ++y) {
                    const uint8_t* p = screen.At(x, y);
                    wall += synth::IsSaturated(p[0], p[1], p[2]);
                }
                columns.push_back(wall);
            }
            std::nth_element(columns.begin(), columns.begin() + bandWidth / 2, columns.end());
            bands.push_back(columns[bandWidth / 2]);
        }
    return bands;
}

class M3Framing : public CameraTest {
protected:
    // M3 as a new viewer shows it after two frames of the camera, the second
    // one in M3.
    Pixels M3Of(const synth::CameraParams& params) {
        TearDown();
        SetUp();
        m_frameIndex = 0;
        m_camera = synth::SyntheticCamera(params);
        Frame();
        Command(ID_MODE_M3);
        Frame();
        return Screen();
    }
};

class M3AtEveryCameraSize : public M3Framing, public testing::WithParamInterface<int> {};

// Compared with a camera of the reference radius, 500, centred in its
// 1280 x 1024 frame so that no ring leaves it.
TEST_P(M3AtEveryCameraSize, OneSceneGivesTheSameHalves) {
    const Pixels reference = M3Of({1280, 1024, 512, 640, 500});
    const Pixels screen = M3Of(SquareCamera(GetParam()));
    const Halves h = HalvesOf(reference);
    ASSERT_GE(h.width, 320);
    ASSERT_GE(h.height, 120);
    // Only the resampling differs, as in M1 and M2: measured 0.9 to 2.7
    // levels on both renderers, most at 512 where 180 rings are stretched to
    // 240 rows. Halves that leave out a fixed 50 rings differ by 7 to 20.
    EXPECT_LT(MeanByteDifference(reference, screen, h), 4.0);
    // The wall ends at the same row in every band of columns. Resampling puts
    // the floor's edge within a ring of its place in each picture: 1.33 rows
    // of a half at 512 (180 rings to 240 rows), 0.53 for the reference, and a
    // row that blends wall and floor may count either way, so at most 3 rows
    // (measured: at most 2). Halves that leave out a fixed 50 rings move it
    // 8 rows up at 2048 and 5 (1024) to 38 (512) rows down.
    const std::vector<int> expected = WallRowsByBand(reference, h), shown = WallRowsByBand(screen, h);
    ASSERT_GT(expected.front(), h.height / 2);
    for (std::size_t band = 0; band < expected.size(); ++band)
        EXPECT_LE(std::abs(shown[band] - expected[band]), 3)
            << "band " << band << ": wall of " << shown[band] << " rows, " << expected[band] << " expected";
}

INSTANTIATE_TEST_SUITE_P(Cameras, M3AtEveryCameraSize, testing::Values(512, 1024, 2048),
                         [](const testing::TestParamInfo<int>& info) { return "Square" + std::to_string(info.param); });

// A small circle keeps its halves: the rings left out shrink with it.
TEST_F(M3Framing, ASmallRadiusStillShowsTheWallInBothHalves) {
    for (const int32_t radius : {40, 12}) {
        const Pixels screen = M3Of({1280, 1024, 485, 597, radius});
        const Halves h = HalvesOf(screen);
        ASSERT_GE(h.width, 320) << "radius " << radius;
        for (const int top : h.tops) {
            const std::vector<double> hues = screen.Hues(h.left, top, h.width, h.height);
            EXPECT_GT(hues.size(), static_cast<std::size_t>(h.width * h.height / 4))
                << "radius " << radius << ", half at " << top;
        }
    }
}

}  // namespace
}  // namespace zub::test
