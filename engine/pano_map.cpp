#include <zubfisheye/engine.h>

#include <cmath>

#include "pano_law.h"

namespace zub {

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
    for (int ring = 0; ring < radius; ++ring) {
        MapEntry* out = map + ring * kPanoColumns;
        for (int a = 0; a < kPanoColumns; ++a) {
            out[a] = PanoEntry(centreRow, centreCol, sinTheta[a], cosTheta[a], ring, width, height);
        }
    }
}

}  // namespace zub
