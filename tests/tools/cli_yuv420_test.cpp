// The conversions between the host's colours and the codecs' 4:2:0, the
// command-line host's own to the encoders and the engine's from the decoders,
// against the colour model worked out in double precision.
#include <gtest/gtest.h>
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "yuv420.h"

namespace zub::cli {
namespace {

// A 4:2:0 picture with rows longer than its width, as FFmpeg allocates them.
struct Planes {
    // Each row gets spare bytes, 9 for luma and 5 for chroma, so a conversion that stepped by
    // width instead of stride would land on the wrong samples. Odd sizes round the chroma up:
    // width 7 gives 4 chroma samples a row and strides of 16, 9 and 9.
    Planes(int width, int height)
        : width(width),
          height(height),
          strides{width + 9, (width + 1) / 2 + 5, (width + 1) / 2 + 5},
          data{std::vector<uint8_t>(static_cast<std::size_t>(strides[0]) * height),
               std::vector<uint8_t>(static_cast<std::size_t>(strides[1]) * ((height + 1) / 2)),
               std::vector<uint8_t>(static_cast<std::size_t>(strides[2]) * ((height + 1) / 2))},
          pointers{data[0].data(), data[1].data(), data[2].data()} {}
    // The pointers point into the planes.
    Planes(const Planes&) = delete;
    Planes& operator=(const Planes&) = delete;
    Yuv420 View() { return {pointers, strides, width, height}; }
    // A single chroma stride is passed for both planes, which holds only while strides[1] and
    // strides[2] are equal, as the constructor makes them.
    Yuv420Planes Read() const {
        return {data[0].data(), strides[0], data[1].data(), data[2].data(), strides[1], 1, width, height};
    }
    // Coordinates count samples of the chosen plane, so chroma (planes 1 and 2) takes halved ones.
    // Nothing is checked against the plane's size.
    uint8_t& At(int plane, int x, int y) { return data[plane][static_cast<std::size_t>(y) * strides[plane] + x]; }

