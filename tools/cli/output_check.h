// Checks of the outputs against the input and against each other, made before
// anything is opened for writing, so that no run destroys what it reads.
#ifndef ZUB_CLI_OUTPUT_CHECK_H
#define ZUB_CLI_OUTPUT_CHECK_H

#include "options.h"

namespace zub::cli {

// Throws CliError(kExitOutput) when an output names the input (by the same
// or another path, a hard or a symbolic link; for a numbered series, any
// file of the series), when both outputs name the same file, or when an
// output exists and --overwrite is not given.
void CheckOutputs(const Options& options);

}  // namespace zub::cli

#endif
