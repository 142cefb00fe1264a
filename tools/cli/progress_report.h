// -progress URL: blocks of key=value lines about the run, as ffmpeg writes
// them, every half second and once at the end ("progress=end").
#ifndef ZUB_CLI_PROGRESS_REPORT_H
#define ZUB_CLI_PROGRESS_REPORT_H

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/rational.h>
}

#include <chrono>
#include <cstdint>
#include <string>

namespace zub::cli {

class ProgressReport {
public:
    // Opens the URL (a file, pipe:1, or another of FFmpeg's protocols);
    // throws CliError(kExitOutput) when it cannot be written. An empty URL
    // reports nothing.
    ProgressReport(const std::string& url, AVRational frameRate);
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    void Update(int64_t frames);
    void Finish(int64_t frames);

    // The block for that many frames written, after the given seconds.
    static std::string Block(int64_t frames, AVRational frameRate, double seconds, bool end);

private:
    using Clock = std::chrono::steady_clock;
    void Write(int64_t frames, bool end);

    AVIOContext* m_out = nullptr;
    AVRational m_rate;
    Clock::time_point m_start;
    Clock::time_point m_last;
};

}  // namespace zub::cli

#endif
