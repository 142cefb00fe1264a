// Finds the image circle of a fisheye frame: a threshold between the dark
// surround and the picture, boundary points where scan lines enter the picture
// from the surround, and a robust least-squares circle through them. A lens
// rim that glows puts a thin bright ring around the picture, with a dark gap
// between the two; the picture's own edge is then the entry after that gap.
// A glow that starts at the picture and fades outward lifts the surround next
// to it above the threshold, so the threshold's circle runs outside the
// picture, concentric with it; the picture's edge is then where the
// brightness falls most steeply inside that circle, sector by sector around
// its centre.
#include <zubfisheye/engine.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "rim_fall.h"

namespace zub {
namespace {

constexpr int kLevels = 256;
// The histogram reads about this many pixels on a regular grid.
constexpr double kHistogramSamples = 65536.0;
// About this many scan lines per direction.
constexpr int kScanLines = 200;
// Consecutive bright samples that make the start of the picture.
constexpr int kRun = 6;
// Samples before and after the start of the picture where the dark and the
// bright level are measured (the smoothed edge ramp is 5 samples wide).
constexpr int kDarkFrom = 9;
constexpr int kDarkTo = 4;
constexpr int kBrightFrom = 6;
constexpr int kBrightTo = 11;
constexpr int kMinPoints = 24;
constexpr double kMinRadius = 8.0;
constexpr double kRansacTolerance = 3.0;
constexpr int kRansacRounds = 256;
constexpr double kMaxRmsResidual = 1.5;
// Crossings of a glow's shallow slope scatter further.
constexpr double kMaxGlowRmsResidual = 6;
// Share of the boundary points the circle must explain.
constexpr double kMinSupportShare = 0.5;
// Thresholds tried, and the least difference of the class means they need.
constexpr std::size_t kMaxThresholds = 3;
constexpr double kMinContrast = 20;
// Share of the samples outside the circle that must be dark.
constexpr double kMinDarkSurround = 0.9;
// A glowing rim and the dark gap inside it end within this share of a line.
constexpr int kMaxHaloShareInverse = 10;
// Dark samples that make the gap between a glowing rim and the picture.
constexpr int kMinGap = 2;
// A glow that fades out of the picture reaches this share of the radius
// beyond it; the picture's edge is looked for that far inside the circle.
constexpr double kMaxGlowShare = 1.0 / 4;
constexpr double kMinGlowReach = 12;
// The picture ends clearly inside a circle this far inside it, at no fewer
// sectors around the centre than this, most of those that show a fall and
// half of those in the frame.
constexpr double kMinGlowShift = 1.5;
constexpr std::size_t kMinRimPoints = 5;
constexpr double kMinRimShare = 2.0 / 3;
constexpr double kMinRimSectorShare = 0.5;

struct Point {
    double x;  // column
    double y;  // row
    bool alongRow;
};

// A circle as the fits make it, in fractions of a pixel.
struct FittedCircle {
    double x;  // column of the centre
    double y;  // row of the centre
    double r;
};

using Histogram = std::array<double, kLevels>;

// Luminance histogram of a regular grid of the frame.
Histogram SampleHistogram(const uint8_t* image, int width, int height) {
    const int step = std::max(1, static_cast<int>(std::sqrt(width * static_cast<double>(height) / kHistogramSamples)));
    Histogram histogram{};
    for (int y = step / 2; y < height; y += step)
        for (int x = step / 2; x < width; x += step)
            ++histogram[Luminance(image + (static_cast<std::size_t>(y) * width + x) * 3)];
    return histogram;
}

struct Split {
    int level;  // the dark class is 0..level
    double darkMean;
    double brightMean;
};

// Otsu's split of the levels 0..top; false when they hold a single level.
bool OtsuSplit(const Histogram& histogram, int top, Split* split) {
    double total = 0, sumAll = 0;
    for (int v = 0; v <= top; ++v) {
        total += histogram[v];
        sumAll += v * histogram[v];
    }
    double best = 0, weightDark = 0, sumDark = 0;
    for (int t = 0; t < top; ++t) {
        weightDark += histogram[t];
        sumDark += t * histogram[t];
        const double weightBright = total - weightDark;
        if (weightDark == 0 || weightBright == 0) continue;
        const double m0 = sumDark / weightDark, m1 = (sumAll - sumDark) / weightBright;
        const double between = weightDark * weightBright * (m1 - m0) * (m1 - m0);
        if (between > best) {
            best = between;
            *split = {t, m0, m1};
        }
    }
    return best > 0;
}

// Candidate levels between the surround and the picture, highest first:
// Otsu's split of the frame, then the splits of each dark class in turn.
// When the surround is a small share of the frame the first split tends to
// fall among the picture's own levels, and the surround is the darkest class.
std::vector<int> SurroundThresholds(const Histogram& histogram) {
    std::vector<int> levels;
    Split split{};
    for (int top = kLevels - 1; levels.size() < kMaxThresholds && OtsuSplit(histogram, top, &split);
         top = split.level) {
        if (split.brightMean - split.darkMean < kMinContrast) break;
        levels.push_back(split.level);
    }
    return levels;
}

// One scan line read from one of its ends inward: the luminance averaged
// over the line and its two neighbours, then over 5 samples along it,
// computed only as far as the scan goes.
class LineReader {
public:
    LineReader(const uint8_t* image, int width, int height, int index, bool alongRow, bool fromEnd)
        : m_length(alongRow ? width : height) {
        const std::ptrdiff_t along = alongRow ? 3 : static_cast<std::ptrdiff_t>(width) * 3;
        m_across = alongRow ? static_cast<std::ptrdiff_t>(width) * 3 : 3;
        m_first = image + index * m_across + (fromEnd ? (m_length - 1) * along : 0);
        m_step = fromEnd ? -along : along;
        m_average.reserve(m_length);
    }

