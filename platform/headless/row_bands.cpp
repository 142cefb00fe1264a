/*
 * Splits work on rows through a runner the host may set, with one atomic pointer as the only
 * shared state.
 */
#include "row_bands.h"

#include <zubfisheye/headless.h>

#include <atomic>

namespace zub::platform::headless {
namespace {

std::atomic<ZubHeadlessRowRunner> g_runner{nullptr};

void RunBand(void* body, int first, int last) {
    (*static_cast<const std::function<void(int, int)>*>(body))(first, last);
}

}  // namespace

void ForRowBands(int rows, std::size_t rowBytes, const std::function<void(int first, int last)>& body) {
    if (rows <= 0) return;
    // Loaded once, so a runner replaced meanwhile cannot turn null between the test and the call.
    const ZubHeadlessRowRunner runner = g_runner.load(std::memory_order_acquire);
    if (!runner) {
        body(0, rows);
        return;
    }
    // The body travels by address as a plain pointer and RunBand restores its type, so bands must
    // finish before the runner returns.
    runner(rows, rowBytes, &RunBand, const_cast<std::function<void(int, int)>*>(&body));
}

}  // namespace zub::platform::headless

extern "C" ZUB_HEADLESS_API void ZubHeadless_SetRowRunner(ZubHeadlessRowRunner runner) {
    zub::platform::headless::g_runner.store(runner, std::memory_order_release);
}