    int width, height;
    // Members are initialised in the order they are declared: data is sized from strides, and
    // pointers are taken from data, so these three must stay in this order.
    int strides[3];
    std::vector<uint8_t> data[3];
    uint8_t* pointers[3];
};

// Luma weights of red and blue: BT.601, BT.709.
struct Weights {
    // Green has no field of its own; it is what red and blue leave of 1, for BT.601 0.587.
    double r, b;
};
constexpr Weights kBt601 = {0.299, 0.114}, kBt709 = {0.2126, 0.0722};

struct Levels {
    double y, u, v;
};

// Colour to BT.601 studio levels, left unrounded: luma spans 16 to 235, chroma 16 to 240 about
// 128. Pure red has luma 0.299 * 255 = 76.245, which gives y = 81.48, u = 90.2 and v = 240.
Levels ExactStudio(double r, double g, double b) {
    const Weights w = kBt601;
    const double luma = w.r * r + (1 - w.r - w.b) * g + w.b * b;
    return {16 + 219.0 / 255 * luma, 128 + 224.0 / 255 * (b - luma) / (2 * (1 - w.b)),
            128 + 224.0 / 255 * (r - luma) / (2 * (1 - w.r))};
}

struct Rgb {
    double r, g, b;
};

// The inverse for either matrix and range. Red and blue follow from their chroma differences, then
// green is solved from the luma equation. The result is not held to 0..255, since arbitrary levels
// can lie outside the gamut; callers clamp it before comparing.
Rgb ExactRgb(double y, double u, double v, YuvColours colours) {
    const Weights w = colours.bt709 ? kBt709 : kBt601;
    const bool full = colours.fullRange;
    const double luma = full ? y : (y - 16) * 255 / 219;
    const double cb = full ? u - 128 : (u - 128) * 255 / 224, cr = full ? v - 128 : (v - 128) * 255 / 224;
    const double r = luma + 2 * (1 - w.r) * cr, b = luma + 2 * (1 - w.b) * cb;
    return {r, (luma - w.r * r - w.b * b) / (1 - w.r - w.b), b};
}

double Clamped(double v) { return std::clamp(v, 0.0, 255.0); }

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform and
// a failure can be repeated.
std::vector<uint8_t> RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Converts in two calls of rows, as the bands of the host's threads do.
std::vector<uint8_t> ToHostFrame(Planes& planes, YuvColours colours) {
    std::vector<uint8_t> host(static_cast<std::size_t>(planes.width) * planes.height * 3);
    // The split need not fall on an even row: height 50 splits at 25, between two rows that share
    // chroma. Height 1 makes the first call an empty range. Both calls get the start of the whole
    // frame, not of their band.
    const int middle = planes.height / 2;
    Yuv420ToHostFrame(planes.Read(), colours, 0, middle, host.data());
    Yuv420ToHostFrame(planes.Read(), colours, middle, planes.height, host.data());
    return host;
}

TEST(Yuv420Colours, PrimariesAndGreysTakeTheirStudioLevels) {
    struct Case {
        uint8_t r, g, b;
        uint8_t y, u, v;
    };
    // Expected levels are the exact ones rounded: grey 128 gives 16 + 219 / 255 * 128 = 125.93, so
    // 126, with neutral chroma.
    const Case cases[] = {
        {0, 0, 0, 16, 128, 128},     {255, 255, 255, 235, 128, 128}, {128, 128, 128, 126, 128, 128},
        {255, 0, 0, 81, 90, 240},    {0, 255, 0, 145, 54, 34},       {0, 0, 255, 41, 240, 110},
        {255, 255, 0, 210, 16, 146}, {0, 255, 255, 170, 166, 16},    {255, 0, 255, 106, 202, 222},
    };
    for (const Case& c : cases) {
        // The int casts make the values print as numbers; a uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << "rgb " << int{c.r} << " " << int{c.g} << " " << int{c.b});
        // With one colour throughout, the chroma filter and the edge handling cannot alter the
        // result, so only the colour arithmetic is tested.
        constexpr int kSide = 4;
        std::vector<uint8_t> rgb;
        for (int i = 0; i < kSide * kSide; ++i) rgb.insert(rgb.end(), {c.r, c.g, c.b});
        Planes planes(kSide, kSide);
        RgbToYuv420(rgb.data(), planes.View());
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) ASSERT_EQ(planes.At(0, x, y), c.y);
        for (int y = 0; y < kSide / 2; ++y) {
            for (int x = 0; x < kSide / 2; ++x) {
                ASSERT_EQ(planes.At(1, x, y), c.u);
                ASSERT_EQ(planes.At(2, x, y), c.v);
            }
        }
        // And back: the levels are rounded, so within a level of the colour.
        const std::vector<uint8_t> host = ToHostFrame(planes, {false, false, false});
        // Host pixels are stored blue first. The bottom-up row order does not matter here, as all
        // pixels are alike.
        for (std::size_t i = 0; i < host.size(); i += 3) {
            ASSERT_NEAR(host[i], c.b, 1);
            ASSERT_NEAR(host[i + 1], c.g, 1);
            ASSERT_NEAR(host[i + 2], c.r, 1);
        }
    }
}

TEST(Yuv420Colours, FullRangeSpansEveryLevel) {
    struct Case {
        uint8_t y, u, v;
        uint8_t r, g, b;
    };
    // Pure red would need v = 255.5, which a byte cannot hold. With 255 the red comes back as 76 +
    // 1.402 * 127 = 254.05, hence 254 in the table.
    const Case cases[] = {
        {0, 128, 128, 0, 0, 0}, {255, 128, 128, 255, 255, 255}, {76, 85, 255, 254, 0, 0}, {29, 255, 107, 0, 0, 255}};
    for (const Case& c : cases) {
        Planes planes(2, 2);
        // The four luma samples share the single chroma sample of each plane, so the whole picture
        // has one colour.
        for (int i = 0; i < 4; ++i) planes.At(0, i % 2, i / 2) = c.y;
        planes.At(1, 0, 0) = c.u;
        planes.At(2, 0, 0) = c.v;
        const std::vector<uint8_t> host = ToHostFrame(planes, {false, true, false});
        for (std::size_t i = 0; i < host.size(); i += 3) {
            EXPECT_NEAR(host[i], c.b, 1) << "yuv " << int{c.y} << " " << int{c.u} << " " << int{c.v};
            EXPECT_NEAR(host[i + 1], c.g, 1);
            EXPECT_NEAR(host[i + 2], c.r, 1);
        }
    }
}

// Within rounding of the exact levels, with chroma sited beside the luma of
// each even column (weights 1-2-1 over the columns about it, the first
// column standing in for the one left of the edge) midway between its rows.
TEST(Yuv420Encoding, GivesTheExactLevelsRounded) {
    // Half a level is the rounding to a byte; the small rest allows for the converter's own
    // arithmetic.
    constexpr double kRounding = 0.5 + 0.02;
    unsigned seed = 1;
    for (const auto& [width, height] : {std::pair{2, 2}, std::pair{8, 6}, std::pair{66, 50}, std::pair{130, 4}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const std::vector<uint8_t> rgb = RandomBytes(static_cast<std::size_t>(width) * height * 3, seed++);
        // Only the left edge needs holding: the rightmost column asked for is 2 * (width / 2 - 1)
        // + 1, which is the last one, as all the widths are even.
        const auto pixel = [&](int x, int y) {
            const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + std::max(x, 0)) * 3];
            return Rgb{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
        };
        Planes planes(width, height);
        RgbToYuv420(rgb.data(), planes.View());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb p = pixel(x, y);
                ASSERT_NEAR(planes.At(0, x, y), ExactStudio(p.r, p.g, p.b).y, kRounding) << x << "," << y;
            }
        }
        for (int j = 0; j < height / 2; ++j) {
            for (int i = 0; i < width / 2; ++i) {
                // The weights 1-2-1 over two rows add up to 8, hence the division. At i = 0 column
                // -1 reads column 0, which then counts for three quarters and column 1 for one
                // quarter. Averaging colours before converting equals averaging their levels,
                // because the conversion is linear.
                Rgb mean{0, 0, 0};
                for (int row : {2 * j, 2 * j + 1}) {
                    for (const auto& [dx, weight] : {std::pair{-1, 1.0}, std::pair{0, 2.0}, std::pair{1, 1.0}}) {
                        const Rgb p = pixel(2 * i + dx, row);
                        mean = {mean.r + weight * p.r / 8, mean.g + weight * p.g / 8, mean.b + weight * p.b / 8};
                    }
                }
                const Levels exact = ExactStudio(mean.r, mean.g, mean.b);
                ASSERT_NEAR(planes.At(1, i, j), exact.u, kRounding) << i << "," << j;
                ASSERT_NEAR(planes.At(2, i, j), exact.v, kRounding) << i << "," << j;
            }
        }
    }
}

