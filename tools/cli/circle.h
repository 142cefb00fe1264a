// The fisheye circle the host hands to the component.
#ifndef ZUB_CLI_CIRCLE_H
#define ZUB_CLI_CIRCLE_H

#include <cstdint>
#include <optional>

#include "options.h"

namespace zub::cli {

struct Circle {
    int centreRow;
    int centreCol;
    int radius;
};

// The circle the component sets by itself on the first frame: its row is
// half the width and its column half the height.
Circle ComponentDefaultCircle(int width, int height);

// The circle to hand to the component for --circle, or none to leave the
// component's default. knownCircle is the source's own circle, if it has
// one; firstFrame is the first host frame. --circle auto prints what it found
// as "circle: ROW,COL,RADIUS" on standard error. Throws
// CliError(kExitNoCircle) when detection finds nothing and
// CliError(kExitUsage) for a radius the component cannot take.
std::optional<Circle> ChooseCircle(const CircleChoice& choice, const std::optional<Circle>& knownCircle,
                                   const uint8_t* firstFrame, int width, int height);

}  // namespace zub::cli

#endif
