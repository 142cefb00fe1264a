// The two renderers side by side: the one-pass picture shows what the chain of
// whole frames shows, in every mode at several camera and window sizes and on
// both drawing paths, and it is at least as sharp.
#include <zubfisheye/render.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "component_fixture.h"
#include "pixels.h"

namespace zub::test {
namespace {

struct RenderCase {
    const char* name;
    int cameraWidth, cameraHeight;
    int windowWidth, windowHeight;
    unsigned mode;
    bool surface;
};

std::ostream& operator<<(std::ostream& out, const RenderCase& c) { return out << c.name; }

// What a viewer of the renderer shows after a few frames of the camera, its
// circle handed in as a host with a stored alignment does.
Pixels Render(int renderer, const RenderCase& c) {
    ZubFisheyeTest_ResetInheritedState();
    void* host = ZubHeadless_CreateWindow(c.windowWidth, c.windowHeight);
    IFishEye* fisheye = IFishEye_Create();
    EXPECT_TRUE(ZubFisheye_SetRenderer(fisheye, renderer));
    const ZF_HWND viewer = fisheye->CreateWnd(0, static_cast<ZF_HWND>(host));
    const ZF_RECT fill = {0, 0, c.windowWidth, c.windowHeight};
    fisheye->MoveWnd(0, &fill);
    fisheye->SetDDrawMode(0, c.surface);
    ZubHeadless_SendMessage(viewer, platform::kWmCommand, c.mode, 0);
    const int radius = std::min(c.cameraWidth, c.cameraHeight) * 15 / 32;
    const synth::SyntheticCamera camera({c.cameraWidth, c.cameraHeight, c.cameraHeight / 2, c.cameraWidth / 2, radius});
    for (int frame = 0; frame < 4; ++frame) {
        const std::vector<uint8_t> pixels = camera.HostFrame(frame);
        fisheye->InputFrame(0, pixels.data(), c.cameraWidth, c.cameraHeight, FISHEYE_FORMAT_BGR24);
        if (frame == 0) {
            const FisheyeAlignInfo info = {0, c.cameraHeight / 2, c.cameraWidth / 2, radius, radius, {}};
            fisheye->SetAlignInfo(0, FISHEYE_KIND_ALIGNINFO, 148, &info);
        }
        ZubHeadless_Advance(33);
    }
    Pixels shown = ReadWindow(viewer);
    fisheye->DestroyWnd(0);
    IFishEye_Release(fisheye);
    ZubHeadless_DestroyWindow(host);
    return shown;
}

// Mean absolute difference per byte, and the peak signal-to-noise ratio in dB.
struct Difference {
    double mean, psnr;
};

Difference Compare(const Pixels& a, const Pixels& b) {
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        sum += std::abs(d);
        squares += d * d;
    }
    const double n = static_cast<double>(a.rgb.size());
    return {sum / n, squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (squares / n))};
}

// The floor's checker is grey: a pixel shows it when its bytes are near one
// another and it is neither the dark outside the circle nor the white ball.
bool FloorLike(const uint8_t* p) {
    const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
    return hi - lo < 12 && lo > 60 && hi < 200;
}

// Sum of squared differences to the right and lower neighbours, over the
// pixels that show the floor in both pictures, with how many there were.
struct Energy {
    double a = 0, b = 0;
    std::size_t pixels = 0;
};

Energy FloorGradients(const Pixels& a, const Pixels& b) {
    Energy e;
    const auto luma = [](const uint8_t* p) { return (p[0] + 2.0 * p[1] + p[2]) / 4; };
    for (int y = 0; y + 1 < a.height; ++y) {
        for (int x = 0; x + 1 < a.width; ++x) {
            if (!FloorLike(a.At(x, y)) || !FloorLike(b.At(x, y))) continue;
            for (const Pixels* p : {&a, &b}) {
                const double here = luma(p->At(x, y));
                const double right = luma(p->At(x + 1, y)) - here, below = luma(p->At(x, y + 1)) - here;
                (p == &a ? e.a : e.b) += right * right + below * below;
            }
            ++e.pixels;
        }
    }
    return e;
}

class RendererCases : public testing::TestWithParam<RenderCase> {};

TEST_P(RendererCases, OnePassShowsTheExactPictureAndIsAtLeastAsSharp) {
    const RenderCase& c = GetParam();
    const Pixels exact = Render(ZUBFISHEYE_RENDER_EXACT, c);
    const Pixels onePass = Render(ZUBFISHEYE_RENDER_ONE_PASS, c);
    ASSERT_EQ(exact.rgb.size(), onePass.rgb.size());
    ASSERT_GT(exact.LitShare(0, 0, exact.width, exact.height), 0.5);
    const Difference d = Compare(exact, onePass);
    // The pictures differ where the chain of whole frames blurs edges: on the
    // wall's ticks, the floor's squares and the ball's outline. Measured: mean
    // 0.7 to 2 levels and 32 to 37 dB in M1, 2.8 to 3.3 levels and 26 to 30 dB
    // in M2 and M3 (whose strip, halves and tall views were scaled twice).
    EXPECT_LT(d.mean, 4.0) << "mean " << d.mean;
    EXPECT_GT(d.psnr, 24.0) << "PSNR " << d.psnr;
    const Energy e = FloorGradients(exact, onePass);
    ASSERT_GT(e.pixels, 1000u);
    // Measured: 1.1 to 1.5 times the exact picture's gradient energy.
    EXPECT_GE(e.b, e.a) << "floor gradient energy, exact " << e.a << ", one-pass " << e.b;
}

INSTANTIATE_TEST_SUITE_P(
    ModesCamerasWindows, RendererCases,
    testing::Values(RenderCase{"M1_1280x1024_in_650x530", 1280, 1024, 650, 530, ID_MODE_M1, false},
                    RenderCase{"M2_1280x1024_in_650x530", 1280, 1024, 650, 530, ID_MODE_M2, false},
                    RenderCase{"M3_1280x1024_in_650x530", 1280, 1024, 650, 530, ID_MODE_M3, false},
                    RenderCase{"M1_640x480_in_1300x1060", 640, 480, 1300, 1060, ID_MODE_M1, false},
                    RenderCase{"M2_2048x2048_in_1000x600", 2048, 2048, 1000, 600, ID_MODE_M2, false},
                    RenderCase{"M3_2048x2048_in_400x330", 2048, 2048, 400, 330, ID_MODE_M3, false},
                    RenderCase{"M1_2048x2048_in_650x530_surface", 2048, 2048, 650, 530, ID_MODE_M1, true},
                    RenderCase{"M3_640x480_in_720x540_surface", 640, 480, 720, 540, ID_MODE_M3, true}),
    [](const testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zub::test
