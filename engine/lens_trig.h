// The tangent and arctangent of the lens law, rounded to single precision
// as the law rounds them, without the C library's call where that is slow:
// the C libraries of 32-bit Windows compute both on the x87, at four times the
// cost of a series in SSE2 double (and twice that of glibc's). A series in double lies far closer to the true value than
// half a single-precision step; when its result is that close to a rounding
// boundary, the library decides, so each function gives the float the
// library's own tangent or arctangent rounds to.
#ifndef ZUBFISHEYE_ENGINE_LENS_TRIG_H
#define ZUBFISHEYE_ENGINE_LENS_TRIG_H

#include <cmath>

namespace zub {

namespace trig {

// The series below lie within this fraction of the true value, with room to
// spare for their roundings in double.
inline constexpr double kRelativeError = 1e-12;

// Sine and cosine by their Taylor series, for |x| <= kTanLimit, and atan(t)
// by its series for |t| <= tan(pi / 8); the first term left out is below
// 1e-16 of the sum. The coefficients are worked out once, at compile time.
inline constexpr double kTanLimit = 1.3;
inline constexpr int kSinTerms = 10, kCosTerms = 11, kAtanTerms = 18;

struct Series {
    double sin[kSinTerms];   // (-1)^k / (2k + 1)!
    double cos[kCosTerms];   // (-1)^k / (2k)!
    double atan[kAtanTerms]; // (-1)^k / (2k + 1)
};

constexpr Series MakeSeries() {
    Series s{};
    double factorial = 1;
    for (int n = 0; n < 2 * kCosTerms; ++n) {
        if (n > 0) factorial *= n;
        const double term = ((n / 2) % 2 == 0 ? 1 : -1) / factorial;
        if (n % 2 == 0) s.cos[n / 2] = term;
        else if (n / 2 < kSinTerms) s.sin[n / 2] = term;
    }
    for (int k = 0; k < kAtanTerms; ++k) s.atan[k] = (k % 2 == 0 ? 1.0 : -1.0) / (2 * k + 1);
    return s;
}
inline constexpr Series kSeries = MakeSeries();

template <int N>
inline double Horner(const double (&c)[N], double x2) {
    double sum = c[N - 1];
    for (int k = N - 2; k >= 0; --k) sum = sum * x2 + c[k];
    return sum;
}

inline double SinSeries(double x) { return x * Horner(kSeries.sin, x * x); }
inline double CosSeries(double x) { return Horner(kSeries.cos, x * x); }
inline double AtanSeries(double t) { return t * Horner(kSeries.atan, t * t); }
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTanPiOver8 = 0.41421356237309504880;

// atan(s) for s >= 0: s above 1 through pi / 2 - atan(1 / s), above
// tan(pi / 8) through pi / 4 + atan((s - 1) / (s + 1)).
inline double AtanNonNegative(double s) {
    const bool inverted = s > 1;
    const double t = inverted ? 1 / s : s;
    const double a = t > kTanPiOver8 ? kPi / 4 + AtanSeries((t - 1) / (t + 1)) : AtanSeries(t);
    return inverted ? kPi / 2 - a : a;
}

// The float that y rounds to when every value within the error bound rounds
// to it too; otherwise NaN, and the library is asked.
inline float SureSingle(double y) {
    const double margin = std::fabs(y) * kRelativeError;
    const float low = static_cast<float>(y - margin);
    return low == static_cast<float>(y + margin) ? low : NAN;
}

}  // namespace trig

// static_cast<float>(std::tan(x)).
inline float SingleTan(double x) {
    if (std::fabs(x) <= trig::kTanLimit && x != 0) {
        const float sure = trig::SureSingle(trig::SinSeries(x) / trig::CosSeries(x));
        if (sure == sure) return sure;
    }
    return static_cast<float>(std::tan(x));
}

// static_cast<float>(std::atan(s)).
inline float SingleAtan(double s) {
    if (std::isfinite(s) && s != 0) {
        const double a = trig::AtanNonNegative(std::fabs(s));
        const float sure = trig::SureSingle(s < 0 ? -a : a);
        if (sure == sure) return sure;
    }
    return static_cast<float>(std::atan(s));
}

}  // namespace zub

#endif
