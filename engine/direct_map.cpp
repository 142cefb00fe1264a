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
// drawn column and the window's row of each drawn row are worked out once,
// into tables the map keeps between builds (AutoPan's view is built on every
// frame).
class ViewPoints {
public:
    ViewPoints(const ViewChain& v, int frameWidth, int frameHeight, std::vector<double>& cutColumn,
               std::vector<double>& windowRow)
        : m_cutColumn(cutColumn), m_windowRow(windowRow) {
        m_cutColumn.resize(static_cast<std::size_t>(v.drawnWidth));
        m_windowRow.resize(static_cast<std::size_t>(v.drawnHeight));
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

private:
    static double Stretched(int at, int image, int drawn) {
        return drawn == image ? at : static_cast<double>(at) * image / drawn;
    }

    std::vector<double>& m_cutColumn;
    std::vector<double>& m_windowRow;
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

    // The entries of drawn row y.
    void Row(int y, const LensLaw::Numbers& lens, int32_t frameWidth, int32_t lastHostRow, MapEntry* out) const {
        const double ring = m_ring[y];
        for (std::size_t x = 0; x < m_sin.size(); ++x) {
            const double row = m_centreRow + ring * m_sin[x], col = m_centreCol + ring * m_cos[x];
            // The panorama's neighbourhoods stay four rows and one column inside.
            const bool inside = row >= 0 && col >= 0 && col < m_lastCol && row < m_lastRow;
            out[x] = inside ? HostEntry(lens, row, col, frameWidth, lastHostRow) : MapEntry{0, 0, -1};
        }
    }

private:
    double m_centreRow, m_centreCol, m_lastCol, m_lastRow;
    std::vector<double> m_sin, m_cos, m_ring;
};

}  // namespace

bool DirectMap::Resize(const LensLaw& law, int width, int height) {
    if (!law.Configured() || width <= 0 || height <= 0) {
        Clear();
        return false;
    }
    // Every entry is written by the build: a map of the same size is rebuilt in place.
    m_entries.resize(static_cast<std::size_t>(width) * height);
    m_width = width;
    m_height = height;
    m_frameWidth = law.Width();
    m_frameHeight = law.Height();
    m_yuvBias = 0;
    m_yuvLumaStride = 0;
    return true;
}

void DirectMap::Build(const LensLaw& law, const ViewChain& view) {
    const bool sized = view.imageWidth > 0 && view.imageHeight > 0 && view.zoom >= 0 && view.zoom <= kMaxZoom;
    if (!sized || !Resize(law, view.drawnWidth, view.drawnHeight)) return Clear();
    const ViewPoints points(view, law.Width(), law.Height(), m_columns, m_rows);
    const Kernels& kernels = ActiveKernels();
    const auto width = static_cast<std::size_t>(m_width);
    ParallelRows(m_height, width * 4, [&](int first, int last) {
        // Copies, so that the stores of the entries cannot change them.
        const LensLaw::Numbers lens = law.Run();
        for (int y = first; y < last; ++y) {
            MapEntry* out = m_entries.data() + static_cast<std::size_t>(y) * width;
            const DirectViewRow row = points.RowFor(y, lens, m_frameWidth, m_frameHeight - 1);
            const std::size_t made = lens.identity ? 0 : kernels.directViewRow(row, width, out);
            for (std::size_t x = made; x < width; ++x) out[x] = DirectViewEntry(row, x);
        }
    });
}

void DirectMap::Build(const LensLaw& law, const PanoramaChain& panorama) {
    const bool sized = panorama.sourceWidth >= 2 && panorama.sourceHeight >= 2;
    if (!sized || !Resize(law, panorama.drawnWidth, panorama.drawnHeight)) return Clear();
    const PanoramaPoints points(panorama, law.Width(), law.Height());
    ParallelRows(m_height, static_cast<std::size_t>(m_width) * 4, [&](int first, int last) {
        const LensLaw::Numbers lens = law.Run();
        for (int y = first; y < last; ++y)
            points.Row(y, lens, m_frameWidth, m_frameHeight - 1, m_entries.data() + static_cast<std::size_t>(y) * m_width);
    });
}

void DirectMap::Clear() {
    m_entries = {};
    m_yuvEntries = {};
    m_yuvBias = 0;
    m_yuvLumaStride = 0;
    m_width = m_height = 0;
}

void DirectMap::Sample(const uint8_t* hostFrame, uint8_t* rows, std::ptrdiff_t stride, bool redFirst) const {
    if (Empty()) return;
    const std::size_t pixels = static_cast<std::size_t>(m_frameWidth) * m_frameHeight;
    // The lower row of a neighbourhood lies one host row before its own.
    const SampleBounds bounds{WideEnd(pixels * 3, 0), static_cast<uint32_t>(pixels)};
    const Kernels& kernels = ActiveKernels();
    const auto sample = redFirst ? kernels.sampleSwapped : kernels.sample;
    ParallelRows(m_height, static_cast<std::size_t>(m_width), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            sample(hostFrame, -m_frameWidth * 3, Row(y), static_cast<std::size_t>(m_width), bounds, rows + y * stride);
    });
}

void DirectMap::SampleYuv420(const uint8_t* frame, YuvColours colours, uint8_t* rows, std::ptrdiff_t stride,
                             bool redFirst, Yuv420Luma luma) {
    if (Empty()) return;
    const Yuv420Planes planes = Yuv420FramePlanes(frame, m_frameWidth, m_frameHeight);
    if (!luma.rows) luma = {planes.luma, planes.lumaStride};
    const int32_t bias = colours.centredChroma ? 1536 : 2048;
    const Kernels& kernels = ActiveKernels();
    const auto width = static_cast<std::size_t>(m_width);
    if (m_yuvBias != bias || m_yuvLumaStride != luma.stride) {
        const Yuv420Geometry geometry{m_frameWidth,
                                      m_frameHeight,
                                      planes.chromaStride,
                                      bias,
                                      static_cast<uint32_t>(static_cast<std::size_t>(m_frameWidth) * m_frameHeight),
                                      luma.stride};
        m_yuvEntries.resize(m_entries.size());
        ParallelRows(m_height, width, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                const MapEntry* in = Row(y);
                Yuv420Entry* out = m_yuvEntries.data() + static_cast<std::size_t>(y) * width;
                for (std::size_t x = kernels.yuv420Entries(in, width, geometry, out); x < width; ++x)
                    out[x] = Yuv420EntryOf(in[x], geometry);
            }
        });
        m_yuvBias = bias;
        m_yuvLumaStride = luma.stride;
    }
    // The chroma block starts one row and one pair before the planes' chroma.
    const Yuv420Source source{luma.rows,          planes.blue - planes.chromaStride - 2,
                              luma.stride,        planes.chromaStride,
                              MatrixFor(colours), redFirst};
    ParallelRows(m_height, width, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            kernels.sampleYuv420(source, m_yuvEntries.data() + static_cast<std::size_t>(y) * width, width,
                                 rows + y * stride);
    });
}

}  // namespace zub
