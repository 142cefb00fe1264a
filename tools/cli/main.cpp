// zubfisheye: the ZubFisheye viewer on recorded fisheye video, without a
// window system.
extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli_error.h"
#include "host_loop.h"
#include "options.h"

int main(int argc, char** argv) {
    using namespace zub::cli;
    try {
        const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(HelpText().c_str(), stdout);
            return kExitOk;
        }
        // Failures are reported once, in our own words.
        av_log_set_level(AV_LOG_QUIET);
        RunHost(options);
        return kExitOk;
    } catch (const CliError& error) {
        std::fprintf(stderr, "zubfisheye: %s\n", error.what());
        return error.Code();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "zubfisheye: out of memory\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zubfisheye: %s\n", error.what());
    }
    return kExitFailure;
}
