#include "reference.h"

#include <cmath>
#include <cstddef>

#include "bilinear.h"
#include "lens_law.h"
#include "pano_law.h"

namespace zub::reference {

void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map) {
    for (int a = 0; a < height; ++a) {
        for (int b = 0; b < width; ++b) {
            const int u = a - centreRow;
            const int v = b - centreCol;
            float row = static_cast<float>(a);
            float col = static_cast<float>(b);
            if (Rh > 0 && Rv > 0) {
                const float d = LensDistance(u, v);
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
        const int a = i - kPanoColumns * ring;
        const double theta = PanoTheta(a);
        map[i] = PanoEntry(centreRow, centreCol, std::sin(theta), std::cos(theta), ring, width, height);
    }
}

}  // namespace zub::reference