    int Length() const { return m_length; }

    double Smoothed(int i) {
        const int lo = std::max(0, i - 2), hi = std::min(m_length - 1, i + 2);
        ReadTo(hi);
        double sum = 0;
        for (int k = lo; k <= hi; ++k) sum += m_average[k];
        return sum / (hi - lo + 1);
    }

    // Averaged across the line only, so that a gap of a few samples stays dark.
    double Unsmoothed(int i) {
        ReadTo(i);
        return m_average[i];
    }

private:
    void ReadTo(int i) {
        while (static_cast<int>(m_average.size()) <= i) m_average.push_back(Average(m_average.size()));
    }

    double Average(std::ptrdiff_t i) const {
        const uint8_t* p = m_first + i * m_step;
        return (Luminance(p - m_across) + Luminance(p) + Luminance(p + m_across)) / 3.0;
    }

    int m_length;
    const uint8_t* m_first;
    std::ptrdiff_t m_step;
    std::ptrdiff_t m_across;
    std::vector<double> m_average;
};

enum class Edge {
    kFound,
    kDark,      // the line never enters the picture
    kUnusable,  // the picture reaches the frame edge, or the edge lies too near it
};

// Distance from the line's end at which it enters the picture out of the
// surround; *start is where the bright run begins.
Edge FindEdge(LineReader& line, double threshold, double* position, int* runStart) {
    const int length = line.Length();
    int start = -1;
    for (int i = 0, run = 0; i < length; ++i) {
        run = line.Smoothed(i) > threshold ? run + 1 : 0;
        if (run == kRun) {
            start = i - kRun + 1;
            break;
        }
    }
    if (start < 0) return Edge::kDark;
    *runStart = start;
    if (start < kDarkFrom || start + kBrightTo >= length) return Edge::kUnusable;
    double dark = 0, bright = 0;
    for (int i = start - kDarkFrom; i <= start - kDarkTo; ++i) dark += line.Smoothed(i);
    for (int i = start + kBrightFrom; i <= start + kBrightTo; ++i) bright += line.Smoothed(i);
    dark /= kDarkFrom - kDarkTo + 1;
    bright /= kBrightTo - kBrightFrom + 1;
    // The edge lies where the ramp crosses half way between the two levels.
    const double mid = (dark + bright) / 2;
    for (int i = start - kDarkTo + 1; i <= start + kBrightFrom; ++i) {
        const double before = line.Smoothed(i - 1), here = line.Smoothed(i);
        if (here >= mid && before < mid) {
            *position = i - 1 + (mid - before) / (here - before);
            return Edge::kFound;
        }
    }
    return Edge::kUnusable;
}

// Where the line, having entered a bright ring at outerStart, falls into a
// dark gap and enters the picture after it, all within a thin band; the
// threshold crossing of that entry.
bool InnerEdge(LineReader& line, double threshold, int outerStart, double* position) {
    const int limit = std::min(line.Length(), outerStart + std::max(3 * kRun, line.Length() / kMaxHaloShareInverse));
    int i = outerStart + kRun, gap = 0;
    for (; i < limit && gap < kMinGap; ++i) gap = line.Unsmoothed(i) <= threshold ? gap + 1 : 0;
    if (gap < kMinGap) return false;
    for (int run = 0; i < limit; ++i) {
        run = line.Unsmoothed(i) > threshold ? run + 1 : 0;
        if (run == kRun) {
            const int start = i - kRun + 1;
            const double before = line.Unsmoothed(start - 1), here = line.Unsmoothed(start);
            *position = start - 1 + (threshold - before) / (here - before);
            return true;
        }
    }
    return false;
}

// The boundary points of one threshold: where each line end first enters
// the bright, and the innermost entry (after a glowing rim, where there is
// one). haloOuter holds the first entries of the lines that had a rim.
struct Boundary {
    std::vector<Point> outer;
    std::vector<Point> innermost;
    std::vector<Point> haloOuter;
};

// The boundaries of every threshold. Each line is read from both ends once
// for all thresholds.
std::vector<Boundary> BoundaryPoints(const uint8_t* image, int width, int height, const std::vector<int>& thresholds) {
    std::vector<Boundary> boundaries(thresholds.size());
    for (bool alongRow : {true, false}) {
        const int lines = alongRow ? height : width;
        const int step = std::max(1, lines / kScanLines);
        for (int index = step / 2 + 1; index < lines - 1; index += step) {
            LineReader fromStart(image, width, height, index, alongRow, false);
            LineReader fromEnd(image, width, height, index, alongRow, true);
            auto at = [&](double t) {
                return alongRow ? Point{t, static_cast<double>(index), true}
                                : Point{static_cast<double>(index), t, false};
            };
            for (std::size_t k = 0; k < thresholds.size(); ++k) {
                Boundary& b = boundaries[k];
                // The first entry of a line end and its innermost one.
                auto both = [&](LineReader& line, bool reversed, double t, int start) {
                    auto along = [&](double u) { return reversed ? line.Length() - 1 - u : u; };
                    const Point outer = at(along(t));
                    b.outer.push_back(outer);
                    double inner;
                    if (InnerEdge(line, thresholds[k], start, &inner)) {
                        b.innermost.push_back(at(along(inner)));
                        b.haloOuter.push_back(outer);
                    } else {
                        b.innermost.push_back(outer);
                    }
                };
                double t;
                int start;
                const Edge first = FindEdge(fromStart, thresholds[k], &t, &start);
                if (first == Edge::kFound) both(fromStart, false, t, start);
                // A line that is dark all along has no edge to find from its other end either.
                if (first != Edge::kDark && FindEdge(fromEnd, thresholds[k], &t, &start) == Edge::kFound)
                    both(fromEnd, true, t, start);
            }
        }
    }
    return boundaries;
}

double Residual(const FittedCircle& c, const Point& p) { return std::hypot(p.x - c.x, p.y - c.y) - c.r; }

// Solves the 3 x 3 system a x = b by elimination with partial pivoting.
bool Solve3(std::array<std::array<double, 4>, 3> m, std::array<double, 3>* x) {
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
        if (std::abs(m[pivot][col]) < 1e-12) return false;
        std::swap(m[col], m[pivot]);
        for (int r = 0; r < 3; ++r) {
            if (r == col) continue;
            const double f = m[r][col] / m[col][col];
            for (int k = col; k < 4; ++k) m[r][k] -= f * m[col][k];
        }
    }
    for (int r = 0; r < 3; ++r) (*x)[r] = m[r][3] / m[r][r];
    return true;
}

// Algebraic fit: x² + y² + D x + E y + F = 0 in the least-squares sense, on
// coordinates relative to the points' mean for conditioning.
bool FitAlgebraic(const std::vector<Point>& points, FittedCircle* circle) {
    if (points.size() < 3) return false;
    double mx = 0, my = 0;
    for (const Point& p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= points.size();
    my /= points.size();
    std::array<std::array<double, 4>, 3> m{};
    for (const Point& p : points) {
        const double x = p.x - mx, y = p.y - my, z = -(x * x + y * y);
        const double row[3] = {x, y, 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k) m[i][k] += row[i] * row[k];
            m[i][3] += row[i] * z;
        }
    }
    std::array<double, 3> s;
    if (!Solve3(m, &s)) return false;
    const double cx = -s[0] / 2, cy = -s[1] / 2, rr = cx * cx + cy * cy - s[2];
    if (rr <= 0) return false;
    *circle = {cx + mx, cy + my, std::sqrt(rr)};
    return true;
}

// Geometric fit: Gauss-Newton on the distances of the points to the circle.
bool RefineGeometric(const std::vector<Point>& points, FittedCircle* circle) {
    if (points.size() < 3) return false;
    FittedCircle c = *circle;
    for (int iteration = 0; iteration < 20; ++iteration) {
        std::array<std::array<double, 4>, 3> m{};
        for (const Point& p : points) {
            const double dx = p.x - c.x, dy = p.y - c.y, d = std::hypot(dx, dy);
            if (d == 0) continue;
            const double j[3] = {-dx / d, -dy / d, -1.0};
            const double res = d - c.r;
            for (int i = 0; i < 3; ++i) {
                for (int k = 0; k < 3; ++k) m[i][k] += j[i] * j[k];
                m[i][3] -= j[i] * res;
            }
        }
        std::array<double, 3> delta;
        if (!Solve3(m, &delta)) return false;
        c = {c.x + delta[0], c.y + delta[1], c.r + delta[2]};
        if (std::abs(delta[0]) + std::abs(delta[1]) + std::abs(delta[2]) < 1e-6) break;
    }
    if (!(c.r > 0)) return false;
    *circle = c;
    return true;
}

// Circle through three points; false when they are (nearly) on a line.
bool CircleThrough(const Point& a, const Point& b, const Point& c, FittedCircle* circle) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2 * (bx * cy - by * cx);
    if (std::abs(d) < 1e-9) return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    *circle = {a.x + ux, a.y + uy, std::hypot(ux, uy)};
    return true;
}

