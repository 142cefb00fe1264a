// Errors that end the program with a one-line message and an exit code.
#ifndef ZUB_CLI_CLI_ERROR_H
#define ZUB_CLI_CLI_ERROR_H

#include <stdexcept>
#include <string>

namespace zub::cli {

enum ExitCode {
    kExitOk = 0,
    kExitFailure = 1,  // the component or the window backend failed
    kExitUsage = 2,    // a bad option or option value
    kExitInput = 3,    // the input is missing or cannot be decoded
    kExitOutput = 4,   // an output cannot be written
    kExitNoCircle = 5,  // --circle auto found no circle
    kExitInterrupted = 255  // Ctrl+C ended the run; the output is complete as far as it went
};

class CliError : public std::runtime_error {
public:
    CliError(ExitCode code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    ExitCode Code() const { return m_code; }

private:
    ExitCode m_code;
};

}  // namespace zub::cli

#endif
