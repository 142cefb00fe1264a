// Composed maps from a drawn picture to the host frame, and their sampling.
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernels.h"
#include "parallel_rows.h"
#include "resize.h"

namespace zub {

namespace {

constexpr double kWindowOne = static_cast<double>(int64_t{1} << kViewFractionBits);
// The cut keeps every other row of the turned window: ResizeBilinear's step
// for 480 rows into 240.
const double kCutRowStep = ResizeStep(480, 240) / 1024.0;
constexpr double kPanoPi = 3.14159;
// The crop of ZoomCrop is at least 2 x 2 up to this step.
constexpr int kMaxZoom = 31;

// Where the drawn pixels of a view lie in the corrected frame. Up to the
// turned window the chain scales each axis apart, so the cut's column of each
// drawn column and the window's row of each drawn row are worked out once.
class ViewPoints {
public:
    ViewPoints(const ViewChain& v, int frameWidth, int frameHeight)
        : m_cutColumn(v.drawnWidth), m_windowRow(v.drawnHeight) {
        const int cropWidth = 320 - 10 * v.zoom, cropHeight = 240 - 7 * v.zoom;
        const double stepX = ResizeStep(cropWidth, v.imageWidth) / 1024.0;
        const double stepY = ResizeStep(cropHeight, v.imageHeight) / 1024.0;
        const int top = static_cast<int>((240 - cropHeight) * 0.5);
        // The nearest stretch of the drawing, then the zoom's crop and scaling;
        // the cut keeps every other row of the window.
        for (int x = 0; x < v.drawnWidth; ++x)
            m_cutColumn[x] = 5 * v.zoom + Stretched(x, v.imageWidth, v.drawnWidth) * stepX;
        for (int y = 0; y < v.drawnHeight; ++y)
            m_windowRow[y] = (top + Stretched(y, v.imageHeight, v.drawnHeight) * stepY) * kCutRowStep;
        const ViewWindow& w = v.window;
        m_row = static_cast<double>(w.row) / kWindowOne;
        m_col = static_cast<double>(w.col) / kWindowOne;
        m_cos = static_cast<double>(w.stepCos) / kWindowOne;
        m_sin = static_cast<double>(w.stepSin) / kWindowOne;
        // A sample shows the frame where its whole neighbourhood lies in the
        // box and the sample itself in the frame; elsewhere it is grey.
        m_firstRow = std::max(static_cast<double>(w.boxTop), 0.0);
        m_firstCol = std::max(static_cast<double>(w.boxLeft), 0.0);
        m_endRow = std::min(static_cast<double>(w.boxTop + w.boxSide - 1), std::nextafter(frameHeight - 1.0, 1e18));
        m_endCol = std::min(static_cast<double>(w.boxLeft + w.boxSide - 1), std::nextafter(frameWidth - 1.0, 1e18));
    }

    // Drawn row y for the kernels (see DirectViewRow).
    DirectViewRow RowFor(int y, const LensLaw::Numbers& lens, int frameWidth, int lastHostRow) const {
        const double wr = m_windowRow[y];
        return {m_cutColumn.data(), m_row + wr * m_cos, m_col - wr * m_sin, m_sin, m_cos, m_firstRow, m_firstCol,
                m_endRow, m_endCol, lens, frameWidth, lastHostRow};
    }

    // emit(x, row, col) for each pixel of drawn row y that shows the frame,
    // grey(x) for the others.
    template <class Emit, class Grey>
    void Row(int y, int width, const Emit& emit, const Grey& grey) const {
        const double wr = m_windowRow[y];
        const double row0 = m_row + wr * m_cos, col0 = m_col - wr * m_sin, sin = m_sin, cos = m_cos;
        const double firstRow = m_firstRow, firstCol = m_firstCol, endRow = m_endRow, endCol = m_endCol;
        const double* columns = m_cutColumn.data();
        for (int x = 0; x < width; ++x) {
            const double row = row0 + columns[x] * sin, col = col0 + columns[x] * cos;
            if (row >= firstRow && row < endRow && col >= firstCol && col < endCol) {
                emit(x, row, col);
            } else {
                grey(x);
            }
        }
    }

private:
    static double Stretched(int at, int image, int drawn) {
        return drawn == image ? at : static_cast<double>(at) * image / drawn;
    }

    std::vector<double> m_cutColumn, m_windowRow;
    double m_row = 0, m_col = 0, m_cos = 0, m_sin = 0;
    double m_firstRow = 0, m_firstCol = 0, m_endRow = 0, m_endCol = 0;
};

// Where the drawn pixels of a panorama picture lie in the corrected frame:
// each drawn column is one direction, each drawn row one ring.
class PanoramaPoints {
public:
    PanoramaPoints(const PanoramaChain& p, int frameWidth, int frameHeight)
        : m_centreRow(p.centreRow), m_centreCol(p.centreCol), m_lastCol(frameWidth - 1), m_lastRow(frameHeight - 4),
          m_sin(p.drawnWidth), m_cos(p.drawnWidth), m_ring(p.drawnHeight) {
        const double stepX = ResizeStep(p.sourceWidth, p.drawnWidth) / 1024.0;
        const double stepY = ResizeStep(p.sourceHeight, p.drawnHeight) / 1024.0;
        for (int x = 0; x < p.drawnWidth; ++x) {
            const double a = std::min(x * stepX, p.sourceWidth - 1.0);
            const double theta = (p.firstColumn + a) * 0.5 * kPanoPi / 180;
            m_sin[x] = std::sin(theta);
            m_cos[x] = std::cos(theta);
        }
        for (int y = 0; y < p.drawnHeight; ++y)
            m_ring[y] = p.firstRing + p.ringStep * std::min(y * stepY, p.sourceHeight - 1.0);
    }

