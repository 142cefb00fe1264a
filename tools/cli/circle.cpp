/*
 * Settles which circle the host passes on: one detected in the first frame, the source's own, the
 * user's after range checks, or none. An empty result means the component keeps its default, so a
 * failed detection throws instead of returning empty.
 */
#include "circle.h"

#include <host_circle/host_frame_circle.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli_error.h"

namespace zub::cli {
namespace {

Circle Detect(const uint8_t* hostFrame, int width, int height, std::FILE* report) {
    const std::optional<Circle> found = host::DetectHostFrameCircle(hostFrame, width, height);
    if (!found)
        throw CliError(kExitNoCircle,
                       "no fisheye circle found in the first frame; give --circle ROW,COL,RADIUS or --circle default");
    if (report) {
        std::fprintf(report, "circle: %d,%d,%d\n", found->centreRow, found->centreCol, found->radius);
        // Flushed so that the line is out at once even when report is buffered.
        std::fflush(report);
    }
    return *found;
}

}  // namespace

// Integer division: 1280 x 1024 gives {512, 640, 640, 640}.
Circle ComponentDefaultCircle(int width, int height) { return {height / 2, width / 2, width / 2, width / 2}; }

// kAuto detects even when the source has a circle; kUnset prefers the source's.
bool DetectsCircle(const CircleChoice& choice, bool knownCircle) {
    return choice.kind == CircleChoice::kAuto || (choice.kind == CircleChoice::kUnset && !knownCircle);
}

std::optional<Circle> ChooseCircle(const CircleChoice& choice, const std::optional<Circle>& knownCircle,
                                   const uint8_t* firstFrame, int width, int height, std::FILE* report) {
    if (DetectsCircle(choice, knownCircle.has_value())) return Detect(firstFrame, width, height, report);
    switch (choice.kind) {
        // Holds a value here, since kUnset without a known circle went to Detect.
        case CircleChoice::kUnset: return knownCircle;
        case CircleChoice::kComponent: return std::nullopt;
        case CircleChoice::kAuto:  // found above
        case CircleChoice::kGiven: break;
    }
    // The component ignores circles its maps cannot take.
    const std::string frame = std::to_string(width) + "x" + std::to_string(height) + " frame";
    // For 1280 x 1024 the limit is 2560, which itself still passes. The radius is tested before
    // the fit, whose message speaks of the centre alone.
    const int maxRadius = 2 * std::max(width, height);
    if (choice.radius > maxRadius)
        throw CliError(kExitUsage, "--circle radius " + std::to_string(choice.radius) + " is too large for a " + frame +
                                       " (at most " + std::to_string(maxRadius) + ")");
    if (!CircleFitsFrame(choice.Given(), width, height))
        throw CliError(kExitUsage, "--circle centre " + std::to_string(choice.centreRow) + "," +
                                       std::to_string(choice.centreCol) + " lies more than a frame outside a " + frame);
    return choice.Given();
}

}  // namespace zub::cli