// Within rounding of the exact colours of chroma interpolated linearly
// between its sites (held past the outer ones), rows bottom-up.
TEST(Yuv420Decoding, GivesTheExactColoursOfInterpolatedChroma) {
    constexpr double kRounding = 0.5 + 0.05;
    unsigned seed = 10;
    for (const YuvColours colours :
         {YuvColours{false, false, false}, YuvColours{false, true, false}, YuvColours{true, false, false},
          YuvColours{true, true, false}, YuvColours{false, true, true}}) {
        // Odd sizes belong here: 7x5 has 4x3 chroma samples, the last column and row of them
        // covering a single luma column or row, and 1x1 has nothing to interpolate between.
        for (const auto& [width, height] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{7, 5}, std::pair{66, 50}}) {
            SCOPED_TRACE(testing::Message()
                         << width << "x" << height << (colours.bt709 ? " BT.709" : " BT.601")
                         << (colours.fullRange ? " full" : " studio") << (colours.centredChroma ? " centred" : ""));
            Planes planes(width, height);
            // The spare bytes at the row ends are random too, so a sample wrongly read from there
            // would show up as a wrong colour.
            for (std::vector<uint8_t>& plane : planes.data) {
                const std::vector<uint8_t> bytes = RandomBytes(plane.size(), seed++);
                std::copy(bytes.begin(), bytes.end(), plane.begin());
            }
            const std::vector<uint8_t> host = ToHostFrame(planes, colours);
            const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
            // Chroma sample (i, j) stands at column 2i (centred: 2i + 0.5), row 2j + 0.5.
            const double site = colours.centredChroma ? 0.5 : 0.0;
            // Chroma at a luma position, blended from the four nearest sites. For y = 2, cj =
            // 0.75, so a quarter comes from chroma row 0 and three quarters from row 1. For y = 0
            // it would be -0.25 and is held at 0.
            const auto chroma = [&](int plane, int x, int y) {
                const double ci = std::clamp((x - site) / 2, 0.0, chromaWidth - 1.0);
                const double cj = std::clamp((y - 0.5) / 2, 0.0, chromaHeight - 1.0);
                const int i = static_cast<int>(ci), j = static_cast<int>(cj);
                // On the last site the fraction is 0, so the neighbour has no weight; the limit
                // just keeps its index inside the plane.
                const int i1 = std::min(i + 1, chromaWidth - 1), j1 = std::min(j + 1, chromaHeight - 1);
                const double fx = ci - i, fy = cj - j;
                return (1 - fy) * ((1 - fx) * planes.At(plane, i, j) + fx * planes.At(plane, i1, j)) +
                       fy * ((1 - fx) * planes.At(plane, i, j1) + fx * planes.At(plane, i1, j1));
            };
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Rgb exact = ExactRgb(planes.At(0, x, y), chroma(1, x, y), chroma(2, x, y), colours);
                    // The planes run top-down and the host frame bottom-up, so the row is
                    // mirrored. Host rows are packed with no spare bytes.
                    const uint8_t* bgr = &host[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
                    ASSERT_NEAR(bgr[0], Clamped(exact.b), kRounding) << x << "," << y;
                    ASSERT_NEAR(bgr[1], Clamped(exact.g), kRounding) << x << "," << y;
                    ASSERT_NEAR(bgr[2], Clamped(exact.r), kRounding) << x << "," << y;
                }
            }
        }
    }
}