    template <class Emit, class Grey>
    void Row(int y, int width, const Emit& emit, const Grey& grey) const {
        const double ring = m_ring[y], centreRow = m_centreRow, centreCol = m_centreCol;
        const double lastRow = m_lastRow, lastCol = m_lastCol;
        const double *sines = m_sin.data(), *cosines = m_cos.data();
        for (int x = 0; x < width; ++x) {
            const double row = centreRow + ring * sines[x], col = centreCol + ring * cosines[x];
            // The panorama's neighbourhoods stay four rows and one column inside.
            if (row >= 0 && col >= 0 && col < lastCol && row < lastRow) {
                emit(x, row, col);
            } else {
                grey(x);
            }
        }
    }

private:
    double m_centreRow, m_centreCol, m_lastCol, m_lastRow;
    std::vector<double> m_sin, m_cos, m_ring;
};

}  // namespace

template <class Points>
void DirectMap::BuildRows(const LensLaw& law, int width, int height, const Points& points) {
    if (!law.Configured()) return Clear();
    // Every entry is written below: a map of the same size is rebuilt in place.
    m_entries.resize(static_cast<std::size_t>(width) * height);
    m_width = width;
    m_height = height;
    m_frameWidth = law.Width();
    m_frameHeight = law.Height();
    ParallelRows(height, static_cast<std::size_t>(width) * 4, [&](int first, int last) {
        // Copies, so that the stores of the entries cannot change them.
        const LensLaw::Numbers lens = law.Run();
        const int frameWidth = m_frameWidth, lastHostRow = m_frameHeight - 1;
        for (int y = first; y < last; ++y) {
            MapEntry* out = m_entries.data() + static_cast<std::size_t>(y) * width;
            points.Row(
                y, width,
                [&](int x, double row, double col) {
                    double sourceRow, sourceCol;
                    lens.Source(row, col, &sourceRow, &sourceCol);
                    // Rounded to 1/1024 pixel; never negative, the law holds
                    // the position inside the frame. Host rows are bottom-up.
                    const auto fixedRow = static_cast<int64_t>(sourceRow * 1024 + 0.5);
                    const auto fixedCol = static_cast<int64_t>(sourceCol * 1024 + 0.5);
                    const auto r = static_cast<int32_t>(fixedRow >> 10), c = static_cast<int32_t>(fixedCol >> 10);
                    out[x] = {static_cast<int32_t>(fixedRow & 1023), static_cast<int32_t>(fixedCol & 1023),
                              (lastHostRow - r) * frameWidth + c};
                },
                [&](int x) { out[x] = {0, 0, -1}; });
        }
    });
}

void DirectMap::Build(const LensLaw& law, const ViewChain& view) {
    const bool sized = view.imageWidth > 0 && view.imageHeight > 0 && view.zoom >= 0 && view.zoom <= kMaxZoom &&
                       view.drawnWidth > 0 && view.drawnHeight > 0;
    if (!sized) return Clear();
    const ViewPoints points(view, law.Width(), law.Height());
    if (!law.Configured() || law.Run().identity) return BuildRows(law, view.drawnWidth, view.drawnHeight, points);
    // Every entry is written below: a map of the same size is rebuilt in place.
    m_entries.resize(static_cast<std::size_t>(view.drawnWidth) * view.drawnHeight);
    m_width = view.drawnWidth;
    m_height = view.drawnHeight;
    m_frameWidth = law.Width();
    m_frameHeight = law.Height();
    const Kernels& kernels = ActiveKernels();
    const auto width = static_cast<std::size_t>(m_width);
    ParallelRows(m_height, width * 4, [&](int first, int last) {
        const LensLaw::Numbers lens = law.Run();
        for (int y = first; y < last; ++y) {
            MapEntry* out = m_entries.data() + static_cast<std::size_t>(y) * width;
            const DirectViewRow row = points.RowFor(y, lens, m_frameWidth, m_frameHeight - 1);
            for (std::size_t x = kernels.directViewRow(row, width, out); x < width; ++x) out[x] = DirectViewEntry(row, x);
        }
    });
}

void DirectMap::Build(const LensLaw& law, const PanoramaChain& panorama) {
    const bool sized = panorama.sourceWidth >= 2 && panorama.sourceHeight >= 2 && panorama.drawnWidth > 0 &&
                       panorama.drawnHeight > 0;
    if (!sized) return Clear();
    BuildRows(law, panorama.drawnWidth, panorama.drawnHeight, PanoramaPoints(panorama, law.Width(), law.Height()));
}

void DirectMap::Clear() {
    m_entries = {};
    m_width = m_height = 0;
}

void DirectMap::Sample(const uint8_t* hostFrame, uint8_t* rows, std::ptrdiff_t stride) const {
    if (Empty()) return;
    const std::size_t pixels = static_cast<std::size_t>(m_frameWidth) * m_frameHeight;
    // The lower row of a neighbourhood lies one host row before its own.
    const SampleBounds bounds{WideEnd(pixels * 3, 0), static_cast<uint32_t>(pixels)};
    const Kernels& kernels = ActiveKernels();
    ParallelRows(m_height, static_cast<std::size_t>(m_width), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            kernels.sample(hostFrame, -m_frameWidth * 3, Row(y), static_cast<std::size_t>(m_width), bounds,
                           rows + y * stride);
    });
}

}  // namespace zub
