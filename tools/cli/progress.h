// A progress line on standard error: frames done, frames per second and the
// time left. Silent unless standard error is a terminal.
#ifndef ZUB_CLI_PROGRESS_H
#define ZUB_CLI_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace zub::cli {

class Progress {
public:
    // total: the frames expected, if known.
    Progress(std::optional<int64_t> total, std::FILE* out, bool enabled);
    ~Progress();

    void Update(int64_t done);
    // Draws the final state and ends the line.
    void Finish();

    // The line for done frames after the given seconds.
    static std::string Line(int64_t done, std::optional<int64_t> total, double seconds);

private:
    using Clock = std::chrono::steady_clock;
    void Draw();

    std::optional<int64_t> m_total;
    std::FILE* m_out;
    bool m_enabled;
    bool m_open = false;
    int64_t m_done = 0;
    Clock::time_point m_start;
    Clock::time_point m_lastDraw;
};

}  // namespace zub::cli

#endif
