// zubfisheye in a gst-launch-1.0 pipeline from a file to a file, as a user
// runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "media_files.h"
#include "room_pictures.h"

namespace zub::test {
namespace {

// This runs the real gst-launch-1.0 program in a child process, so the pipeline is parsed, linked
// and run to its end outside the test's own process.
TEST(GstLaunch, FileToFileDewarpsEveryFrame) {
    const std::filesystem::path dir = std::filesystem::path(ZUB_GST_TEST_DIR) / "launch";
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "camera.mkv").string(), output = (dir / "m3.mkv").string();
    // An output left by an earlier run would otherwise be read back as if this run had written it.
    std::filesystem::remove(output);
    synth::CameraParams camera;
    camera.width = 800;
    camera.height = 600;
    camera.centreRow = 300;
    // The circle lies 10 columns right of the picture's middle (400) yet wholly inside it: rows 10
    // to 590, columns 120 to 700.
    camera.centreCol = 410;
    camera.radius = 290;
    constexpr int kFrames = 12;
    WriteCameraVideo(synth::SyntheticCamera(camera), kFrames, input);

    // The circle is found in the first frame.
    const std::string command = "gst-launch-1.0 -q filesrc location=" + input +
                                " ! decodebin ! videoconvert ! zubfisheye mode=m3 ! videoconvert ! avenc_ffv1 ! "
                                "matroskamux ! filesink location=" +
                                output;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<Pixels> pictures = ReadVideo(output);
    // A dropped or repeated frame fails here, before any picture is looked at.
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kFrames));
    for (const Pixels& p : pictures) {
        ASSERT_EQ(p.width, 650);
        ASSERT_EQ(p.height, 530);
        ExpectM3(p);
    }
}

}  // namespace
}  // namespace zub::test