bool Plausible(const FittedCircle& c, int width, int height) {
    return c.r >= kMinRadius && c.r <= std::hypot(width, height) && c.x >= 0 && c.x < width && c.y >= 0 && c.y < height;
}

// Random sampling of point triples: the plausible circle that most points lie
// on. Deterministic: a fixed linear congruential sequence picks the triples.
bool RansacCircle(const std::vector<Point>& points, int width, int height, FittedCircle* circle) {
    uint32_t state = 12345;
    auto next = [&](std::size_t n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::size_t>((state >> 8) % n);
    };
    std::size_t bestCount = 0;
    for (int round = 0; round < kRansacRounds; ++round) {
        const std::size_t i = next(points.size()), j = next(points.size()), k = next(points.size());
        FittedCircle c;
        if (i == j || j == k || i == k || !CircleThrough(points[i], points[j], points[k], &c) ||
            !Plausible(c, width, height))
            continue;
        std::size_t count = 0;
        for (const Point& p : points) count += std::abs(Residual(c, p)) <= kRansacTolerance;
        if (count > bestCount) {
            bestCount = count;
            *circle = c;
        }
    }
    return bestCount >= kMinPoints;
}

// A point located along a row is trusted where the edge crosses the row
// steeply, that is within 45 degrees of the radial direction; likewise for
// columns.
bool Steep(const Point& p, const FittedCircle& c) {
    const double dx = std::abs(p.x - c.x), dy = std::abs(p.y - c.y);
    return p.alongRow ? dx >= dy : dy >= dx;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Share of the surround samples (farther than `margin` from the centre,
// inside the frame) that are dark; -1 when there is no surround in the frame.
double DarkSurroundShare(const uint8_t* image, int width, int height, const FittedCircle& c, double margin,
                         int threshold) {
    const int step = std::max(1, static_cast<int>(std::sqrt(width * static_cast<double>(height) / kHistogramSamples)));
    double outside = 0, dark = 0;
    for (int y = step / 2; y < height; y += step) {
        for (int x = step / 2; x < width; x += step) {
            if (std::hypot(x - c.x, y - c.y) <= margin) continue;
            ++outside;
            dark += Luminance(image + (static_cast<std::size_t>(y) * width + x) * 3) <= threshold;
        }
    }
    return outside > 0 ? dark / outside : -1;
}

// The circle through the steepest falls of the brightness around the
// threshold's circle, where they lie clearly inside it: the picture's edge
// inside a glow that fades out of it. False when the falls do not describe
// such a circle.
bool PictureEdgeInside(const uint8_t* image, int width, int height, const FittedCircle& c, FittedCircle* edge) {
    const RimFalls falls = FindRimFalls(image, width, height, c.x, c.y,
                                        c.r - std::max(kMinGlowReach, c.r * kMaxGlowShare), c.r + 4, kMinContrast);
    std::vector<Point> points;
    for (const RimPoint& f : falls.points) points.push_back({f.x, f.y, false});
    // Sectors whose steepest fall is something else in the picture lie off
    // the circle of the others: the circle through three of the points that
    // most points lie on, tried for every three (there are at most a few dozen).
    if (points.size() < kMinRimPoints) return false;
    FittedCircle e{};
    std::size_t bestCount = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            for (std::size_t k = j + 1; k < points.size(); ++k) {
                FittedCircle t;
                if (!CircleThrough(points[i], points[j], points[k], &t)) continue;
                std::size_t count = 0;
                for (const Point& p : points) count += std::abs(Residual(t, p)) <= kRansacTolerance;
                if (count > bestCount) {
                    bestCount = count;
                    e = t;
                }
            }
        }
    }
    if (bestCount < kMinRimPoints || bestCount < kMinRimShare * points.size() ||
        bestCount < kMinRimSectorShare * falls.sectors)
        return false;
    std::erase_if(points, [&](const Point& p) { return std::abs(Residual(e, p)) > kRansacTolerance; });
    if (!RefineGeometric(points, &e)) return false;
    double squares = 0;
    for (const Point& p : points) squares += Residual(e, p) * Residual(e, p);
    if (std::sqrt(squares / points.size()) > kMaxRmsResidual || e.r > c.r - kMinGlowShift || e.r < kMinRadius ||
        !Plausible(e, width, height))
        return false;
    *edge = e;
    return true;
}

