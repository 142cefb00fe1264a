/*
 * Computes the engine's image operations one pixel at a time on the calling thread. The two map
 * builders fill arrays of source positions that RemapFrame and UnwrapPanorama then read, so a map
 * must be built for the same frame size, and for the panorama the same radius, as the image it is
 * applied to. The resize, rotation and view loops need no map: they step through the source in
 * fixed point and blend four neighbouring pixels at each position. Images are packed at three
 * bytes per pixel.
 */
#include "reference.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "bilinear.h"
#include "lens_law.h"
#include "pano_law.h"
#include "resize.h"
#include "rotate.h"

namespace zub::reference {

// The outer two bytes of each pixel change places, and reverseRows also turns the picture upside
// down: with height 4, output row 0 comes from source row 3. The buffers must not overlap, because
// d[i] is written before s[i] is read.
void FlipFrame(const uint8_t* src, uint8_t* dst, int width, int height, bool reverseRows) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int k = 0; k < height; ++k) {
        const uint8_t* s = src + static_cast<std::size_t>(reverseRows ? height - 1 - k : k) * row;
        uint8_t* d = dst + static_cast<std::size_t>(k) * row;
        for (std::size_t i = 0; i < row; i += 3) {
            d[i] = s[i + 2];
            d[i + 1] = s[i + 1];
            d[i + 2] = s[i];
        }
    }
}

void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map) {
    for (int a = 0; a < height; ++a) {
        for (int b = 0; b < width; ++b) {
            const int u = a - centreRow;
            const int v = b - centreCol;
            float row = static_cast<float>(a);
            float col = static_cast<float>(b);
            // If Rh or Rv is not positive, row and col keep the pixel's own position and no lens
            // correction is applied.
            if (Rh > 0 && Rv > 0) {
                const float d = LensDistance(u, v);
                // The centre maps to itself and is handled apart, so LensRatiosAt is not called
                // with a distance of zero.
                if (d == 0) {
                    row = static_cast<float>(centreRow);
                    col = static_cast<float>(centreCol);
                } else {
                    const LensRatios ratio = LensRatiosAt(d, Rh, Rv);
                    row = LensSource(centreRow, ratio.row, u);
                    col = LensSource(centreCol, ratio.col, v);
                }
            }
            map[static_cast<std::size_t>(a) * width + b] = LensEntry(row, col, width, height);
        }
    }
}

void RemapFrame(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const MapEntry& e = map[i];
        BlendPixel(src + static_cast<std::size_t>(e.index) * 3, width * 3, e.rowFraction, e.colFraction, dst + i * 3);
    }
}

void BuildPanoMap(int centreRow, int centreCol, int radius, int width, int height, MapEntry* map) {
    for (int i = 0; i < kPanoColumns * radius; ++i) {
        const int ring = i / kPanoColumns;
        // This is the remainder of i / kPanoColumns, so each ring fills one row of the map, with
        // ring 0 first.
        const int a = i - kPanoColumns * ring;
        const double theta = PanoTheta(a);
        map[i] = PanoEntry(centreRow, centreCol, std::sin(theta), std::cos(theta), ring, width, height);
    }
}

void UnwrapPanorama(const uint8_t* src, uint8_t* dst, const MapEntry* map, int width, int height, int radius) {
    for (int i = 0; i < kPanoColumns * radius; ++i) {
        const MapEntry& e = map[i];
        uint8_t* out = dst + static_cast<std::size_t>(i) * 3;
        // The index is tested before an address is formed from it; an entry that fails still
        // writes its three output bytes, so later pixels keep their places.
        if (PanoIndexInside(e.index, width, height)) {
            BlendPixel(src + static_cast<std::size_t>(e.index) * 3, width * 3, e.rowFraction, e.colFraction, out);
        } else {
            std::memset(out, 128, 3);
        }
    }
}

