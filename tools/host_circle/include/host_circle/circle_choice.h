// The circle a host's option asks for, and the text that names it:
// "ROW,COL,RADIUS", "auto" or "default".
#ifndef ZUB_HOST_CIRCLE_CIRCLE_CHOICE_H
#define ZUB_HOST_CIRCLE_CIRCLE_CHOICE_H

#include <zubfisheye/engine.h>

#include <optional>
#include <string>
#include <string_view>

namespace zub::host {

struct CircleChoice {
    enum Kind {
        kUnset,      // nothing asked: the host's own default
        kAuto,       // detected in the first frame
        kComponent,  // the component's default circle: no alignment handed in
        kGiven       // the circle below, rows from the top
    };
    Kind kind = kUnset;
    int centreRow = 0;
    int centreCol = 0;
    int radius = 0;
    // The given circle, one radius for both axes.
    Circle Given() const { return {centreRow, centreCol, radius, radius}; }
    bool operator==(const CircleChoice&) const = default;
};

enum class CircleTextError {
    kNotACircle,        // none of the three forms
    kRadiusNotPositive  // three numbers, the radius 0 or less
};

// "auto", "default" or "ROW,COL,RADIUS" (decimal, no spaces) with a positive
// radius; none for anything else, with *error saying why when given.
std::optional<CircleChoice> ParseCircle(std::string_view text, CircleTextError* error = nullptr);
// The text ParseCircle reads back to the same choice; empty for kUnset.
std::string FormatCircle(const CircleChoice& circle);

}  // namespace zub::host

#endif