struct Fit {
    FittedCircle circle;
    std::size_t support;  // boundary points on the circle
};

// Where the surround begins around a circle: outside a glowing rim, whose
// first entries are haloOuter, or just outside the circle.
double SurroundMargin(const FittedCircle& c, const std::vector<Point>& haloOuter) {
    double margin = c.r;
    if (!haloOuter.empty()) {
        std::vector<double> distances;
        for (const Point& p : haloOuter) distances.push_back(std::hypot(p.x - c.x, p.y - c.y));
        // Most of the rim, not the farthest stray point.
        const auto ninetieth = distances.begin() + distances.size() * 9 / 10;
        std::nth_element(distances.begin(), ninetieth, distances.end());
        margin = std::max(margin, *ninetieth);
    }
    return margin + 3;
}

// The circle that the boundary points at one threshold describe: a sampled
// circle most points lie on, then alternate geometric fits and rejection of
// points far off the circle. False when the points describe no circle.
bool FitAtThreshold(const uint8_t* image, int width, int height, int threshold, const std::vector<Point>& points,
                    const std::vector<Point>& haloOuter, Fit* fit) {
    FittedCircle c;
    if (points.size() < kMinPoints || !RansacCircle(points, width, height, &c)) return false;
    std::vector<Point> steep, kept;
    for (const Point& p : points) {
        if (!Steep(p, c)) continue;
        steep.push_back(p);
        if (std::abs(Residual(c, p)) <= kRansacTolerance) kept.push_back(p);
    }
    if (!FitAlgebraic(kept, &c)) return false;
    for (int pass = 0; pass < 4; ++pass) {
        if (!RefineGeometric(kept, &c)) return false;
        std::vector<double> deviations;
        for (const Point& p : kept) deviations.push_back(std::abs(Residual(c, p)));
        const double limit = std::max(1.0, 3 * 1.4826 * Median(deviations));
        kept.clear();
        for (const Point& p : steep)
            if (std::abs(Residual(c, p)) <= limit) kept.push_back(p);
        if (kept.size() < kMinPoints) return false;
    }
    if (!RefineGeometric(kept, &c)) return false;

    double squares = 0;
    for (const Point& p : kept) squares += Residual(c, p) * Residual(c, p);
    if (kept.size() < kMinSupportShare * steep.size() || !Plausible(c, width, height) ||
        DarkSurroundShare(image, width, height, c, SurroundMargin(c, haloOuter), threshold) < kMinDarkSurround)
        return false;
    // A glow's slope is shallow, so its crossings scatter more than a sharp
    // edge's do; the circle is then the one its falls describe.
    const double rms = std::sqrt(squares / kept.size());
    FittedCircle edge;
    if (rms > kMaxGlowRmsResidual) return false;
    if (PictureEdgeInside(image, width, height, c, &edge))
        c = edge;
    else if (rms > kMaxRmsResidual)
        return false;
    *fit = {c, kept.size()};
    return true;
}

}  // namespace