void ResizeBilinear(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    const int32_t stepX = ResizeStep(srcWidth, dstWidth);
    const int32_t stepY = ResizeStep(srcHeight, dstHeight);
    const int stride = srcWidth * 3;
    for (int y = 0; y < dstHeight; ++y) {
        for (int x = 0; x < dstWidth; ++x) {
            // Enlarging 4 columns to 8 gives a step of 512. Column 7 is then at 3584, its index is
            // limited from 3 to 2, and its fraction becomes 3584 - 2048 = 1536. The left weight is
            // then negative, so the sum can leave the byte range and needs ClampByte.
            const ResizeSample sx = ResizeSampleAt(x * stepX, srcWidth);
            const ResizeSample sy = ResizeSampleAt(y * stepY, srcHeight);
            const uint8_t* p = src + (static_cast<std::size_t>(sy.index) * srcWidth + sx.index) * 3;
            for (int c = 0; c < 3; ++c) {
                *dst++ = ClampByte(
                    BlendSum(p[c], p[c + 3], p[stride + c], p[stride + c + 3], sy.fraction, sx.fraction) >> 20);
            }
        }
    }
}

void RotateCrop(uint8_t* dst, const uint8_t* src, int n, int outWidth, int outHeight, float angle, int radial) {
    const RotateSetup turn = RotateSetupFor(n, angle, radial);
    const int stride = n * 3;
    for (int32_t i = turn.rowStart; i < turn.rowStart + outHeight; ++i) {
        for (int32_t k = turn.colStart; k < turn.colStart + outWidth; ++k) {
            for (int c = 0; c < 3; ++c) {
                const int32_t t = i * turn.cs + k * turn.sn;
                // The shift rounds down for negative values too: t = -1 gives row -1, hence grey,
                // where a division would give row 0. It also keeps fy and fx within 0..1023.
                const int32_t sy = t >> 10;
                const int32_t u = k * turn.cs - i * turn.sn;
                const int32_t sx = u >> 10;
                // The blend also reads row sy + 1 and column sx + 1, so n - 2 is the last usable
                // corner. The test runs once per channel, and each failure writes one byte.
                if (sy < 0 || sy > n - 2 || sx < 0 || sx > n - 2) {
                    *dst++ = 128;
                    continue;
                }
                const int32_t fy = t - sy * 1024;
                const int32_t fx = u - sx * 1024;
                const uint8_t* p = src + sy * stride + sx * 3;
                *dst++ = ClampByte(BlendSum(p[c], p[c + 3], p[stride + c], p[stride + c + 3], fy, fx) >> 20);
            }
        }
    }
}

void SampleViewWindow(uint8_t* dst, const uint8_t* src, int srcWidth, int srcHeight, const ViewWindow& window,
                      int outWidth, int firstRow, int rowCount) {
    const ViewWindow& w = window;
    // Pixels of the box outside the frame are mid-grey.
    const auto pixel = [&](int64_t r, int64_t c, int channel) -> int32_t {
        if (r < 0 || r >= srcHeight || c < 0 || c >= srcWidth) return 128;
        return src[(r * srcWidth + c) * 3 + channel];
    };
    // dst is the start of the whole output, so a call for some of the rows leaves the rows before
    // firstRow untouched.
    dst += static_cast<std::size_t>(firstRow) * outWidth * 3;
    for (int64_t r = firstRow; r < firstRow + rowCount; ++r) {
        for (int64_t c = 0; c < outWidth; ++c) {
            for (int ch = 0; ch < 3; ++ch) {
                const int64_t p = w.row + r * w.stepCos + c * w.stepSin;
                const int64_t q = w.col - r * w.stepSin + c * w.stepCos;
                const int64_t sy = p >> kViewFractionBits;
                const int64_t sx = q >> kViewFractionBits;
                if (sy < w.boxTop || sy > w.boxTop + w.boxSide - 2 || sx < w.boxLeft ||
                    sx > w.boxLeft + w.boxSide - 2) {
                    *dst++ = 128;
                    continue;
                }
                // Only the top 10 fraction bits are kept, giving weights in 1/1024; the product of
                // a row and a column weight has 20 fraction bits, which the final shift removes.
                const auto fy = static_cast<int32_t>((p >> (kViewFractionBits - 10)) - sy * 1024);
                const auto fx = static_cast<int32_t>((q >> (kViewFractionBits - 10)) - sx * 1024);
                *dst++ = ClampByte(BlendSum(pixel(sy, sx, ch), pixel(sy, sx + 1, ch), pixel(sy + 1, sx, ch),
                                            pixel(sy + 1, sx + 1, ch), fy, fx) >>
                                   20);
            }
        }
    }
}

}  // namespace zub::reference
