// The host's frame loop: every input frame goes to the viewer, one frame
// period of virtual time passes, and what the viewer shows is written.
#ifndef ZUB_CLI_HOST_LOOP_H
#define ZUB_CLI_HOST_LOOP_H

#include "options.h"

namespace zub::cli {

// Throws CliError on every failure.
void RunHost(const Options& options);

}  // namespace zub::cli

#endif
