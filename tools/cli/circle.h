// The fisheye circle the host hands to the component.
#ifndef ZUB_CLI_CIRCLE_H
#define ZUB_CLI_CIRCLE_H

#include <zubfisheye/engine.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "options.h"

namespace zub::cli {

// The circle the component sets by itself on the first frame of a W x H
// frame: row H/2, column W/2, radius W/2.
Circle ComponentDefaultCircle(int width, int height);

// Whether ChooseCircle looks for the circle in the first frame.
bool DetectsCircle(const CircleChoice& choice, bool knownCircle);

// The circle to hand to the component for --circle, or none to leave the
// component's default. knownCircle is the source's own circle, if it has
// one; firstFrame is the first host frame, read only where DetectsCircle. A detected circle is printed as
// "circle: ROW,COL,RADIUS" on report (null: not printed). Throws
// CliError(kExitNoCircle) when detection finds nothing and
// CliError(kExitUsage) for a radius the component cannot take.
std::optional<Circle> ChooseCircle(const CircleChoice& choice, const std::optional<Circle>& knownCircle,
                                   const uint8_t* firstFrame, int width, int height, std::FILE* report);

}  // namespace zub::cli

#endif
