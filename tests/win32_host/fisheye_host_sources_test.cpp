// What FisheyeHost.exe reads: AVI files in either row order, the circle of a
// frame nothing is known of, and one alignment record per source.
#include <align_store.h>
#include <circle_search.h>
#include <frame_source.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "avi_file.h"

namespace zub::test {
namespace {

// GetTempPathA ends the folder with a backslash, so the name is appended without a separator.
std::string TempPath(const char* name) {
    char folder[MAX_PATH];
    ::GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

// A colour that tells frame, column and row apart.
void Pattern(int n, int x, int y, uint8_t bgr[3]) {
    // Blue is 1 in frame 0 and 11 in frame 1, so a repeated or skipped frame shows even where
    // column and row match.
    bgr[0] = static_cast<uint8_t>(10 * n + 1);
    bgr[1] = static_cast<uint8_t>(x);
    bgr[2] = static_cast<uint8_t>(y);
}

// Width 5 takes 15 bytes a row, which an AVI pads to 16, while width 8 takes 24 and needs no
// padding. With both row orders, the four cases cover flipped and unflipped rows, padded and
// unpadded.
TEST(FisheyeHostVideo, RowsOfEitherOrderBecomeHostFramesBottomUpAndLoop) {
    struct Case {
        bool topDown;
        int width, height;
    };
    for (const Case c : {Case{true, 5, 3}, Case{false, 5, 3}, Case{true, 8, 6}, Case{false, 8, 6}}) {
        SCOPED_TRACE(testing::Message() << (c.topDown ? "top-down " : "bottom-up ") << c.width << "x" << c.height);
        const std::string path = TempPath("zub-video-source.avi");
        ASSERT_TRUE(WriteAvi(path, c.width, c.height, 2, c.topDown, Pattern));
        std::string error;
        const auto source = host::OpenFrameSource(path, error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_EQ(source->Width(), c.width);
        EXPECT_EQ(source->Height(), c.height);
        // The clip holds two frames, so the third read has to wrap round to frame 0.
        for (int n : {0, 1, 0}) {
            std::vector<uint8_t> frame;
            ASSERT_TRUE(source->Next(frame));
            // Host frames carry no row padding: 5x3 has to give 45 bytes, not the 48 of padded
            // rows.
            ASSERT_EQ(frame.size(), static_cast<size_t>(c.width * c.height * 3));
            for (int row = 0; row < c.height; ++row) {
                for (int x = 0; x < c.width; ++x) {
                    uint8_t expected[3];
                    Pattern(n, x, c.height - 1 - row, expected);  // the host frame's first row is the bottom one
                    const uint8_t* got = &frame[(row * c.width + x) * 3];
                    ASSERT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(expected, expected + 3))
                        << "frame " << n << " row " << row << " column " << x;
                }
            }
        }
        std::remove(path.c_str());
    }
}

// The disc sits off the middle on purpose. Its centre is row 100 from the top but row 139 from the
// bottom (239 - 100), so with a tolerance of 1 a result counted from the wrong end fails.
TEST(FisheyeHostCircle, TheCircleOfABottomUpFrameIsCountedFromTheTop) {
    constexpr int kWidth = 320, kHeight = 240, kRow = 100, kCol = 170, kRadius = 80;
    std::vector<uint8_t> frame(kWidth * kHeight * 3, 0);
    for (int row = 0; row < kHeight; ++row) {
        // Memory row 0 is the bottom line of the picture, y = 239.
        const int y = kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x)
            if ((y - kRow) * (y - kRow) + (x - kCol) * (x - kCol) <= kRadius * kRadius)
                for (int c = 0; c < 3; ++c) frame[(row * kWidth + x) * 3 + c] = 180;
    }
    const auto circle = host::FindCircle(frame, kWidth, kHeight);
    ASSERT_TRUE(circle.has_value());
    EXPECT_NEAR(circle->nCenterRow, kRow, 1);
    EXPECT_NEAR(circle->nCenterCol, kCol, 1);
    EXPECT_NEAR(circle->nRadius, kRadius, 1);
    EXPECT_EQ(circle->nRadiusV, circle->nRadius);

    // An all-black frame has no circle to find.
    EXPECT_FALSE(host::FindCircle(std::vector<uint8_t>(frame.size(), 0), kWidth, kHeight).has_value());
    // A height of 241 would need 231360 bytes and the frame has 230400, so the mismatch must give
    // no circle.
    EXPECT_FALSE(host::FindCircle(frame, kWidth, kHeight + 1).has_value());
}

FisheyeAlignInfo Circle(int row, int col, int radius) { return FisheyeAlignInfo{0, row, col, radius, radius, {}}; }

TEST(FisheyeHostAlignStore, EachSourceKeepsTheCircleOfItsLastAlignment) {
    const std::string path = TempPath("zub-align-store.align");
    // Records left by an earlier run would otherwise mix with the ones saved here.
    std::remove(path.c_str());
    const std::string clip = "C:\\clips\\lobby camera.avi";
    ASSERT_TRUE(host::SaveAlignRecord(path, clip, Circle(240, 320, 230)));
    ASSERT_TRUE(host::SaveAlignRecord(path, host::kSyntheticSourceName, Circle(300, 400, 290)));
    // The same path in capitals names the same Windows file. A lookup in the original spelling
    // must now give 241, 322, 228 instead of the circle saved first.
    ASSERT_TRUE(host::SaveAlignRecord(path, "C:\\CLIPS\\LOBBY CAMERA.AVI", Circle(241, 322, 228)));

    struct Case {
        std::string source;
        bool found;
        FisheyeAlignInfo circle;
    };
    // The last source is only the beginning of a saved path, so a store that matched by prefix
    // would be caught.
    const Case cases[] = {
        {clip, true, Circle(241, 322, 228)},
        {host::kSyntheticSourceName, true, Circle(300, 400, 290)},
        {"C:\\clips\\garage.avi", false, {}},
        {"C:\\clips\\lobby", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto loaded = host::LoadAlignRecord(path, c.source);
        ASSERT_EQ(loaded.has_value(), c.found);
        // An absent record is an empty optional and must not be dereferenced below.
        if (!c.found) continue;
        EXPECT_EQ(loaded->nCenterRow, c.circle.nCenterRow);
        EXPECT_EQ(loaded->nCenterCol, c.circle.nCenterCol);
        EXPECT_EQ(loaded->nRadius, c.circle.nRadius);
        EXPECT_EQ(loaded->nRadiusV, c.circle.nRadiusV);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace zub::test
