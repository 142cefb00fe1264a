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
    // Rows centreRow +- |u| and columns centreCol +- |v| share the ratio; each
    // axis position is worked out once and serves the two pixels beside it.
    const auto inside = [](int at, int size) { return at >= 0 && at < size; };
    for (int au = us.min; au <= us.max; ++au) {
        const int rows[2] = {centreRow + au, au != 0 ? centreRow - au : -1};
        const bool rowInside[2] = {inside(rows[0], height), inside(rows[1], height)};
        for (int av = vs.min; av <= vs.max; ++av) {
            const int cols[2] = {centreCol + av, av != 0 ? centreCol - av : -1};
            const bool colInside[2] = {inside(cols[0], width), inside(cols[1], width)};
            if (au == 0 && av == 0) {
                if (rowInside[0] && colInside[0]) {
                    map[static_cast<std::size_t>(rows[0]) * width + cols[0]] =
                        LensEntry(static_cast<float>(centreRow), static_cast<float>(centreCol), width, height);
                }
                continue;
            }
            const LensRatios& r = at(au, av);
            LensAxis rowAxis[2];
            LensAxis colAxis[2];
            for (int s = 0; s < 2; ++s) {
                const int sign = s == 0 ? 1 : -1;
                if (rowInside[s]) rowAxis[s] = LensAxisAt(LensSource(centreRow, r.row, sign * au), height);
                if (colInside[s]) colAxis[s] = LensAxisAt(LensSource(centreCol, r.col, sign * av), width);
            }
            for (int i = 0; i < 2; ++i) {
                if (!rowInside[i]) continue;
                MapEntry* out = map + static_cast<std::size_t>(rows[i]) * width;
                for (int j = 0; j < 2; ++j) {
                    if (colInside[j]) out[cols[j]] = LensEntry(rowAxis[i], colAxis[j], width);
                }
            }
        }
    }
}

}  // namespace zub
