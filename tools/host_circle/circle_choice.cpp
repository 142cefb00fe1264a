/*
 * Turns the text of a circle option into a CircleChoice and back. The two keywords are matched
 * first, and anything else must be three whole numbers split at the first two commas.
 */
#include "host_circle/circle_choice.h"

#include <charconv>

namespace zub::host {
namespace {

bool ParseInt(std::string_view text, int* value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, *value);
    // The number must use up the whole text, so "12x", " 12" and "+12" fail, while "-12" passes.
    return error == std::errc() && rest == end && !text.empty();
}

}  // namespace

std::optional<CircleChoice> ParseCircle(std::string_view text, CircleTextError* error) {
    if (text == "auto") return CircleChoice{CircleChoice::kAuto};
    if (text == "default") return CircleChoice{CircleChoice::kComponent};
    // For "240,320,200" a is 3 and b is 7, giving 240, 320 and 200. A third comma would stay in
    // the radius text and make it fail.
    const std::size_t a = text.find(','), b = a == std::string_view::npos ? a : text.find(',', a + 1);
    CircleChoice circle{CircleChoice::kGiven};
    if (b == std::string_view::npos || !ParseInt(text.substr(0, a), &circle.centreRow) ||
        !ParseInt(text.substr(a + 1, b - a - 1), &circle.centreCol) || !ParseInt(text.substr(b + 1), &circle.radius)) {
        if (error) *error = CircleTextError::kNotACircle;
        return std::nullopt;
    }
    // Only the radius is range-checked; the centre may be negative.
    if (circle.radius <= 0) {
        if (error) *error = CircleTextError::kRadiusNotPositive;
        return std::nullopt;
    }
    return circle;
}

std::string FormatCircle(const CircleChoice& circle) {
    switch (circle.kind) {
        case CircleChoice::kUnset: return {};
        case CircleChoice::kAuto: return "auto";
        case CircleChoice::kComponent: return "default";
        case CircleChoice::kGiven: break;
    }
    return std::to_string(circle.centreRow) + "," + std::to_string(circle.centreCol) + "," +
           std::to_string(circle.radius);
}

}  // namespace zub::host
