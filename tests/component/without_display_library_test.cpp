// The component in a folder without the display library beside it: the
// surface path is refused and the bitmap path keeps drawing.
#include <ZubFisheye.h>
#include <fisheye_dlg.h>
#include <viewer_inside.h>
#include <gtest/gtest.h>
#include <synthcam/synthetic_camera.h>
#include <test_access.h>
#include <zubfisheye/headless.h>

namespace zub::test {
namespace {

double LitShare(void* window, int width, int height) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    if (!ZubHeadless_ReadPixels(window, 0, 0, width, height, rgb.data())) return -1;
    int lit = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) lit += rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
    return static_cast<double>(lit) / (static_cast<double>(width) * height);
}

TEST(WithoutDisplayLibrary, SetDDrawModeIsRefusedAndTheBitmapPathDraws) {
    void* host = ZubHeadless_CreateWindow(1280, 1024);
    IFishEye* fisheye = IFishEye_Create();
    // Refused before there is a viewer too.
    EXPECT_FALSE(fisheye->SetDDrawMode(0, 1));
    ZF_HWND viewer = fisheye->CreateWnd(0, static_cast<ZF_HWND>(host));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(ViewerInside::DisplayLibrary(*ZubFisheyeTest_Viewer(fisheye)), nullptr);
    EXPECT_FALSE(fisheye->SetDDrawMode(0, 1));
    EXPECT_FALSE(ZubFisheyeTest_Core(fisheye)->m_bSurfaceMode);
    EXPECT_FALSE(fisheye->SetDDrawMode(0, 0));

    synth::SyntheticCamera camera;
    const synth::CameraParams& p = camera.Params();
    // The picture keeps coming, also after a resize.
    for (const int width : {720, 1080}) {
        const int height = width * 3 / 4;
        const ZF_RECT rect = {0, 0, width, height};
        fisheye->MoveWnd(0, &rect);
        for (int i = 0; i < 3; ++i) {
            const auto frame = camera.HostFrame(i);
            fisheye->InputFrame(0, frame.data(), p.width, p.height, FISHEYE_FORMAT_BGR24);
            ZubHeadless_Advance(33);
        }
        EXPECT_GT(LitShare(viewer, width, height), 0.5) << width;
    }
    fisheye->DestroyWnd(0);
    IFishEye_Release(fisheye);
    ZubHeadless_DestroyWindow(host);
}

}  // namespace
}  // namespace zub::test
