#include "lens_map.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "kernels.h"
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

// One ratio costs a tangent and one or two arctangents, about as much as
// this many map entries; the bands are weighed by it.
constexpr std::size_t kRatioCost = 16;
// Side of the square tiles in which the ratios are computed, so that the
// mirrored pairs written beside them stay in the cache.
constexpr int kTile = 32;

// Storage for the ratio table, kept from one build to the next: a fresh
// block of megabytes costs a page fault per page on first touch, many at once
// when the bands touch it on many threads, and the heap of Windows hands such
// blocks back to the system as soon as they are freed. A build that finds the
// storage in use by another takes a block of its own.
class RatioStore {
public:
    class Lease {
    public:
        explicit Lease(std::size_t count) : m_lock(Store().m_mutex, std::try_to_lock) {
            if (m_lock) {
                RatioStore& store = Store();
                if (store.m_count < count) {
                    store.m_block.reset();
                    store.m_block.reset(new LensRatios[count]);
                    store.m_count = count;
                }
                m_ratios = store.m_block.get();
            } else {
                m_own.reset(new LensRatios[count]);
                m_ratios = m_own.get();
            }
        }
        LensRatios* get() const { return m_ratios; }

    private:
        std::unique_lock<std::mutex> m_lock;
        std::unique_ptr<LensRatios[]> m_own;
        LensRatios* m_ratios = nullptr;
    };

private:
    // Made once and never freed, like the engine's thread pool: nothing
    // runs at a DLL's unloading.
    static RatioStore& Store() {
        static RatioStore* const store = new RatioStore;
        return *store;
    }
    std::mutex m_mutex;
    std::unique_ptr<LensRatios[]> m_block;
    std::size_t m_count = 0;
};

// The ratios of every pair (|u|, |v|), row-major by |u|. They depend only on
// the distance, so a pair whose mirror (|v|, |u|) is in the table too is
// computed once, above the diagonal, and written to both places. A band of
// rows |u| computes their pairs and writes only mirrors of them.
class RatioTable {
public:
    RatioTable(OffsetRange us, OffsetRange vs)
        : m_us(us), m_vs(vs), m_lease(static_cast<std::size_t>(us.count()) * vs.count()) {}

    void Fill(int Rh, int Rv) {
        ParallelRows(m_us.count(), static_cast<std::size_t>(m_vs.count()) * kRatioCost, [&](int first, int last) {
            for (int au0 = m_us.min + first; au0 < m_us.min + last; au0 += kTile) {
                const int au1 = std::min(au0 + kTile, m_us.min + last);
                for (int av0 = m_vs.min; av0 <= m_vs.max; av0 += kTile) {
                    const int av1 = std::min(av0 + kTile, m_vs.max + 1);
                    for (int au = au0; au < au1; ++au) FillRun(au, av0, av1, Rh, Rv);
                }
            }
        });
    }

    // The ratios of the pairs (au, |v|) for |v| from the range's minimum.
    const LensRatios* Row(int au) const {
        return m_lease.get() + static_cast<std::size_t>(au - m_us.min) * m_vs.count();
    }

private:
    // The pairs (au, av0..av1 - 1) in stages, each over the whole run, so
    // that the divisions and calls of one pair overlap those of the next.
    void FillRun(int au, int av0, int av1, int Rh, int Rv) {
        int avs[kTile];
        float d[kTile], F[kTile], T[kTile], phiV[kTile], phiH[kTile];
        int n = 0;
        for (int av = av0; av < av1; ++av) {
            if ((Shared(au) && Shared(av) && av < au) || (au == 0 && av == 0)) continue;
            avs[n] = av;
            d[n] = LensDistance(au, av);
            F[n] = LensField(d[n], Rh);
            ++n;
        }
        for (int k = 0; k < n; ++k) T[k] = F[k] != 0 ? LensHalfTangent(F[k]) : 0;
        for (int k = 0; k < n; ++k) phiV[k] = LensAngle(LensSlope(d[k], T[k], Rv));
        if (Rh != Rv) {
            for (int k = 0; k < n; ++k) phiH[k] = LensAngle(LensSlope(d[k], T[k], Rh));
        }
        LensRatios* row = Slots(au);
        for (int k = 0; k < n; ++k) {
            LensRatios r{1, 1};
            if (F[k] != 0) {
                const double Fd = static_cast<double>(F[k]) * d[k];
                r.row = LensRatio(Rv, Fd, phiV[k]);
                r.col = Rh == Rv ? r.row : LensRatio(Rh, Fd, phiH[k]);
            }
            const int av = avs[k];
            row[av - m_vs.min] = r;
            if (Shared(au) && Shared(av) && au < av) Slots(av)[au - m_vs.min] = r;
        }
    }

