#include "interrupt.h"

#include <atomic>
#include <csignal>

namespace zub::cli {
namespace {

std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnSignal(int) { g_interrupted.store(true); }

}  // namespace

void CatchInterrupt() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    // The handler is used once; the next signal takes the default action.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() { return g_interrupted.load(); }

}  // namespace zub::cli
