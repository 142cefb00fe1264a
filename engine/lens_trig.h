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

// The tangent by the sine and cosine of half the angle, for |x| <= kTanLimit,
// and the arctangent by its series around the nearest multiple of 1/8; the
// first term left out is below 1e-13 of the sum. The coefficients and the
// arctangents of the eighths are worked out at compile time.
inline constexpr double kTanLimit = 1.3;
inline constexpr int kSinTerms = 7, kCosTerms = 7, kAtanTerms = 18, kShortAtanTerms = 6;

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
        else s.sin[n / 2] = term;
    }
    for (int k = 0; k < kAtanTerms; ++k) s.atan[k] = (k % 2 == 0 ? 1.0 : -1.0) / (2 * k + 1);
    return s;
}
inline constexpr Series kSeries = MakeSeries();

// The sum of the first N coefficients c[k] times x2^k.
template <int N, int Size>
constexpr double Horner(const double (&c)[Size], double x2) {
    static_assert(N <= Size);
    double sum = c[N - 1];
    for (int k = N - 2; k >= 0; --k) sum = sum * x2 + c[k];
    return sum;
}

inline double TanSeries(double x) {
    const double h = x / 2, h2 = h * h;
    const double s = h * Horner<kSinTerms>(kSeries.sin, h2), c = Horner<kCosTerms>(kSeries.cos, h2);
    return 2 * s * c / ((c - s) * (c + s));
}

inline constexpr double kPi = 3.14159265358979323846;

// atan(t) for 0 <= t <= 1 with every term, for the constants: through
// pi / 4 + atan((t - 1) / (t + 1)) above tan(pi / 8).
constexpr double AtanWhole(double t) {
    constexpr double kTanPiOver8 = 0.41421356237309504880;
    const double r = t > kTanPiOver8 ? (t - 1) / (t + 1) : t;
    const double a = r * Horner<kAtanTerms>(kSeries.atan, r * r);
    return t > kTanPiOver8 ? kPi / 4 + a : a;
}

struct Eighths {
    double atan[9];  // atan(j / 8)
};
constexpr Eighths MakeEighths() {
    Eighths e{};
    for (int j = 0; j <= 8; ++j) e.atan[j] = AtanWhole(j / 8.0);
    return e;
}
inline constexpr Eighths kEighths = MakeEighths();

// atan(s) for s >= 0: s above 1 through pi / 2 - atan(1 / s); then with
// the nearest eighth e, atan(e) + atan((t - e) / (1 + t e)), whose argument
// is at most 1/16.
inline double AtanNonNegative(double s) {
    const bool inverted = s > 1;
    const double t = inverted ? 1 / s : s;
    const int j = static_cast<int>(t * 8 + 0.5);
    const double e = j / 8.0;
    const double r = (t - e) / (1 + t * e);
    const double a = kEighths.atan[j] + r * Horner<kShortAtanTerms>(kSeries.atan, r * r);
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
        const float sure = trig::SureSingle(trig::TanSeries(x));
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
