// Circle detection over images built from the input: a size, a painted disc
// (centre, radius, levels, edge) and the rest of the bytes as texture, so
// that most inputs hold something circle-like for the fit to work on.
#include <fuzzer/FuzzedDataProvider.h>
#include <zubfisheye/engine.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Enough for the corner searches and the edge cuts, small enough for fast runs.
constexpr int kMaxSide = 640;
constexpr int kMaxPixels = 256 * 160;

std::vector<uint8_t> Paint(FuzzedDataProvider& in, int width, int height) {
    const int row = in.ConsumeIntegralInRange(-height / 2, height + height / 2);
    const int col = in.ConsumeIntegralInRange(-width / 2, width + width / 2);
    const int radius = in.ConsumeIntegralInRange(0, width + height);
    const int inside = in.ConsumeIntegral<uint8_t>(), outside = in.ConsumeIntegral<uint8_t>();
    const int edge = in.ConsumeIntegralInRange(0, 8);
    const int textureMask = in.ConsumeIntegral<uint8_t>();
    const std::vector<uint8_t> texture = in.ConsumeRemainingBytes<uint8_t>();

    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(y - row, x - col) - radius;
            // A linear ramp of `edge` pixels across the rim.
            const double t = edge == 0 ? (d <= 0 ? 1.0 : 0.0) : std::fmin(1.0, std::fmax(0.0, 0.5 - d / edge));
            const int level = static_cast<int>(outside + t * (inside - outside));
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3 + c;
                const int noise = texture.empty() ? 0 : texture[i % texture.size()] & textureMask;
                image[i] = static_cast<uint8_t>(level ^ noise);
            }
        }
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange(0, kMaxSide);
    const int height = in.ConsumeIntegralInRange(0, kMaxSide);
    if (width * height > kMaxPixels) return 0;
    const std::vector<uint8_t> image = Paint(in, width, height);

    const zub::Circle untouched{-7, -7, -7, -7};
    zub::Circle first = untouched, second = untouched;
    const bool found = zub::DetectCircle(image.data(), width, height, &first);
    // The same image always gives the same answer.
    if (zub::DetectCircle(image.data(), width, height, &second) != found) std::abort();
    if (first != second) std::abort();
    if (!found) {
        if (first != untouched) std::abort();
        return 0;
    }
    // A found circle has its centre in the frame, a radius the frame can show
    // and the same radius for both axes.
    const double diagonal = std::hypot(width, height);
    if (first.centreRow < 0 || first.centreRow > height || first.centreCol < 0 || first.centreCol > width ||
        first.radius < 8 || first.radius > std::ceil(diagonal) || first.radiusV != first.radius)
        std::abort();
    return 0;
}
