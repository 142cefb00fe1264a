// Ctrl+C (SIGINT) and SIGTERM end the run cleanly: the frame loop stops, the
// reader gives up a blocking read, and the outputs are completed.
#ifndef ZUB_CLI_INTERRUPT_H
#define ZUB_CLI_INTERRUPT_H

namespace zub::cli {

// From here on the first SIGINT or SIGTERM only asks the run to stop; a
// second one ends the program at once, as without the handler.
void CatchInterrupt();

// Whether a stop was asked for.
bool Interrupted();

}  // namespace zub::cli

#endif
