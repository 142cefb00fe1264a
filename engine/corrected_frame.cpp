#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "parallel_rows.h"

namespace zub {

namespace {

constexpr int kTile = 16;
enum Tile : uint8_t { kNotMade, kWanted, kMade };

// A sample position in frame pixels.
struct Point {
    double row, col;
};

}  // namespace

void CorrectedFrame::Start(const FisheyePipeline& pipeline, const uint8_t* hostFrame, uint8_t* corrected) {
    Reset();
    if (!pipeline.Configured() || !hostFrame || !corrected) return;
    m_pipeline = &pipeline;
    m_host = hostFrame;
    m_corrected = corrected;
    m_tileRows = (pipeline.Height() + kTile - 1) / kTile;
    m_tileCols = (pipeline.Width() + kTile - 1) / kTile;
    try {
        m_tiles.assign(static_cast<std::size_t>(m_tileRows) * m_tileCols, kNotMade);
    } catch (const std::bad_alloc&) {
        // Without room to keep track the whole frame is made at once, and no
        // tile is wanted again; the panorama is still unwrapped from it.
        m_tiles.clear();
        pipeline.Process(hostFrame, corrected, nullptr);
    }
}

void CorrectedFrame::Reset() {
    m_pipeline = nullptr;
    m_host = nullptr;
    m_corrected = nullptr;
    m_wanted = 0;
}

void CorrectedFrame::Want(int rowFirst, int rowEnd, int colFirst, int colEnd) {
    if (m_tiles.empty()) return;
    rowFirst = std::max(rowFirst, 0);
    colFirst = std::max(colFirst, 0);
    rowEnd = std::min(rowEnd, m_pipeline->Height());
    colEnd = std::min(colEnd, m_pipeline->Width());
    if (rowFirst >= rowEnd || colFirst >= colEnd) return;
    for (int t = rowFirst / kTile; t <= (rowEnd - 1) / kTile; ++t) {
        uint8_t* row = m_tiles.data() + static_cast<std::size_t>(t) * m_tileCols;
        for (int u = colFirst / kTile; u <= (colEnd - 1) / kTile; ++u) {
            if (row[u] != kNotMade) continue;
            row[u] = kWanted;
            ++m_wanted;
        }
    }
}

// Every sample of the window lies in the parallelogram of its four corner
// samples, and reads the 2 x 2 neighbourhood whose top-left is the sample
// rounded down. For each band of 16 frame rows the columns of the
// parallelogram where it crosses the rows that band's pixels are read from
// are found in double precision, a pixel wider on each side than exact
// arithmetic needs; only the window's box is ever read.
void CorrectedFrame::WantWindow(const ViewWindow& w, int outWidth, int rows) {
    if (outWidth <= 0 || rows <= 0) return;
    constexpr double kUnit = 1 << kViewFractionBits;
    const auto at = [&](int64_t r, int64_t c) {
        return Point{static_cast<double>(w.row + r * w.stepCos + c * w.stepSin) / kUnit,
                     static_cast<double>(w.col - r * w.stepSin + c * w.stepCos) / kUnit};
    };
    const Point corners[4] = {at(0, 0), at(0, outWidth - 1), at(rows - 1, outWidth - 1), at(rows - 1, 0)};
    const auto clampToInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    const int64_t boxEnd = w.boxTop + w.boxSide, boxColEnd = w.boxLeft + w.boxSide;
    double top = corners[0].row, bottom = corners[0].row;
    for (const Point& p : corners) {
        top = std::min(top, p.row);
        bottom = std::max(bottom, p.row);
    }
    const int64_t firstRow = std::max<int64_t>({w.boxTop, 0, clampToInt(std::floor(top)) - 1});
    const int64_t endRow = std::min<int64_t>({boxEnd, m_pipeline->Height(), clampToInt(std::floor(bottom)) + 3});
    for (int64_t y0 = firstRow / kTile * kTile; y0 < endRow; y0 += kTile) {
        // Pixel rows y0..y0 + 15 are read by samples at rows y0 - 1 to below y0 + 16.
        const double low = static_cast<double>(y0) - 2, high = static_cast<double>(y0) + kTile + 1;
        double left = HUGE_VAL, right = -HUGE_VAL;
        const auto take = [&](double col) {
            left = std::min(left, col);
            right = std::max(right, col);
        };
        for (int i = 0; i < 4; ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % 4];
            if (a.row >= low && a.row <= high) take(a.col);
            for (const double level : {low, high})
                if ((a.row - level) * (b.row - level) < 0)
                    take(a.col + (level - a.row) * (b.col - a.col) / (b.row - a.row));
        }
        if (left > right) continue;
        const int64_t colFirst = std::max<int64_t>(w.boxLeft, clampToInt(std::floor(left)) - 1);
        const int64_t colEnd = std::min<int64_t>(boxColEnd, clampToInt(std::floor(right)) + 3);
        if (colFirst < colEnd)
            Want(static_cast<int>(y0), static_cast<int>(std::min<int64_t>(y0 + kTile, endRow)),
                 static_cast<int>(colFirst), static_cast<int>(colEnd));
    }
}

