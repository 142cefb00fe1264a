/*
 * Draws a progress line that rewrites itself in place, at a limited rate. Update records the count
 * and redraws only when the interval has passed; Finish draws regardless, so the last count is
 * shown. m_open remembers a line without its newline, which Finish or else the destructor
 * supplies.
 */
#include "progress.h"

#include <algorithm>
#include <cmath>

namespace zub::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string MinutesSeconds(double seconds) {
    const long s = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

}  // namespace

Progress::Progress(std::optional<int64_t> total, std::FILE* out, bool enabled)
    : m_total(total), m_out(out), m_enabled(enabled), m_start(Clock::now()), m_lastDraw(m_start) {}

Progress::~Progress() {
    if (m_open) std::fputc('\n', m_out);
}

std::string Progress::Line(int64_t done, std::optional<int64_t> total, double seconds) {
    const double fps = seconds > 0 ? done / seconds : 0;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f fps", fps);
    if (!total || *total <= 0) return std::to_string(done) + " frames  " + rate;
    // The total may be an estimate that the frames outrun.
    const int64_t all = std::max(*total, done);
    // Multiplying before dividing keeps the fraction in integers: 50 of 200 frames give 30 * 50 /
    // 200 = 7 marks, rounded down. As all is at least done, the bar's remainder is never negative.
    const int filled = static_cast<int>(kBarWidth * done / all);
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
    // 150 frames left at 25 fps show 0:06; before the first frame there is no rate to divide by.
    const std::string left = fps > 0 ? MinutesSeconds((all - done) / fps) : "?:??";
    return "[" + bar + "] " + std::to_string(done) + "/" + std::to_string(all) + " frames  " + rate + "  " + left +
           " left";
}

void Progress::Update(int64_t done) {
    m_done = done;
    const Clock::time_point now = Clock::now();
    if (now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    Draw();
}

void Progress::Finish() {
    Draw();
    if (m_open) std::fputc('\n', m_out);
    m_open = false;
}

void Progress::Draw() {
    if (!m_enabled) return;
    const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
    // Clears what a longer earlier line left.
    std::fprintf(m_out, "\r%s\033[K", Line(m_done, m_total, seconds).c_str());
    std::fflush(m_out);
    m_open = true;
}

}  // namespace zub::cli
