/*
 * Checks that SingleTan and SingleAtan return exactly the float that the library's double result
 * rounds to, over several ranges of arguments. ForSamples feeds the points of a range to a check,
 * and the parameterised tests compare with ASSERT_EQ, without any tolerance. A separate test
 * measures the underlying series as doubles, before rounding, against a quarter of the relative
 * error bound. The last test covers zero, the infinities and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lens_law.h"
#include "lens_trig.h"

namespace zub {
namespace {

// Ranges of arguments: the lens law's own (half fields of view up to 71.5
// degrees, slopes of every size), the series' edges, and beyond them, where
// the library answers.
struct TrigRange {
    // Becomes the suffix of the generated test's name, so it must be made of letters and digits
    // and be unique within its suite.
    const char* name;
    double low;
    double high;
};

constexpr int kSamples = 200000;

template <typename Check>
void ForSamples(const TrigRange& range, const Check& check) {
    // The seed is fixed so that a failure can be repeated. The distribution leaves out its upper
    // end, so the first two samples are the two ends themselves.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> pick(range.low, range.high);
    for (int i = 0; i < kSamples; ++i) check(i == 0 ? range.low : i == 1 ? range.high : pick(random));
}

class SingleTanTest : public ::testing::TestWithParam<TrigRange> {};

TEST_P(SingleTanTest, GivesTheLibrarysFloat) {
    ForSamples(GetParam(), [](double x) { ASSERT_EQ(SingleTan(x), static_cast<float>(std::tan(x))) << x; });
}

INSTANTIATE_TEST_SUITE_P(Ranges, SingleTanTest,
                         ::testing::Values(TrigRange{"LensFields", 0, 143.0 / 2 * kLensPi / 180},
                                           TrigRange{"NearZero", -1e-6, 1e-6},
                                           TrigRange{"SeriesEdge", -trig::kTanLimit, trig::kTanLimit},
                                           TrigRange{"PastTheSeries", trig::kTanLimit, 60},
                                           TrigRange{"NegativeFields", -3000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class SingleAtanTest : public ::testing::TestWithParam<TrigRange> {};

TEST_P(SingleAtanTest, GivesTheLibrarysFloat) {
    ForSamples(GetParam(), [](double s) { ASSERT_EQ(SingleAtan(s), static_cast<float>(std::atan(s))) << s; });
}

INSTANTIATE_TEST_SUITE_P(Ranges, SingleAtanTest,
                         ::testing::Values(TrigRange{"NearZero", -1e-6, 1e-6},
                                           TrigRange{"AroundTheSplits", 0.3, 1.2},
                                           TrigRange{"Slopes", 0, 50}, TrigRange{"Steep", 50, 1e9},
                                           TrigRange{"Negative", -1e6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The series lie within the error bound they are checked by: otherwise a
// float next to a rounding boundary could come out one step off.
TEST(LensTrigSeries, StayWithinTheirErrorBound) {
    ForSamples({"tan", -trig::kTanLimit, trig::kTanLimit}, [](double x) {
        const double series = trig::TanSeries(x);
        ASSERT_LE(std::fabs(series - std::tan(x)), std::fabs(std::tan(x)) * trig::kRelativeError / 4) << x;
    });
    ForSamples({"atan", 0, 1e4}, [](double s) {
        // The first sample is 0, where the permitted difference is 0 as well, so the series must
        // give exactly 0 there.
        ASSERT_LE(std::fabs(trig::AtanNonNegative(s) - std::atan(s)), std::atan(s) * trig::kRelativeError / 4) << s;
    });
}

TEST(LensTrig, InfinityAndNaNGoToTheLibrary) {
    EXPECT_EQ(SingleAtan(INFINITY), static_cast<float>(std::atan(INFINITY)));
    EXPECT_EQ(SingleAtan(-INFINITY), static_cast<float>(std::atan(-INFINITY)));
    // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(SingleAtan(NAN)));
    EXPECT_TRUE(std::isnan(SingleTan(NAN)));
    EXPECT_EQ(SingleTan(0.0), 0.0f);
    EXPECT_EQ(SingleAtan(0.0), 0.0f);
}

}  // namespace
}  // namespace zub
