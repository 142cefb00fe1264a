// zubfisheye: the ZubFisheye viewer on recorded or live fisheye video,
// without a window system.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/log.h>
}

#include "cli_error.h"
#include "host_loop.h"
#include "interrupt.h"
#include "options.h"

int main(int argc, char** argv) {
    using namespace zub::cli;
    // Errors are said from -v error on; those of the command line always.
    int logLevel = Options::kLogError;
    try {
        const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        logLevel = options.logLevel;
        if (options.help) {
            std::fputs(HelpText().c_str(), stdout);
            return kExitOk;
        }
        if (options.version) {
            std::printf("zubfisheye %s (FFmpeg %s)\n", ZUBFISHEYE_VERSION, av_version_info());
            return kExitOk;
        }
        // Failures are reported once, in our own words; FFmpeg's own log
        // joins them from -v verbose on.
        av_log_set_level(options.logLevel >= Options::kLogVerbose ? options.logLevel : AV_LOG_QUIET);
        // A closed pipe or the file size limit fail the write instead of
        // killing the run, which then removes what it had begun to write.
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
        CatchInterrupt();
        RunHost(options);
        // As ffmpeg does, so that a script tells an interrupted run from a finished one.
        return Interrupted() ? kExitInterrupted : kExitOk;
    } catch (const CliError& error) {
        if (logLevel >= Options::kLogError) std::fprintf(stderr, "zubfisheye: %s\n", error.what());
        return error.Code();
    } catch (const std::bad_alloc&) {
        if (logLevel >= Options::kLogError) std::fprintf(stderr, "zubfisheye: out of memory\n");
    } catch (const std::exception& error) {
        if (logLevel >= Options::kLogError) std::fprintf(stderr, "zubfisheye: %s\n", error.what());
    }
    return kExitFailure;
}
