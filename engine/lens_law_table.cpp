// The lens law as a smooth function of the corrected frame's points.
#include <zubfisheye/engine.h>

#include <algorithm>
#include <cmath>

namespace zub {

namespace {

// The law's own rounded constant for degrees and radians.
constexpr double kPi = 3.1416;
constexpr double kDegrees = 180 / kPi;

// Ratio of source to destination distance at distance d for the scale R
// (Rh sets the field of view): 2 R / (F d) times the view angle of d, in
// degrees, where F is the field of view at d.
double RatioAt(double d, int Rh, int R) {
    const double F = 143 - d / Rh * 70;
    const double T = std::tan(F / 2 / kDegrees);
    // At the centre the angle is d T / R degrees-per-radian to first order.
    if (d == 0) return 2 * T * kDegrees / F;
    // Where the field of view reaches 0 the law is 0 / 0; its limit is 1.
    if (F == 0) return 1;
    return 2 * R / (F * d) * (std::atan(d * T / R) * kDegrees);
}

}  // namespace

bool LensLaw::Configure(const Circle& circle, int width, int height) {
    m_width = m_height = 0;
    if (width < 5 || height < 5 || !CircleFitsFrame(circle, width, height)) return false;
    const int centreRow = circle.centreRow, centreCol = circle.centreCol, Rh = circle.radius, Rv = circle.radiusV;
    m_identity = Rh <= 0 || Rv <= 0;
    m_rowRatios.clear();
    m_colRatios.clear();
    if (!m_identity) {
        // Every point asked for lies in the frame or on its edge; a margin of
        // a few steps keeps the interpolation inside the table.
        const auto farthest = [](int centre, int size) {
            return static_cast<double>(std::max(std::abs(int64_t{centre}), std::abs(int64_t{size} - 1 - centre)));
        };
        const double rows = farthest(centreRow, height), cols = farthest(centreCol, width);
        const auto count = static_cast<std::size_t>(std::hypot(rows, cols) / kLensTableStep) + 4;
        m_rowRatios.resize(count);
        if (Rv != Rh) m_colRatios.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double d = static_cast<double>(i) * kLensTableStep;
            m_rowRatios[i] = RatioAt(d, Rh, Rv);
            if (Rv != Rh) m_colRatios[i] = RatioAt(d, Rh, Rh);
        }
    }
    m_width = width;
    m_height = height;
    m_centreRow = centreRow;
    m_centreCol = centreCol;
    return true;
}

LensLaw::Numbers LensLaw::Run() const {
    const double* colRatios = m_colRatios.empty() ? m_rowRatios.data() : m_colRatios.data();
    return {m_rowRatios.data(),
            colRatios,
            m_rowRatios.size() < 2 ? 0 : m_rowRatios.size() - 2,
            static_cast<double>(m_centreRow),
            static_cast<double>(m_centreCol),
            static_cast<double>(m_height - 5),
            static_cast<double>(m_width - 5),
            m_identity};
}

}  // namespace zub