bool DetectCircle(const uint8_t* image, int width, int height, Circle* circle) {
    if (image == nullptr || circle == nullptr || width < 32 || height < 32) return false;
    // The threshold that gives the best supported circle wins. A circle inside
    // a glowing rim is the picture's own edge, so the innermost entries are
    // tried first; without a rim they are the first entries.
    const std::vector<int> thresholds = SurroundThresholds(SampleHistogram(image, width, height));
    const std::vector<Boundary> boundaries = BoundaryPoints(image, width, height, thresholds);
    // The fits of all thresholds are made at once, each in a band of its own;
    // the choice among them is made in their order.
    const auto fitsAt = [&](bool innermost) {
        std::vector<std::optional<Fit>> fits(thresholds.size());
        ParallelBands(static_cast<int>(thresholds.size()), static_cast<std::size_t>(width) * height,
                      [&](int first, int last) {
                          for (int k = first; k < last; ++k) {
                              const Boundary& b = boundaries[k];
                              Fit fit;
                              if (FitAtThreshold(image, width, height, thresholds[k], innermost ? b.innermost : b.outer,
                                                 innermost ? b.haloOuter : std::vector<Point>(), &fit))
                                  fits[k] = fit;
                          }
                      });
        return fits;
    };
    std::optional<Fit> best;
    for (const std::optional<Fit>& fit : fitsAt(true))
        if (fit && (!best || fit->support > best->support)) best = fit;
    if (!best) {
        for (const std::optional<Fit>& fit : fitsAt(false)) {
            if (!fit) continue;
            best = fit;
            break;
        }
    }
    if (!best) return false;
    const FittedCircle& c = best->circle;
    const int32_t radius = static_cast<int32_t>(std::lround(c.r));
    *circle = {static_cast<int32_t>(std::lround(c.y)), static_cast<int32_t>(std::lround(c.x)), radius, radius};
    return true;
}

}  // namespace zub