// Both ends put chroma in the same place: steep colour ramps come back where
// they were. Chroma sited half a pixel apart would move them by 4 levels.
TEST(Yuv420RoundTrip, KeepsRampsInPlace) {
    // At this slope the ramps stay within a byte: across, t reaches 23, so red climbs from 10 to
    // 125 and blue falls from 235 to 5, and nothing is clipped.
    constexpr int kWidth = 24, kHeight = 20, kSlope = 10;
    // The ramp across shows a shift of chroma between columns, the ramp down one between rows.
    for (const bool across : {true, false}) {
        std::vector<uint8_t> rgb;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int t = across ? x : y;
                rgb.insert(rgb.end(), {static_cast<uint8_t>(10 + kSlope * t / 2), static_cast<uint8_t>(120),
                                       static_cast<uint8_t>(235 - kSlope * t)});
            }
        }
        Planes planes(kWidth, kHeight);
        RgbToYuv420(rgb.data(), planes.View());
        const std::vector<uint8_t> host = ToHostFrame(planes, {false, false, false});
        // Away from the edges, where chroma is held rather than interpolated.
        for (int y = 2; y < kHeight - 2; ++y) {
            for (int x = 2; x < kWidth - 2; ++x) {
                const uint8_t* original = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                const uint8_t* back = &host[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3];
                // The original is red first and the host frame blue first, hence 2 - c. The
                // tolerance of 2 leaves room for rounding in both directions yet stays below the
                // shift that misplaced chroma would cause.
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(back[2 - c], original[c], 2) << (across ? "across " : "down ") << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace zub::cli
