/*
 * Writes key=value progress blocks to a URL through FFmpeg's I/O while a run goes on. The
 * constructor opens the target and starts the clock, Update writes at most one block per period,
 * and Finish writes the closing one. With an empty URL nothing is opened, and both calls do
 * nothing.
 */
#include "progress_report.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

#include <cstdio>

#include "cli_error.h"

namespace zub::cli {

namespace {

// ffmpeg's -stats_period.
constexpr auto kPeriod = std::chrono::milliseconds(500);

}  // namespace

ProgressReport::ProgressReport(const std::string& url, AVRational frameRate)
    : m_rate(frameRate), m_start(Clock::now()), m_last(m_start) {
    if (url.empty()) return;
    if (const int error = avio_open2(&m_out, url.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr); error < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(error, text, sizeof text);
        throw CliError(kExitOutput, "cannot write the progress to " + url + ": " + text);
    }
}

ProgressReport::~ProgressReport() {
    if (m_out) avio_closep(&m_out);
}

std::string ProgressReport::Block(int64_t frames, AVRational frameRate, double seconds, bool end) {
    // Output time follows from the frame count, not the clock: 50 frames at 25/1 give 2,000,000
    // us, printed as 00:00:02.000000; after 4 seconds of running that is fps=12.50 and speed=0.5x.
    // A rate without a positive numerator gives time 0 instead of a division by zero.
    const int64_t us = frameRate.num > 0 ? av_rescale(frames, int64_t{frameRate.den} * 1'000'000, frameRate.num) : 0;
    const double media = static_cast<double>(us) / 1e6;
    char text[512];
    std::snprintf(text, sizeof text,
                  "frame=%lld\nfps=%.2f\nout_time_us=%lld\nout_time_ms=%lld\nout_time=%02lld:%02lld:%02lld.%06lld\n"
                  "dup_frames=0\ndrop_frames=0\nspeed=%.3gx\nprogress=%s\n",
                  static_cast<long long>(frames), seconds > 0 ? static_cast<double>(frames) / seconds : 0.0,
                  static_cast<long long>(us), static_cast<long long>(us), static_cast<long long>(us / 3'600'000'000),
                  static_cast<long long>(us / 60'000'000 % 60), static_cast<long long>(us / 1'000'000 % 60),
                  static_cast<long long>(us % 1'000'000), seconds > 0 ? media / seconds : 0.0,
                  end ? "end" : "continue");
    return text;
}

void ProgressReport::Update(int64_t frames) {
    if (!m_out) return;
    const Clock::time_point now = Clock::now();
    // m_last starts at the construction time, so the first block also waits a full period.
    if (now - m_last < kPeriod) return;
    m_last = now;
    Write(frames, false);
}

void ProgressReport::Finish(int64_t frames) {
    // Skips the period check, so even a very short run ends with progress=end.
    if (m_out) Write(frames, true);
}

void ProgressReport::Write(int64_t frames, bool end) {
    const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
    const std::string block = Block(frames, m_rate, seconds, end);
    avio_write(m_out, reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()));
    // Without the flush, blocks would sit in FFmpeg's buffer and reach the reader late.
    avio_flush(m_out);
}

}  // namespace zub::cli
