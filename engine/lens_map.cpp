#include <zubfisheye/engine.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "lens_law.h"

namespace zub {

namespace {

// The range of |offset| over the positions 0..size-1 around `centre`.
struct OffsetRange {
    int min;
    int max;
    int count() const { return max - min + 1; }
};

OffsetRange AbsOffsets(int centre, int size) {
    const int first = std::abs(centre);
    const int last = std::abs(size - 1 - centre);
    if (centre >= 0 && centre <= size - 1) {
        return {0, std::max(first, last)};
    }
    return {std::min(first, last), std::max(first, last)};
}

void BuildIdentityMap(int width, int height, MapEntry* map) {
    for (int a = 0; a < height; ++a) {
        for (int b = 0; b < width; ++b) {
            map[static_cast<std::size_t>(a) * width + b] =
                LensEntry(static_cast<float>(a), static_cast<float>(b), width, height);
        }
    }
}

}  // namespace

// The ratios depend only on the distance, so they are computed once per
// unordered pair (|u|, |v|); the final rounding steps run per pixel because
// centre + x and centre - x round apart.
void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map) {
    if (Rh <= 0 || Rv <= 0) {
        BuildIdentityMap(width, height, map);
        return;
    }
    const OffsetRange us = AbsOffsets(centreRow, height);
    const OffsetRange vs = AbsOffsets(centreCol, width);
    std::vector<LensRatios> ratios(static_cast<std::size_t>(us.count()) * vs.count());
    const auto at = [&](int au, int av) -> LensRatios& {
        return ratios[static_cast<std::size_t>(au - us.min) * vs.count() + (av - vs.min)];
    };
    for (int au = us.min; au <= us.max; ++au) {
        for (int av = vs.min; av <= vs.max; ++av) {
            const bool mirrored = av < au && av >= us.min && au >= vs.min && au <= vs.max;
            if (mirrored) {
                at(au, av) = at(av, au);
            } else if (au != 0 || av != 0) {
                at(au, av) = LensRatiosAt(LensDistance(au, av), Rh, Rv);
            }
        }
    }
    for (int a = 0; a < height; ++a) {
        const int u = a - centreRow;
        const LensRatios* row = &at(std::abs(u), vs.min);
        MapEntry* out = map + static_cast<std::size_t>(a) * width;
        for (int b = 0; b < width; ++b) {
            const int v = b - centreCol;
            if (u == 0 && v == 0) {
                out[b] = LensEntry(static_cast<float>(centreRow), static_cast<float>(centreCol), width, height);
                continue;
            }
            const LensRatios& r = row[std::abs(v) - vs.min];
            out[b] = LensEntry(LensSource(centreRow, r.row, u), LensSource(centreCol, r.col, v), width, height);
        }
    }
}

}  // namespace zub
