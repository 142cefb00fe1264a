/*
 * Averages hues as directions, through sums of sines and cosines, so 350 and 20 degrees give 5
 * instead of 185.
 */
#include "pixels.h"

#include <cmath>
#include <numbers>

namespace zub::test {

double MeanHue(const std::vector<double>& hues) {
    double s = 0, c = 0;
    for (double h : hues) {
        s += std::sin(h * std::numbers::pi / 180);
        c += std::cos(h * std::numbers::pi / 180);
    }
    const double mean = std::atan2(s, c) * 180 / std::numbers::pi;
    return mean < 0 ? mean + 360 : mean;
}

}  // namespace zub::test