    LensRatios* Slots(int au) { return m_lease.get() + static_cast<std::size_t>(au - m_us.min) * m_vs.count(); }
    // Offsets that are both a row and a column of the table: the pairs of
    // two of them are there in both orders.
    bool Shared(int offset) const {
        return offset >= std::max(m_us.min, m_vs.min) && offset <= std::min(m_us.max, m_vs.max);
    }

    OffsetRange m_us, m_vs;
    // Left uninitialised: the bands write every pair they read.
    RatioStore::Lease m_lease;
};

}  // namespace

// Rows centreRow +- |u| and columns centreCol +- |v| share the ratio; the
// final rounding steps run per pixel because centre + x and centre - x round
// apart, and each axis position is worked out once for the two pixels beside
// it. A band writes the rows centreRow +- |u| of its offsets and no other.
void BuildLensMapFor(MapRows layout, int centreRow, int centreCol, int Rh, int Rv, int width, int height,
                     MapEntry* map) {
    const EntryWriter out{layout, width, height, map};
    if (Rh <= 0 || Rv <= 0) {
        BuildIdentityMap(out);
        return;
    }
    const OffsetRange us = AbsOffsets(centreRow, height);
    const OffsetRange vs = AbsOffsets(centreCol, width);
    RatioTable ratios(us, vs);
    ratios.Fill(Rh, Rv);
    const Kernels& kernels = ActiveKernels();
    // The |v| whose column centreCol + sign |v| lies in the frame, from `first`.
    const auto columnsInside = [&](int sign, int first) {
        const int lo = sign > 0 ? -centreCol : centreCol - (width - 1);
        const int hi = sign > 0 ? width - 1 - centreCol : centreCol;
        return OffsetRange{std::max(first, lo), std::min(vs.max, hi)};
    };
    // Each row is put together in `line`, in the cache, and then written out
    // in one run.
    ParallelRows(us.count(), 4 * static_cast<std::size_t>(vs.count()), [&](int first, int last) {
        std::vector<LensAxis> axes(4 * static_cast<std::size_t>(vs.count()));
        std::vector<MapEntry> line(static_cast<std::size_t>(width));
        for (int au = us.min + first; au < us.min + last; ++au) {
            // The pair (0, 0) is the centre, which shows itself.
            const bool centre = au == 0 && vs.min == 0;
            const int avFirst = centre ? 1 : vs.min;
            const LensRatios* row = ratios.Row(au) + (avFirst - vs.min);
            const std::size_t count = static_cast<std::size_t>(std::max(vs.max - avFirst + 1, 0));
            // Sides 0 and 1 are centre + |offset| and centre - |offset|.
            LensAxis* rowAxes[2] = {axes.data(), axes.data() + count};
            LensAxis* colAxes[2] = {axes.data() + 2 * count, axes.data() + 3 * count};
            for (int side = 0; side < 2; ++side) {
                const int sign = side == 0 ? 1 : -1;
                const AxisLine lines[2] = {{centreRow, sign * au, 0, height, false},
                                           {centreCol, sign * avFirst, sign, width, true}};
                LensAxis* outs[2] = {rowAxes[side], colAxes[side]};
                for (int axis = 0; axis < 2; ++axis) {
                    for (std::size_t k = kernels.lensAxes(row, count, lines[axis], outs[axis]); k < count; ++k) {
                        outs[axis][k] = LensAxisOf(row[k], lines[axis], static_cast<int>(k));
                    }
                }
            }
            for (int rowSide = 0; rowSide < 2; ++rowSide) {
                const int r = rowSide == 0 ? centreRow + au : centreRow - au;
                if (r < 0 || r >= height || (rowSide == 1 && au == 0)) continue;
                if (centre) {
                    line[centreCol] = out.Entry(LensAxisAt(static_cast<float>(centreRow), height),
                                                LensAxisAt(static_cast<float>(centreCol), width));
                }
                for (int colSide = 0; colSide < 2; ++colSide) {
                    const int sign = colSide == 0 ? 1 : -1;
                    const OffsetRange cols = columnsInside(sign, colSide == 0 ? avFirst : std::max(avFirst, 1));
                    for (int av = cols.min; av <= cols.max; ++av) {
                        const std::size_t k = static_cast<std::size_t>(av - avFirst);
                        line[centreCol + sign * av] = out.Entry(rowAxes[rowSide][k], colAxes[colSide][k]);
                    }
                }
                std::memcpy(out.Row(r), line.data(), line.size() * sizeof(MapEntry));
            }
        }
    });
}

void BuildLensMap(int centreRow, int centreCol, int Rh, int Rv, int width, int height, MapEntry* map) {
    BuildLensMapFor(MapRows::TopDown, centreRow, centreCol, Rh, Rv, width, height, map);
}

}  // namespace zub
