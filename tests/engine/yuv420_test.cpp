// 4:2:0 frames: their layout for the sampling, their conversion into host
// frames, and the one-pass sampling straight from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine_test_util.h"
#include "kernels.h"

namespace zub {
namespace {

// A planar 4:2:0 picture with rows longer than its width, as decoders give them.
struct Planes {
    Planes(int width, int height)
        : width(width),
          height(height),
          chromaWidth((width + 1) / 2),
          chromaHeight((height + 1) / 2),
          lumaStride(width + 5),
          chromaStride(chromaWidth + 3),
          luma(static_cast<std::size_t>(lumaStride) * height),
          blue(static_cast<std::size_t>(chromaStride) * chromaHeight),
          red(blue.size()) {}
    Yuv420Planes View() const {
        return {luma.data(), lumaStride, blue.data(), red.data(), chromaStride, 1, width, height};
    }
    std::vector<uint8_t> Packed() const {
        std::vector<uint8_t> frame(Yuv420FrameBytes(width, height));
        PackYuv420Frame(View(), frame.data());
        return frame;
    }

    int width, height, chromaWidth, chromaHeight, lumaStride, chromaStride;
    std::vector<uint8_t> luma, blue, red;
};

Planes RandomPlanes(int width, int height, std::mt19937& rng) {
    Planes p(width, height);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto* plane : {&p.luma, &p.blue, &p.red})
        for (uint8_t& b : *plane) b = static_cast<uint8_t>(byte(rng));
    return p;
}

YuvColours RandomColours(std::mt19937& rng) {
    std::uniform_int_distribution<int> bit(0, 1);
    return {bit(rng) == 1, bit(rng) == 1, bit(rng) == 1};
}

std::vector<uint8_t> HostFrame(const Yuv420Planes& planes, YuvColours colours, CpuLevel level) {
    std::vector<uint8_t> host(static_cast<std::size_t>(planes.width) * planes.height * 3);
    KernelsFor(level).yuv420ToHostFrame(planes, colours, 0, planes.height, host.data());
    return host;
}

// The packed frame converts as its planes do, on every path, at odd and even
// sizes: the layout holds every sample where the conversion looks for it.
TEST(Yuv420Frame, ConvertsAsItsPlanesOnEveryPath) {
    std::mt19937 rng(11);
    for (const auto& [width, height] : {std::pair{1, 1}, {2, 2}, {3, 5}, {17, 9}, {64, 33}, {129, 70}}) {
        const Planes planes = RandomPlanes(width, height, rng);
        const std::vector<uint8_t> packed = planes.Packed();
        for (const YuvColours colours : {YuvColours{false, false, false}, YuvColours{true, true, true}}) {
            const std::vector<uint8_t> reference = HostFrame(planes.View(), colours, CpuLevel::Plain);
            for (const CpuLevel level : test::CpuLevelsFrom()) {
                EXPECT_EQ(HostFrame(planes.View(), colours, level), reference) << width << "x" << height;
                EXPECT_EQ(HostFrame(Yuv420FramePlanes(packed.data(), width, height), colours, level), reference)
                    << width << "x" << height;
            }
        }
    }
}

// Entries anywhere in the frame whose neighbourhood lies in it (their lower
// row the host row before their own), many at its very start and end, some
// outside; runs from none to a few groups long as often as long ones.
std::vector<MapEntry> RandomEntries(int width, int height, std::mt19937& rng) {
    const int count =
        std::uniform_int_distribution<int>(0, std::uniform_int_distribution<int>(0, 1)(rng) ? 20 : 300)(rng);
    std::uniform_int_distribution<int> fraction(0, 1023), row(1, height - 1), col(0, width - 2), kind(0, 9);
    std::vector<MapEntry> entries(static_cast<std::size_t>(count));
    for (MapEntry& e : entries) {
        int r = row(rng), c = col(rng);
        switch (kind(rng)) {
            case 0: r = 1; break;
            case 1: r = height - 1; break;
            case 2: c = width - 2; break;
            default: break;
        }
        e = {fraction(rng), fraction(rng), r * width + c};
        if (kind(rng) == 0) e.index = std::uniform_int_distribution<int>(0, 1)(rng) ? -1 : width * height;
    }
    return entries;
}

TEST(SampleYuv420, EveryPathMakesThePlainEntriesAndPixels) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 400; ++trial) {
        const int width = std::uniform_int_distribution<int>(2, 70)(rng);
        const int height = std::uniform_int_distribution<int>(2, 40)(rng);
        const std::vector<uint8_t> packed = RandomPlanes(width, height, rng).Packed();
        const Yuv420Planes planes = Yuv420FramePlanes(packed.data(), width, height);
        const YuvColours colours = RandomColours(rng);
        // The luma read where a decoder left it, rows further apart than
        // the frame's own, gives the pixels of the frame's own rows.
        const int lumaStride = width + trial % 3 * 17;
        std::vector<uint8_t> luma(static_cast<std::size_t>(lumaStride) * height + 16);
        for (int y = 0; y < height; ++y)
            std::copy_n(packed.data() + y * width, width, luma.data() + static_cast<std::ptrdiff_t>(y) * lumaStride);
        const Yuv420Geometry own{width,
                                 height,
                                 planes.chromaStride,
                                 colours.centredChroma ? 1536 : 2048,
                                 static_cast<uint32_t>(width * height),
                                 width};
        Yuv420Geometry geometry = own;
        geometry.lumaStride = lumaStride;
        const uint8_t* chroma = planes.blue - planes.chromaStride - 2;
        const Yuv420Source ownSource{packed.data(),      chroma,        width, planes.chromaStride,
                                     MatrixFor(colours), trial % 2 == 1};
        Yuv420Source source = ownSource;
        source.luma = luma.data();
        source.lumaStride = lumaStride;
        const std::vector<MapEntry> entries = RandomEntries(width, height, rng);
        std::vector<Yuv420Entry> reference(entries.size()), ownReference(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            reference[i] = Yuv420EntryOf(entries[i], geometry);
            ownReference[i] = Yuv420EntryOf(entries[i], own);
        }
        std::vector<uint8_t> pixels(entries.size() * 3), ownPixels(entries.size() * 3);
        PlainKernels().sampleYuv420(source, reference.data(), reference.size(), pixels.data());
        PlainKernels().sampleYuv420(ownSource, ownReference.data(), ownReference.size(), ownPixels.data());
        ASSERT_EQ(pixels, ownPixels) << "trial " << trial;
        // The other order is the same pixels with blue and red exchanged.
        Yuv420Source other = source;
        other.redFirst = !source.redFirst;
        std::vector<uint8_t> exchanged(pixels.size());
        PlainKernels().sampleYuv420(other, reference.data(), reference.size(), exchanged.data());
        for (std::size_t i = 0; i < exchanged.size(); i += 3) std::swap(exchanged[i], exchanged[i + 2]);
        ASSERT_EQ(exchanged, pixels) << "trial " << trial;
        for (const CpuLevel level : test::CpuLevelsFrom(CpuLevel::Sse41)) {
            const Kernels& kernels = KernelsFor(level);
            std::vector<Yuv420Entry> made(entries.size());
            const std::size_t wide = kernels.yuv420Entries(entries.data(), entries.size(), geometry, made.data());
            ASSERT_LE(wide, entries.size());
            for (std::size_t i = 0; i < wide; ++i) {
                const Yuv420Entry& a = made[i];
                const Yuv420Entry& b = reference[i];
                ASSERT_TRUE(a.luma == b.luma && a.chroma == b.chroma && a.fractions == b.fractions)
                    << "trial " << trial << ", entry " << i;
            }
            std::vector<uint8_t> out(entries.size() * 3);
            kernels.sampleYuv420(source, reference.data(), reference.size(), out.data());
            ASSERT_EQ(out, pixels) << "trial " << trial << ", " << width << "x" << height;
        }
    }
}

