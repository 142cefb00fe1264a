#include "lens_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "lens_law.h"
#include "parallel_rows.h"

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

// Writes the entries of one frame layout: row `row` of the corrected frame
// from its axis positions.
struct EntryWriter {
    MapRows layout;
    int width, height;
    MapEntry* map;
    MapEntry* Row(int row) const { return map + static_cast<std::size_t>(row) * width; }
    MapEntry Entry(LensAxis row, LensAxis col) const {
        if (layout == MapRows::BottomUp) row.whole = height - 1 - row.whole;
        return LensEntry(row, col, width);
    }
};

void BuildIdentityMap(const EntryWriter& out) {
    ParallelRows(out.height, static_cast<std::size_t>(out.width), [&](int first, int last) {
        for (int a = first; a < last; ++a) {
            MapEntry* row = out.Row(a);
            for (int b = 0; b < out.width; ++b) {
                row[b] = out.Entry(LensAxisAt(static_cast<float>(a), out.height),
                                   LensAxisAt(static_cast<float>(b), out.width));
            }
        }
    });
}

}  // namespace

// The ratios depend only on the distance, so they are computed once per
// unordered pair (|u|, |v|); the final rounding steps run per pixel because
// centre + x and centre - x round apart. Both passes split the row offsets
// |u| into bands; a band of the second writes the rows centreRow +- |u| of
// its offsets and no other.
void BuildLensMapFor(MapRows layout, int centreRow, int centreCol, int Rh, int Rv, int width, int height,
                     MapEntry* map) {
    const EntryWriter out{layout, width, height, map};
    if (Rh <= 0 || Rv <= 0) {
        BuildIdentityMap(out);
        return;
    }
    const OffsetRange us = AbsOffsets(centreRow, height);
    const OffsetRange vs = AbsOffsets(centreCol, width);
    std::vector<LensRatios> ratios(static_cast<std::size_t>(us.count()) * vs.count());
    const auto at = [&](int au, int av) -> LensRatios& {
        return ratios[static_cast<std::size_t>(au - us.min) * vs.count() + (av - vs.min)];
    };
    // The pair (au, av) below the diagonal whose mirror (av, au) is in the table.
    const auto mirrored = [&](int au, int av) {
        return av < au && av >= us.min && au >= vs.min && au <= vs.max;
    };
    const std::size_t columns = static_cast<std::size_t>(vs.count());
    ParallelRows(us.count(), columns, [&](int first, int last) {
        for (int au = us.min + first; au < us.min + last; ++au) {
            for (int av = vs.min; av <= vs.max; ++av) {
                if (!mirrored(au, av) && (au != 0 || av != 0)) at(au, av) = LensRatiosAt(LensDistance(au, av), Rh, Rv);
            }
        }
    });
    // Rows centreRow +- |u| and columns centreCol +- |v| share the ratio; each
    // axis position is worked out once and serves the two pixels beside it.
    const auto inside = [](int at, int size) { return at >= 0 && at < size; };
    ParallelRows(us.count(), 2 * columns, [&](int first, int last) {
        for (int au = us.min + first; au < us.min + last; ++au) {
            const int rows[2] = {centreRow + au, au != 0 ? centreRow - au : -1};
            const bool rowInside[2] = {inside(rows[0], height), inside(rows[1], height)};
            for (int av = vs.min; av <= vs.max; ++av) {
                const int cols[2] = {centreCol + av, av != 0 ? centreCol - av : -1};
                const bool colInside[2] = {inside(cols[0], width), inside(cols[1], width)};
                if (au == 0 && av == 0) {
                    if (rowInside[0] && colInside[0]) {
                        out.Row(rows[0])[cols[0]] = out.Entry(LensAxisAt(static_cast<float>(centreRow), height),
                                                              LensAxisAt(static_cast<float>(centreCol), width));
                    }
                    continue;
                }
                const LensRatios& r = mirrored(au, av) ? at(av, au) : at(au, av);
                LensAxis rowAxis[2];
                LensAxis colAxis[2];
                for (int s = 0; s < 2; ++s) {
                    const int sign = s == 0 ? 1 : -1;
                    if (rowInside[s]) rowAxis[s] = LensAxisAt(LensSource(centreRow, r.row, sign * au), height);
                    if (colInside[s]) colAxis[s] = LensAxisAt(LensSource(centreCol, r.col, sign * av), width);
                }
                for (int i = 0; i < 2; ++i) {
                    if (!rowInside[i]) continue;
                    MapEntry* row = out.Row(rows[i]);
                    for (int j = 0; j < 2; ++j) {
                        if (colInside[j]) row[cols[j]] = out.Entry(rowAxis[i], colAxis[j]);
                    }
                }
            }
        }
    });
}

void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map) {
    BuildLensMapFor(MapRows::TopDown, centreRow, centreCol, Rh, Rv, width, height, map);
}

}  // namespace zub
