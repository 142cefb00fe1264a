#include <zubfisheye/engine.h>

#include <cmath>
#include <cstddef>

#include "kernels.h"
#include "pano_law.h"
#include "parallel_rows.h"

namespace zub {

namespace {

void BuildRings(int centreRow, int centreCol, const double* sinTheta, const double* cosTheta, int first, int last,
                int width, int height, MapEntry* map) {
    const Kernels& kernels = ActiveKernels();
    for (int ring = first; ring < last; ++ring) {
        MapEntry* out = map + static_cast<std::size_t>(ring) * kPanoColumns;
        const PanoRing line{centreRow, centreCol, ring, width, height};
        for (std::size_t a = kernels.panoRing(sinTheta, cosTheta, kPanoColumns, line, out); a < kPanoColumns; ++a) {
            out[a] = PanoEntry(centreRow, centreCol, sinTheta[a], cosTheta[a], ring, width, height);
        }
    }
}

}  // namespace

// Every ring uses the same 720 directions, so their sines and cosines are
// computed once.
void BuildPanoMap(int centreRow, int centreCol, int radius, int width, int height, MapEntry* map) {
    double sinTheta[kPanoColumns];
    double cosTheta[kPanoColumns];
    for (int a = 0; a < kPanoColumns; ++a) {
        const double theta = PanoTheta(a);
        sinTheta[a] = std::sin(theta);
        cosTheta[a] = std::cos(theta);
    }
    // An entry costs a few map entries' worth of conversions and tests.
    ParallelRows(radius, 4 * kPanoColumns, [&](int first, int last) {
        BuildRings(centreRow, centreCol, sinTheta, cosTheta, first, last, width, height, map);
    });
}

}  // namespace zub
