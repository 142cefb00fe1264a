/*
 * Converts the circle property between its text and a CircleSetting, in both directions.
 */
#include "settings.h"

#include <charconv>
#include <string_view>

namespace zub::gst {
namespace {

// Accepts a whole decimal int and nothing around it: "-5" passes, while "+5", " 5", "5x" and
// numbers beyond int fail.
bool ParseInt(std::string_view text, int* value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && rest == end && !text.empty();
}

}  // namespace

std::optional<CircleSetting> ParseCircle(const std::string& text) {
    if (text == "auto") return CircleSetting{CircleSetting::kAuto};
    if (text == "default") return CircleSetting{CircleSetting::kComponent};
    // Without a first comma the second search starts at npos and finds nothing, so testing b
    // covers both. "320,240,200" gives a = 3 and b = 7; a third comma would land in the radius
    // part and fail there.
    const std::size_t a = text.find(','), b = text.find(',', a == std::string::npos ? a : a + 1);
    if (b == std::string::npos) return std::nullopt;
    CircleSetting circle{CircleSetting::kGiven};
    const std::string_view all(text);
    if (!ParseInt(all.substr(0, a), &circle.centreRow) || !ParseInt(all.substr(a + 1, b - a - 1), &circle.centreCol) ||
        !ParseInt(all.substr(b + 1), &circle.radius) || circle.radius <= 0)
        return std::nullopt;
    return circle;
}

std::string FormatCircle(const CircleSetting& circle) {
    switch (circle.kind) {
        case CircleSetting::kAuto: return "auto";
        case CircleSetting::kComponent: return "default";
        case CircleSetting::kGiven: break;
    }
    return std::to_string(circle.centreRow) + "," + std::to_string(circle.centreCol) + "," +
           std::to_string(circle.radius);
}

}  // namespace zub::gst
