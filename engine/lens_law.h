// The lens correction law: where a pixel of the corrected frame lies in the
// flipped frame. Single-precision roundings sit exactly where the map rounds;
// everything in between is double.
#ifndef ZUBFISHEYE_ENGINE_LENS_LAW_H
#define ZUBFISHEYE_ENGINE_LENS_LAW_H

#include <zubfisheye/engine.h>

#include <cmath>

#include "lens_trig.h"

namespace zub {

// Degrees to radians in the lens law uses this rounded constant.
inline constexpr double kLensPi = 3.1416;

inline float Single(double x) { return static_cast<float>(x); }

// The tangent and arctangent, rounded to single precision, from the C library
// or, where its own are slow, from the series of lens_trig.h: the same floats
// either way.
#ifdef ZUB_LENS_TRIG_SERIES
inline float LensTan(double x) { return SingleTan(x); }
inline float LensAtan(double s) { return SingleAtan(s); }
#else
inline float LensTan(double x) { return Single(std::tan(x)); }
inline float LensAtan(double s) { return Single(std::atan(s)); }
#endif

// Distance of offset (u, v) from the centre, rounded as the map rounds it.
inline float LensDistance(int u, int v) {
    const double uu = u, vv = v;
    return Single(std::sqrt(static_cast<double>(Single(uu * uu + vv * vv))));
}

// Ratios of source to destination distance along the rows and the columns,
// for a destination pixel at distance d > 0 from the centre.
struct LensRatios {
    float row;
    float col;
};

// The field of view in degrees at distance d, and the tangent of its half.
inline float LensField(float d, int Rh) { return Single(143 - static_cast<double>(d) / Rh * 70); }
inline float LensHalfTangent(float F) { return LensTan(static_cast<double>(F) / 2 * kLensPi / 180); }

// The view angle in degrees of distance d at scale R: the arctangent of its
// slope d T / R.
inline float LensSlope(float d, float T, int R) { return Single(static_cast<double>(d) * T / R); }
inline float LensAngle(float slope) {
    return Single(static_cast<double>(LensAtan(slope)) * 180 / kLensPi);
}

// The ratio at scale R from the view angle phi, with Fd = F d.
inline float LensRatio(int R, double Fd, float phi) { return Single(2 * R / Fd * phi); }

// Where the field of view reaches exactly 0 the law is 0 / 0; its limit
// there is a ratio of 1 on both axes.
inline LensRatios LensRatiosAt(float d, int Rh, int Rv) {
    const float F = LensField(d, Rh);
    if (F == 0) {
        return {1, 1};
    }
    const float T = LensHalfTangent(F);
    const double Fd = static_cast<double>(F) * d;
    const float rowRatio = LensRatio(Rv, Fd, LensAngle(LensSlope(d, T, Rv)));
    if (Rv == Rh) {
        return {rowRatio, rowRatio};
    }
    return {rowRatio, LensRatio(Rh, Fd, LensAngle(LensSlope(d, T, Rh)))};
}

// Source coordinate along one axis: centre plus the scaled offset.
inline float LensSource(int centre, float ratio, int offset) {
    return Single(centre + static_cast<double>(Single(static_cast<double>(ratio) * offset)));
}

// One axis of an entry: the source position clamped into 0..size - 5, so
// that the 2 x 2 neighbourhood of every entry stays inside the frame, split
// into its whole part and its fraction in 1/1024.
struct LensAxis {
    int32_t fraction;
    int32_t whole;
};

inline LensAxis LensAxisAt(float position, int size) {
    if (position > size - 5) position = static_cast<float>(size - 5);
    if (position < 0) position = 0;
    const int whole = static_cast<int>(position);
    return {static_cast<int32_t>((static_cast<double>(position) - whole) * 1024), whole};
}

inline MapEntry LensEntry(LensAxis row, LensAxis col, int width) {
    return {row.fraction, col.fraction, row.whole * width + col.whole};
}

inline MapEntry LensEntry(float row, float col, int width, int height) {
    return LensEntry(LensAxisAt(row, height), LensAxisAt(col, width), width);
}

}  // namespace zub

#endif