void CorrectedFrame::MakeWanted() {
    if (m_wanted == 0) return;
    const FisheyePipeline& pipeline = *m_pipeline;
    const int width = pipeline.Width(), height = pipeline.Height();
    const std::size_t rowCost = m_wanted * kTile * kTile / static_cast<std::size_t>(m_tileRows);
    ParallelRows(m_tileRows, rowCost, [&](int first, int last) {
        for (int t = first; t < last; ++t) {
            uint8_t* tiles = m_tiles.data() + static_cast<std::size_t>(t) * m_tileCols;
            for (int u = 0; u < m_tileCols;) {
                if (tiles[u] != kWanted) {
                    ++u;
                    continue;
                }
                const int runFirst = u;
                for (; u < m_tileCols && tiles[u] == kWanted; ++u) tiles[u] = kMade;
                const int colFirst = runFirst * kTile, colEnd = std::min(u * kTile, width);
                for (int y = t * kTile; y < std::min((t + 1) * kTile, height); ++y)
                    pipeline.CorrectRun(m_host, m_corrected, y, colFirst, colEnd - colFirst);
            }
        }
    });
    m_wanted = 0;
}

void CorrectedFrame::Cover(const ViewWindow* windows, int count, int outWidth, int rows) {
    if (!m_pipeline) return;
    for (int i = 0; i < count; ++i) WantWindow(windows[i], outWidth, rows);
    MakeWanted();
}

// The panorama's samples lie within the radius of the centre and read a
// pixel beyond: the disk of three pixels more, band by band of 16 rows,
// leaves out the corners of the square.
void CorrectedFrame::Unwrap(uint8_t* panorama) {
    if (!m_pipeline) return;
    const FisheyePipeline::Area square = m_pipeline->AreaOf(FisheyePipeline::Coverage::kCircleSquare);
    const int64_t centreRow = m_pipeline->CentreRow(), centreCol = m_pipeline->CentreCol();
    const int64_t reach = int64_t{m_pipeline->Radius()} + 3;
    for (int y0 = square.rowFirst / kTile * kTile; y0 < square.rowEnd; y0 += kTile) {
        const int64_t y1 = y0 + kTile - 1;
        const int64_t dy = std::max<int64_t>({0, y0 - centreRow, centreRow - y1});
        if (dy > reach) continue;
        const int64_t half = static_cast<int64_t>(std::sqrt(static_cast<double>(reach * reach - dy * dy))) + 1;
        const int64_t colFirst = std::max<int64_t>(square.colFirst, centreCol - half);
        const int64_t colEnd = std::min<int64_t>(square.colEnd, centreCol + half + 1);
        if (colFirst < colEnd)
            Want(y0, std::min(y0 + kTile, square.rowEnd), static_cast<int>(colFirst), static_cast<int>(colEnd));
    }
    MakeWanted();
    UnwrapPanorama(m_corrected, panorama, m_pipeline->m_panoMap.data(), m_pipeline->Width(), m_pipeline->Height(),
                   m_pipeline->Radius());
}

void CorrectedFrame::Finish(FisheyePipeline::Coverage coverage) {
    if (!m_pipeline) return;
    const FisheyePipeline::Area area = m_pipeline->AreaOf(coverage);
    Want(area.rowFirst, area.rowEnd, area.colFirst, area.colEnd);
    MakeWanted();
    Reset();
}

}  // namespace zub
