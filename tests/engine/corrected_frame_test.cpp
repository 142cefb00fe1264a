/*
 * Checks that a corrected frame made piece by piece, on demand, holds the same bytes as one made
 * in a single pass. Correct runs the pipeline's Process over a random host image for the reference
 * and prepares a second buffer of filler, which CorrectedFrame then fills from the same host
 * image. Start ties the lazy frame to a pipeline, a host image and an output buffer; after it,
 * Cover makes what given view windows read, Unwrap makes a panorama, and Finish makes the rest.
 * The random generators have fixed seeds.
 */
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <random>
#include <string>
#include <vector>

#include "engine_test_util.h"

namespace zub {
namespace {

constexpr int kWidth = 320, kHeight = 480;
// Filler for bytes not yet made. A real pixel can hold 77 too, so a match with it proves nothing
// for a single byte.
constexpr uint8_t kUntouched = 77;

struct Frames {
    std::vector<uint8_t> host, whole, lazy;
};

Frames Correct(const FisheyePipeline& pipeline, std::mt19937& rng) {
    Frames f{test::RandomImage(pipeline.Width(), pipeline.Height(), rng), {}, {}};
    f.whole.resize(f.host.size());
    f.lazy.assign(f.host.size(), kUntouched);
    pipeline.Process(f.host.data(), f.whole.data(), nullptr);
    return f;
}

// Compares what a view would read, not the raw buffers: outside the covered windows the lazy frame
// still holds filler.
std::vector<uint8_t> Sampled(const std::vector<uint8_t>& corrected, const FisheyePipeline& p, const ViewWindow& w) {
    std::vector<uint8_t> out(kWidth * kHeight * 3);
    SampleViewWindow(out.data(), corrected.data(), p.Width(), p.Height(), w, kWidth, 0, kHeight);
    return out;
}

// Windows of the maps' circle and of other circles (a circle handed in
// before the maps follow it), at any turn and reach, some cut by the frame
// edges: each reads the same from the lazily made frame as from the whole.
TEST(CorrectedFrame, EveryWindowReadsWhatTheWholeFrameHolds) {
    std::mt19937 rng(151);
    for (int trial = 0; trial < 40; ++trial) {
        const int width = std::uniform_int_distribution<int>(5, 400)(rng);
        const int height = std::uniform_int_distribution<int>(5, 400)(rng);
        const Circle k = test::RandomCircle(width, height, rng);
        FisheyePipeline pipeline;
        // Some random circles are refused by the pipeline; those trials are skipped.
        if (!pipeline.Configure(k, width, height)) continue;
        Frames f = Correct(pipeline, rng);
        CorrectedFrame lazy;
        lazy.Start(pipeline, f.host.data(), f.lazy.data());
        EXPECT_TRUE(lazy.Reads(f.host.data()));
        std::uniform_real_distribution<float> angle(0.0f, 6.3f);
        std::uniform_int_distribution<int> radial(-700, 200), shift(-60, 60), scale(1, 3);
        for (int view = 0; view < 6; ++view) {
            const bool mapsCircle = view % 2 == 0;
            const int row = k.centreRow + (mapsCircle ? 0 : shift(rng)), col = k.centreCol + (mapsCircle ? 0 : shift(rng));
            // Other circles get about half, one or one and a half times the radius: 100 becomes
            // 51, 101 or 151. The added 1 keeps the radius above zero.
            const int radius = mapsCircle ? k.radius : k.radius * scale(rng) / 2 + 1;
            const ViewWindow windows[2] = {ViewWindowForCircle(row, col, radius, angle(rng), radial(rng)),
                                           ViewWindowForCircle(row, col, radius, angle(rng), radial(rng))};
            // The six views share one lazy frame, so later windows also meet parts that earlier
            // ones made.
            lazy.Cover(windows, 2, kWidth, kHeight);
            for (const ViewWindow& w : windows)
                ASSERT_EQ(Sampled(f.lazy, pipeline, w), Sampled(f.whole, pipeline, w))
                    << "trial " << trial << " view " << view << ": " << width << "x" << height << " R " << radius;
        }
    }
}

// Circles inside the frame, cut by its edges or beyond its corner, with
// unequal radii or none.
TEST(CorrectedFrame, TheUnwrapMakesThePanoramaOfTheWholeFrame) {
    std::mt19937 rng(157);
    std::vector<Circle> circles = {{240, 320, 230, 230}, {60, 300, 90, 80}, {-10, 20, 40, 40}, {100, 100, 0, 0}};
    while (circles.size() < 30) {
        const Circle k = test::RandomCircle(640, 480, rng);
        // Only circles that fit are kept, since the loop below asserts that Configure succeeds.
        if (CircleFitsFrame(k, 640, 480)) circles.push_back(k);
    }
    for (const Circle& k : circles) {
        FisheyePipeline pipeline;
        ASSERT_TRUE(pipeline.Configure(k, 640, 480));
        Frames f = Correct(pipeline, rng);
        const std::size_t panoBytes = static_cast<std::size_t>(kPanoColumns) * pipeline.Radius() * 3;
        std::vector<uint8_t> expected(panoBytes), unwrapped(panoBytes, kUntouched);
        pipeline.Process(f.host.data(), f.whole.data(), expected.data());
        CorrectedFrame lazy;
        lazy.Start(pipeline, f.host.data(), f.lazy.data());
        // No Cover comes first, so Unwrap itself has to see to the corrected pixels it reads.
        lazy.Unwrap(unwrapped.data());
        EXPECT_EQ(unwrapped, expected) << "R " << k.radius << " at " << k.centreRow << "," << k.centreCol;
    }
}

// A view makes a part of the frame only, Finish the rest of what Process
// makes, and after it nothing more is made; neither does a frame whose
// pipeline is not configured.
TEST(CorrectedFrame, MakesOnlyWhatIsReadUntilFinished) {
    std::mt19937 rng(163);
    FisheyePipeline pipeline;
    ASSERT_TRUE(pipeline.Configure({512, 640, 480, 480}, 1280, 1024));
    Frames f = Correct(pipeline, rng);
    CorrectedFrame lazy;
    lazy.Start(pipeline, f.host.data(), f.lazy.data());
    const ViewWindow view = ViewWindowForCircle(512, 640, 480, 1.0f, -400);
    lazy.Cover(&view, 1, kWidth, kHeight);
    std::size_t made = 0;
    // Compares the first byte of each pixel, so filler that happens to equal the reference is
    // counted as made. The bounds are loose enough for that: below 327680 of 1310720 pixels, above
    // 76800.
    for (std::size_t i = 0; i < f.lazy.size(); i += 3) made += f.lazy[i] == f.whole[i];
    EXPECT_LT(made, f.lazy.size() / 3 / 4) << "a view of a quarter of the frame or less";
    EXPECT_GT(made, std::size_t{kWidth * kHeight} / 2);

    lazy.Finish(FisheyePipeline::Coverage::kWholeFrame);
    EXPECT_EQ(f.lazy, f.whole);
    EXPECT_FALSE(lazy.Reads(f.host.data()));
    const std::vector<uint8_t> finished = f.lazy;
    std::vector<uint8_t> other = test::RandomImage(1280, 1024, rng);
    lazy.Cover(&view, 1, kWidth, kHeight);
    EXPECT_EQ(f.lazy, finished);

    FisheyePipeline unconfigured;
    // The buffer is already finished, so any write by the calls below would show as a difference
    // from the saved copy.
    lazy.Start(unconfigured, other.data(), f.lazy.data());
    EXPECT_FALSE(lazy.Reads(other.data()));
    lazy.Cover(&view, 1, kWidth, kHeight);
    lazy.Finish(FisheyePipeline::Coverage::kWholeFrame);
    EXPECT_EQ(f.lazy, finished);
}

}  // namespace
}  // namespace zub