// A smooth picture of steep colour ramps in 4:2:0, each chroma plane
// sampled at its sites: a picture that is wrong by a row of luma or half a
// chroma sample shows it in every pixel.
Planes Ramps(int width, int height, bool centredChroma) {
    Planes p(width, height);
    // Chroma swings less, so that the colours stay inside the gamut: a
    // colour held to 0..255 before the blend differs from one held after.
    const auto wave = [](double a, double swing = 90) { return 128 + swing * std::sin(a); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.luma[static_cast<std::size_t>(y) * p.lumaStride + x] =
                static_cast<uint8_t>(std::lround(wave(0.11 * x + 0.07 * y)));
    for (int j = 0; j < p.chromaHeight; ++j) {
        for (int i = 0; i < p.chromaWidth; ++i) {
            const double x = 2 * i + (centredChroma ? 0.5 : 0), y = 2 * j + 0.5;
            const std::size_t at = static_cast<std::size_t>(j) * p.chromaStride + i;
            p.blue[at] = static_cast<uint8_t>(std::lround(wave(0.09 * x - 0.13 * y, 30)));
            p.red[at] = static_cast<uint8_t>(std::lround(wave(0.05 * x + 0.12 * y + 1, 30)));
        }
    }
    return p;
}

struct Difference {
    int worst = 0;
    double mean = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int delta = std::abs(a[i] - b[i]);
        d.worst = std::max(d.worst, delta);
        sum += delta;
    }
    d.mean = a.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(a.size());
    return d;
}

// Sampled from its 4:2:0 frame, a view shows what it shows sampled from the
// host frame that frame converts to, to within the roundings of converting
// before or after the blend: the rows, the chroma sites and the colours
// line up. Pixels off the frame are mid-grey in both.
TEST(SampleYuv420, ShowsWhatTheConvertedHostFrameShows) {
    for (const bool centred : {false, true}) {
        const int width = 301, height = 243;
        const Planes planes = Ramps(width, height, centred);
        const YuvColours colours{false, false, centred};
        const std::vector<uint8_t> host = HostFrame(planes.View(), colours, CpuLevel::Plain);
        const std::vector<uint8_t> packed = planes.Packed();
        const Circle circle = {120, 150, 140, 140};
        LensLaw law;
        ASSERT_TRUE(law.Configure(circle, width, height));
        for (const auto& [angle, radial] : {std::pair{0.7f, 500}, {3.5f, 300}}) {
            const ViewWindow window =
                ViewWindowForCircle(circle.centreRow, circle.centreCol, circle.radius, angle, radial);
            DirectMap map;
            map.Build(law, ViewChain{window, 2, 320, 240, 320, 240});
            std::vector<uint8_t> fromHost(320 * 240 * 3), fromYuv(fromHost.size());
            map.Sample(host.data(), fromHost.data(), 320 * 3);
            map.SampleYuv420(packed.data(), colours, fromYuv.data(), 320 * 3);
            const Difference d = Compare(fromHost, fromYuv);
            EXPECT_LE(d.worst, 4) << centred << " " << angle << " mean " << d.mean;
            EXPECT_LT(d.mean, 0.6) << centred << " " << angle;
        }
    }
}

}  // namespace
}  // namespace zub
